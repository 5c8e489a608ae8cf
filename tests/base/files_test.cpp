/*
 * Exercises the whole-file helpers against a fresh temporary folder per test. Names are built in
 * the program's form, GBK bytes joined by "\\", and results are checked through the native
 * filesystem with UTF-8 names. Each test pairs calls to write_file, append_file, read_file,
 * file_exists or create_directory with a folder listing, so a stray temporary or misplaced file
 * fails as surely as a wrong result. The cases cover zero bytes, truncation, appends cut short by
 * a size limit, GBK trail bytes equal to the separator, wildcards, names from safe_name and
 * writers racing a reader.
 */
#include "base/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "base/native_path.h"
#include "support/file_bytes.h"
#include "support/native_names.h"
#include "support/test_platform.h"

namespace qinghe {
namespace {

namespace fs = std::filesystem;
using test_support::file_bytes;

// Each GBK macro has its UTF-8 twin because listings come back in UTF-8, while calls take the GBK
// form.
#define GBK_SHANGHAI "\xC9\xCF\xBA\xA3"  // 上海
#define UTF8_SHANGHAI "\xE4\xB8\x8A\xE6\xB5\xB7"
#define GBK_YUN "\xDF\x5C"  // 運: second byte is "\\"
#define UTF8_YUN "\xE9\x81\x8B"

// A fresh folder per test. root() is its native path; at() builds a name in
// the program's own form: the folder, "\\", then GBK elements.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp stops the test if no folder could be made; m_program_root is the same folder in
        // GBK, the base that at() builds on.
        m_root = test_support::make_temporary_folder("qinghe-files").string();
        ASSERT_FALSE(m_root.empty());
        ASSERT_TRUE(from_native_path(m_root, m_program_root));
    }
    // Removes the folder with whatever the test left in it, failed writes included.
    void TearDown() override { fs::remove_all(m_root); }

    const std::string& root() const { return m_root; }
    // No conversion happens here: the bytes go on unchanged, so the helpers under test do all the
    // mapping to native names.
    Text at(std::string_view program_relative) const {
        return m_program_root + "\\" + std::string(program_relative);
    }

