/*
 * Checks how the report spreadsheet and the failed address list reach disk.
 * write_outcome_files_if_failed and write_outcome_files write both at once, while an OutcomeFiles
 * bound to a folder gets the growing BatchOutcome through keep_current during a batch and finish
 * at its end. The ReportFolder fixture gives each test an empty temporary folder in two forms: a
 * native path for reading files back, and the backslash-ended program text passed to the code
 * under test. Tests compare what lands on disk with outcome_report_csv and failed_address_list,
 * and check that a batch without failures leaves the folder empty.
 */
#include "window/outcome_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "base/native_path.h"
#include "support/gbk_literal.h"
#include "support/native_names.h"
#include "support/test_platform.h"
#include "window/batch_report.h"

namespace qinghe {
namespace {

namespace fs = std::filesystem;
using test_support::gbk;

// File names in the UTF-8 form that names() returns, which is separate from the encoding of the
// files' contents.
const std::set<std::string> kBothFiles = {"淘图报告.csv", "失败地址.txt"};

// A fresh folder, in native and in program form (with its closing "\\").
class ReportFolder : public ::testing::Test {
protected:
    void SetUp() override {
        native = test_support::make_temporary_folder("qinghe-report");
        // An assert failing here ends the test before its body when the folder could not be made
        // or converted.
        ASSERT_FALSE(native.empty());
        ASSERT_TRUE(from_native_path(native.string(), program));
        // Tests join file names to this by plain concatenation, so the separator must already be
        // present.
        program += "\\";
    }
    // Removes the folder along with whatever files a test left in it.
    void TearDown() override { fs::remove_all(native); }

    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& entry : fs::directory_iterator(native)) {
            out.insert(qinghe::test_support::utf8_string(entry.path().filename()));
        }
        return out;
    }
    std::string read(const std::string& name) const {
        // Binary mode keeps the CRLF line ends that the expected texts contain.
        std::ifstream in(native / test_support::u8path(name), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    std::string report() const { return read("淘图报告.csv"); }
    std::string failed_list() const { return read("失败地址.txt"); }

    fs::path native;
    Text program;
};

TEST_F(ReportFolder, WritesBothFilesWholeIntoTheBatchFolder) {
    BatchOutcome outcome;
    outcome.begin_address(1, "http://item.taobao.com/item.htm?id=1", AddressKind::Item);
    outcome.picture_saved(1, "http://img.example/a.jpg", program + gbk("1_青禾淘图\\1.jpg"));
    outcome.picture_failed(1, "http://img.example/b.jpg", program + gbk("1_青禾淘图\\2.jpg"),
                           {FailureReason::NotAPicture});
    // True because the batch holds a failure; the failed list then takes only b.jpg and leaves out
    // the saved picture.
    ASSERT_TRUE(write_outcome_files_if_failed(program, outcome));
    EXPECT_EQ(names(), kBothFiles);
    EXPECT_EQ(report(), gbk("序号,类型,地址,图片地址,结果,原因,文件\r\n"
                            "1,宝贝,http://item.taobao.com/item.htm?id=1,http://img.example/a.jpg,"
                            "已保存,,1_青禾淘图\\1.jpg\r\n"
                            "1,宝贝,http://item.taobao.com/item.htm?id=1,http://img.example/b.jpg,"
                            "失败,不是图片,1_青禾淘图\\2.jpg\r\n"));
    EXPECT_EQ(failed_list(), "http://img.example/b.jpg\r\n");

    // A later write replaces both whole.
    BatchOutcome later;
    later.begin_address(1, "http://img.example/z.jpg", AddressKind::Picture);
    later.picture_failed(1, "http://img.example/z.jpg", "", {FailureReason::TimedOut});
    // Both files are replaced rather than added to, so nothing from the first batch remains.
    ASSERT_TRUE(write_outcome_files_if_failed(program, later));
    EXPECT_EQ(names(), kBothFiles);
    // Compared with the function's output rather than a literal, so the file must be exactly what
    // outcome_report_csv makes for the same folder.
    EXPECT_EQ(report(), outcome_report_csv(later.records(), program));
    EXPECT_EQ(failed_list(), "http://img.example/z.jpg\r\n");
}

TEST_F(ReportFolder, ABatchWithoutFailuresWritesNothing) {
    BatchOutcome outcome;
    OutcomeFiles files(program);
    // keep_current answers true when there is nothing to write: first an empty batch, then one
    // with only saved and skipped pictures.
    EXPECT_TRUE(files.keep_current(outcome));
    outcome.begin_address(1, "http://item.taobao.com/item.htm?id=1", AddressKind::Item);
    outcome.picture_saved(1, "http://img.example/a.jpg", program + "a.jpg");
    EXPECT_TRUE(files.keep_current(outcome));
    outcome.picture_skipped(1, "http://img.example/b.jpg", program + "b.jpg");
    EXPECT_TRUE(files.keep_current(outcome));
    // finish and the write function answer false when the batch holds no failure, and no file is
    // made.
    EXPECT_FALSE(files.finish(outcome));
    EXPECT_FALSE(write_outcome_files_if_failed(program, outcome));
    EXPECT_FALSE(write_outcome_files_if_failed(program, BatchOutcome{}));
    EXPECT_TRUE(names().empty());
}

TEST_F(ReportFolder, AMissingFolderIsReported) {
    BatchOutcome outcome;
    outcome.begin_address(1, "http://img.example/p.jpg", AddressKind::Picture);
    outcome.picture_failed(1, "http://img.example/p.jpg", "", {FailureReason::Broken});
    // The missing folder is not created; writing into it fails and returns false.
    EXPECT_FALSE(write_outcome_files(program + "missing\\", outcome.records()));
    OutcomeFiles files(program + "missing\\");
    // keep_current fails too, because this batch has a failure to write and the folder does not
    // exist.
    EXPECT_FALSE(files.keep_current(outcome));
    EXPECT_TRUE(names().empty());
}

// From the first failure on the files are there and grow with the batch;
// the end writes them whole in batch order.
TEST_F(ReportFolder, KeptCurrentFromTheFirstFailureOn) {
    const Text header = gbk("序号,类型,地址,图片地址,结果,原因,文件\r\n");
    BatchOutcome outcome;
    OutcomeFiles files(program);

    outcome.begin_address(1, "http://item.example/1", AddressKind::Item);
    outcome.picture_saved(1, "http://img.example/a.jpg", program + "a.jpg");
    ASSERT_TRUE(files.keep_current(outcome));
    // A saved picture alone writes nothing yet.
    EXPECT_TRUE(names().empty());

    outcome.begin_address(2, "http://item.example/2", AddressKind::Item);
    outcome.picture_failed(2, "http://img.example/c.jpg", "", {FailureReason::HttpStatus, 404});
    // The first failure writes both files, and the report includes address 1's earlier saved line.
    ASSERT_TRUE(files.keep_current(outcome));
    EXPECT_EQ(names(), kBothFiles);
    EXPECT_EQ(
        report(),
        header +
            gbk("1,宝贝,http://item.example/1,http://img.example/a.jpg,已保存,,a.jpg\r\n"
                "2,宝贝,http://item.example/2,http://img.example/c.jpg,失败,HTTP状态404,\r\n"));
    EXPECT_EQ(failed_list(), "http://img.example/c.jpg\r\n");
    ASSERT_TRUE(files.keep_current(outcome));  // nothing new: nothing added
    EXPECT_EQ(failed_list(), "http://img.example/c.jpg\r\n");

    // Address 1 gets a late picture, address 3 fails a picture listed
    // already and a new one, address 4 fails itself.
    outcome.begin_address(3, "http://item.example/3", AddressKind::Item);
    outcome.picture_failed(3, "http://img.example/c.jpg", "", {FailureReason::HttpStatus, 404});
    outcome.picture_failed(3, "http://img.example/d.jpg", "", {FailureReason::TimedOut});
    // Recorded for address 1 after address 3's lines, which tests whether the kept report groups
    // lines by address.
    outcome.picture_skipped(1, "http://img.example/b.jpg", program + "b.jpg");
    outcome.begin_address(4, "http://item.example/4", AddressKind::Item);
    outcome.address_failed(4, {FailureReason::Blocked});
    outcome.picture_failed(4, "http://img.example/e.jpg", "", {FailureReason::Broken});
    ASSERT_TRUE(files.keep_current(outcome));
    EXPECT_EQ(names(), kBothFiles);
    const Text grown =
        header + gbk("1,宝贝,http://item.example/1,http://img.example/a.jpg,已保存,,a.jpg\r\n") +
        gbk("2,宝贝,http://item.example/2,http://img.example/c.jpg,失败,HTTP状态404,\r\n") +
        gbk("3,宝贝,http://item.example/3,http://img.example/c.jpg,失败,HTTP状态404,\r\n") +
        gbk("3,宝贝,http://item.example/3,http://img.example/d.jpg,失败,超时,\r\n") +
        gbk("1,宝贝,http://item.example/1,http://img.example/b.jpg,已存在,,b.jpg\r\n") +
        gbk("4,宝贝,http://item.example/4,,失败,被拦截,\r\n") +
        gbk("4,宝贝,http://item.example/4,http://img.example/e.jpg,失败,连接中断,\r\n");
    // Lines follow the order they were recorded, so the late b.jpg line sits after address 3's
    // lines.
    EXPECT_EQ(report(), grown);
    // c.jpg is not repeated, and e.jpg is left out because address 4 itself is listed.
    EXPECT_EQ(failed_list(),
              "http://img.example/c.jpg\r\nhttp://img.example/d.jpg\r\nhttp://item.example/4\r\n");

    // finish rewrites both files from the full records.
    ASSERT_TRUE(files.finish(outcome));
    EXPECT_EQ(names(), kBothFiles);
    EXPECT_EQ(report(), outcome_report_csv(outcome.records(), program));
    EXPECT_EQ(failed_list(), failed_address_list(outcome.records()));
    // In batch order the b.jpg line moves up beside address 1's other line, so the report no
    // longer matches the grown one.
    EXPECT_NE(report(), grown);  // now in batch order
}

}  // namespace
}  // namespace qinghe
