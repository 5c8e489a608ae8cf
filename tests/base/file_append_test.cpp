/*
 * Checks that append_to_file adds only to a file that already exists. The file is made by
 * write_file under a GBK name and read back through the native path. An append keeps a zero byte
 * and CR LF as given, an empty append still succeeds, and an empty name is refused.
 */
#include "base/file_append.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/files.h"
#include "base/native_path.h"
#include "support/native_names.h"
#include "support/test_platform.h"

namespace qinghe {
namespace {

namespace fs = std::filesystem;

TEST(AppendToFile, AddsToAnExistingFileOnly) {
    const fs::path native = test_support::make_temporary_folder("qinghe-append");
    ASSERT_FALSE(native.empty());
    Text folder;
    ASSERT_TRUE(from_native_path(native.string(), folder));
    const Text name = folder + "\\\xB1\xA8\xB8\xE6.csv";  // 报告 in GBK

    EXPECT_FALSE(append_to_file(name, "a\r\n"));  // not there yet
    EXPECT_FALSE(fs::exists(native / qinghe::test_support::u8path("报告.csv")));
    ASSERT_TRUE(write_file(name, "head\r\n"));
    // The length 5 keeps the zero byte in the string; a literal alone would stop at it.
    EXPECT_TRUE(append_to_file(name, std::string("a\0b\r\n", 5)));
    EXPECT_TRUE(append_to_file(name, ""));
    EXPECT_TRUE(append_to_file(name, "c\r\n"));
    {
        // Closed again before the folder goes (Windows keeps an open file's folder).
        std::ifstream in(native / qinghe::test_support::u8path("报告.csv"), std::ios::binary);
        std::ostringstream got;
        got << in.rdbuf();
        // 14 bytes: the 6 of the head, the 5 with the zero, the 3 of "c\r\n"; the empty append
        // added nothing.
        EXPECT_EQ(got.str(), std::string("head\r\na\0b\r\nc\r\n", 14));
    }
    EXPECT_FALSE(append_to_file("", "x"));
    fs::remove_all(native);
}

}  // namespace
}  // namespace qinghe