    // Names in a native folder, sorted; hidden leftovers included.
    static std::vector<std::string> listing(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(qinghe::test_support::utf8_string(e.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_root;
    Text m_program_root;
};

using Names = std::vector<std::string>;

TEST_F(FilesTest, WritesWholeFilesAndReadsThemBack) {
    // Nine bytes given with their length, so the zero, CR, LF and 0x1A before "end" all stay in
    // the value.
    const Bytes binary(
        "\x00\x01\xFF\r\n\x1A"
        "end",
        9);
    struct Case {
        const char* name;
        // The parts are written in order as one file; an empty list gives an empty file, as
        // nothing.txt shows.
        std::initializer_list<std::string_view> parts;
        std::string on_disk;
    };
    const Case cases[] = {
        {"one.bin", {binary}, binary},
        {"parts.txt", {"a", "", "bc", "\r\n"}, "abc\r\n"},
        {"empty.txt", {""}, ""},
        {"nothing.txt", {}, ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(write_file(at(c.name), c.parts)) << c.name;
        // Checked both raw on disk and through read_file, so a matching pair of mistakes in
        // writing and reading cannot hide.
        EXPECT_EQ(file_bytes(fs::path(root()) / c.name), c.on_disk) << c.name;
        EXPECT_EQ(read_file(at(c.name)), c.on_disk) << c.name;
    }
    // No temporary file stays behind.
    EXPECT_EQ(listing(root()), (Names{"empty.txt", "nothing.txt", "one.bin", "parts.txt"}));
}

TEST_F(FilesTest, RewritingTruncates) {
    // 5000 bytes first, so a rewrite that kept the old length would leave 4995 x bytes after
    // "short".
    ASSERT_TRUE(write_file(at("f.txt"), std::string(5000, 'x')));
    ASSERT_TRUE(write_file(at("f.txt"), "short"));
    EXPECT_EQ(file_bytes(fs::path(root()) / "f.txt"), "short");
    EXPECT_EQ(listing(root()), (Names{"f.txt"}));
}

TEST_F(FilesTest, AppendsToExistingFilesOnly) {
    ASSERT_TRUE(write_file(at("f.csv"), "head\r\n"));
    ASSERT_TRUE(append_file(at("f.csv"), "row 1\r\n"));
    ASSERT_TRUE(append_file(at("f.csv"), ""));
    ASSERT_TRUE(append_file(at("f.csv"), std::string_view("\0row 2\r\n", 8)));
    // 21 bytes: 6 + 7 + the 8 of the last append, which begins with a zero byte.
    EXPECT_EQ(file_bytes(fs::path(root()) / "f.csv"),
              std::string("head\r\nrow 1\r\n\0row 2\r\n", 21));

    ASSERT_TRUE(create_directory(at("folder")));
    // An empty name, a missing file, a folder and a file in a missing folder are each refused, and
    // the listing after shows none was created.
    for (const Text& name : {Text(), at("missing.csv"), at("folder"), at("none\\a.csv")}) {
        EXPECT_FALSE(append_file(name, "row")) << name;
    }
    EXPECT_EQ(listing(root()), (Names{"f.csv", "folder"}));
}

TEST_F(FilesTest, AnAppendThatFallsShortIsCutOffAgain) {
    ASSERT_TRUE(write_file(at("f.csv"), "head\r\n"));
    // A file size limit lets the write go only part of the way.
    if (!test_support::limit_file_size(10)) {
        GTEST_SKIP() << "this system has no per-process file size limit to make a write fall short";
    }
    const bool appended = append_file(at("f.csv"), "a row longer than the limit\r\n");
    // Restored before any check, so the limit never outlives this one call.
    test_support::restore_file_size_limit();
    EXPECT_FALSE(appended);
    EXPECT_EQ(file_bytes(fs::path(root()) / "f.csv"), "head\r\n");
}

TEST_F(FilesTest, MapsGbkNamesAndSeparators) {
    ASSERT_TRUE(create_directory(at(GBK_SHANGHAI)));
    ASSERT_TRUE(write_file(at(GBK_SHANGHAI "\\" GBK_YUN ".jpg"), "pic"));
    // 運 stays one character: no folder "\xDF" appears.
    EXPECT_EQ(listing(root()), (Names{UTF8_SHANGHAI}));
    EXPECT_EQ(listing(fs::path(root()) / test_support::u8path(UTF8_SHANGHAI)),
              (Names{UTF8_YUN ".jpg"}));
    // Reading back through the same GBK name must reach the same native file.
    EXPECT_EQ(read_file(at(GBK_SHANGHAI "\\" GBK_YUN ".jpg")), "pic");
}

TEST_F(FilesTest, RefusesWhatCannotBeWritten) {
    ASSERT_TRUE(create_directory(at("folder")));
    const Text cases[] = {
        "", at("missing\\a.txt"),
        at("folder"),    // a folder stands there
        at("folder\\"),  // no file name at all
    };
    for (const Text& name : cases) {
        EXPECT_FALSE(write_file(name, "data")) << name;
    }
    // Neither listing may show a file or a temporary from the refused writes.
    EXPECT_EQ(listing(root()), (Names{"folder"}));
    EXPECT_TRUE(listing(fs::path(root()) / "folder").empty());
}

TEST_F(FilesTest, ReadingWhatIsNotAFileGivesNothing) {
    ASSERT_TRUE(create_directory(at("folder")));
    // The result equals what an empty file gives, so these cases only show that nothing is read
    // and nothing breaks.
    for (const Text& name : {Text(), at("missing.txt"), at("folder"), at("missing\\x")}) {
        EXPECT_EQ(read_file(name), "") << name;
    }
}

TEST_F(FilesTest, FindsFilesAndFoldersByNameAndWildcard) {
    ASSERT_TRUE(create_directory(at("pics")));
    ASSERT_TRUE(create_directory(at("empty")));
    // Four files in pics, one with a GBK name, while empty stays without files so its wildcard has
    // nothing to match.
    for (const char* name :
         {"pics\\1.jpg", "pics\\12.gif", "pics\\[1]a.png", "pics\\" GBK_SHANGHAI ".txt"}) {
        ASSERT_TRUE(write_file(at(name), "x"));
    }
    struct Case {
        const char* name;
        bool exists;
    };
    const Case cases[] = {
        {"pics\\1.jpg", true},
        {"pics\\2.jpg", false},
        {"pics", true},
        {"pics\\", true},
        {"empty", true},
        {"missing", false},
        {"pics\\*.jpg", true},
        {"pics\\*.png", true},
        {"pics\\*.bmp", false},
        {"pics\\?.jpg", true},
        {"pics\\?.gif", false},
        {"pics\\1?.gif", true},
        {"pics\\*", true},
        {"empty\\*", false},
        {"missing\\*", false},
        // "[" is an ordinary character, not a set as in shell patterns.
        {"pics\\[1]*", true},
        {"pics\\[12]*", false},
        // "?" is one character, however many bytes it takes.
        {"pics\\?"
         "\xBA\xA3"
         ".txt",
         true},
        {"pics\\??"
         "\xBA\xA3"
         ".txt",
         false},
        {"pics\\"
         "\xC9\xCF"
         "*",
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file_exists(at(c.name)), c.exists) << c.name;
    }
    // Unlike "pics\\", an empty name is refused outright.
    EXPECT_FALSE(file_exists(""));
}

TEST_F(FilesTest, CreatesExactlyOneFolderLevel) {
    EXPECT_TRUE(create_directory(at("a")));
    EXPECT_TRUE(fs::is_directory(fs::path(root()) / "a"));
    EXPECT_FALSE(create_directory(at("a")));               // exists already
    // Works because a already exists; only b is made, and the separator at the end does not count
    // as a further level.
    EXPECT_TRUE(create_directory(at("a\\b\\")));           // trailing separator
    EXPECT_FALSE(create_directory(at("missing\\child")));  // parent missing
    EXPECT_FALSE(create_directory(""));
    ASSERT_TRUE(write_file(at("file"), "x"));
    // A file in the way gives false and keeps its "x", as checked below.
    EXPECT_FALSE(create_directory(at("file")));
    EXPECT_EQ(listing(root()), (Names{"a", "file"}));
    EXPECT_EQ(listing(fs::path(root()) / "a"), (Names{"b"}));
    EXPECT_EQ(file_bytes(fs::path(root()) / "file"), "x");
}

TEST_F(FilesTest, ServerNamesLandInsideTheFolder) {
    ASSERT_TRUE(create_directory(at("save")));
    ASSERT_TRUE(create_directory(at("save\\batch")));
    const std::string hostile[] = {
        "..\\..\\x.jpg", "../x.jpg",      "a/b.jpg", "..",    ".", "",
        "/etc/x",        "a\r\n\x01.jpg", "C:x.jpg", "*.jpg",
    };
    std::set<std::string> expected;
    for (size_t i = 0; i < std::size(hostile); ++i) {
        // safe_name turns each string into one name element; joined under save\\batch, its file
        // must land directly in that folder.
        const Text name = safe_name(hostile[i]);
        const std::string content = "picture " + std::to_string(i);
        ASSERT_TRUE(write_file(at("save\\batch\\" + name), content)) << hostile[i];
        // The file is right there, directly in the folder.
        EXPECT_EQ(file_bytes(fs::path(root()) / "save" / "batch" /
                             test_support::u8path(to_native_path(name))),
                  content)
            << hostile[i];
        // Kept as a set of native names, so the comparison does not depend on listing order.
        expected.insert(to_native_path(name));
    }
    // Nothing appeared anywhere else.
    EXPECT_EQ(listing(root()), (Names{"save"}));
    EXPECT_EQ(listing(fs::path(root()) / "save"), (Names{"batch"}));
    const Names in_batch = listing(fs::path(root()) / "save" / "batch");
    EXPECT_EQ(std::set<std::string>(in_batch.begin(), in_batch.end()), expected);
}

TEST_F(FilesTest, AReaderNeverSeesAHalfWrittenFile) {
    // Writers keep replacing one file with whole contents of one byte value;
    // a reader must only ever see one whole content.
    constexpr size_t kSize = 256 * 1024;
    const Text name = at("shared.bin");
    ASSERT_TRUE(write_file(name, std::string(kSize, 'a')));
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> failed_writes{0};
    std::thread reader([&] {
        while (!done) {
            // The size test comes first, so b[0] is only read when the content has kSize bytes.
            const Bytes b = read_file(name);
            if (b.size() != kSize || b.find_first_not_of(b[0]) != std::string::npos) ++torn;
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
        // Writer w writes 'b' + w, so the four writers use 'b' to 'e', each a whole content of one
        // repeated byte.
        writers.emplace_back([&, w] {
            for (int i = 0; i < 20; ++i) {
                if (!write_file(name, std::string(kSize, static_cast<char>('b' + w))))
                    ++failed_writes;
            }
        });
    }
    for (auto& t : writers) t.join();
    // Set only after every writer has joined, so the reader runs through all 80 replacements.
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(failed_writes.load(), 0);
    // Only shared.bin remains: none of the 80 writes leaves a temporary behind.
    EXPECT_EQ(listing(root()), (Names{"shared.bin"}));
}

}  // namespace
}  // namespace qinghe
