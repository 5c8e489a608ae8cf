// The help file the work folder gets: the one of the help entry is written
// once and then left as the user has it; the browser extension's copy is
// replaced each time, so that its page matches the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/gbk_text.h"
#include "base/native_path.h"
#include "desktop/desktop_files.h"
#include "support/file_bytes.h"
#include "support/native_names.h"
#include "support/test_platform.h"

namespace qinghe::desktop {
namespace {

namespace fs = std::filesystem;
using test_support::file_bytes;
using test_support::u8path;

class HelpFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // A work folder whose name needs GBK, as a user's may.
        root = fs::temp_directory_path() /
               ("qinghe-help-" + std::to_string(test_support::process_id()));
        fs::remove_all(root);
        work = root / u8path("青禾 工作");
        fs::create_directories(work);
        ASSERT_TRUE(from_native_path(test_support::utf8_string(work), work_text));
    }
    void TearDown() override { fs::remove_all(root); }
    static void put(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    fs::path root;
    fs::path work;
    Text work_text;
};

TEST_F(HelpFiles, TheHelpEntrysFileIsWrittenOnceAndThenLeftAlone) {
    const fs::path file = work / "pvtk7_help.chm";
    const Text path = write_help_file_if_missing(work_text, "first");
    EXPECT_EQ(file_bytes(file), "first");
    EXPECT_EQ(to_native_path(path), test_support::utf8_string(file));
    write_help_file_if_missing(work_text, "second");
    EXPECT_EQ(file_bytes(file), "first");
}

TEST_F(HelpFiles, TheBrowserHelpCopyIsReplacedEachTimeBesideTheOther) {
    const fs::path file = work / u8path("浏览器助手") / "pvtk7_help.chm";
    put(work / "pvtk7_help.chm", "the user's own");
    put(file, "an older program's");
    Text path = write_browser_help_file(work_text, "this program's");
    EXPECT_EQ(to_native_path(path), test_support::utf8_string(file));
    EXPECT_EQ(file_bytes(file), "this program's");
    EXPECT_EQ(file_bytes(work / "pvtk7_help.chm"), "the user's own");
    // The folder is made when missing.
    fs::remove_all(file.parent_path());
    path = write_browser_help_file(work_text, "again");
    EXPECT_EQ(file_bytes(file), "again");
    // A folder that cannot be made gives no path to open.
    fs::remove_all(file.parent_path());
    put(file.parent_path(), "a file where the folder goes");
    EXPECT_TRUE(write_browser_help_file(work_text, "again").empty());
}

}  // namespace
}  // namespace qinghe::desktop
