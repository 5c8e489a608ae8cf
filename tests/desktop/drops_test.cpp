// What a drop onto the address box does, by the files dropped.
#include "desktop/drops.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "desktop/address_box_rules.h"

namespace qinghe::desktop {
namespace {

// One drop: the paths dropped together and the effect expected for them.
struct DropCase {
    const char* name;
    std::vector<std::string> paths;
    DropEffect effect;
};

// Only a single path has an effect. Lower-case .txt replaces the box with the file's content.
// Lower-case .csv, and .html or .htm in any case, append the path as a line. Upper-case TXT and
// CSV give Nothing, so those two endings are matched by case while the page endings are not. The
// folder-like row shows that the ending must close the name. Two or more files, or none, give
// Nothing.
TEST(Drops, EffectByTheFilesDropped) {
    const DropCase cases[] = {
        {"address list", {"/home/u/list.txt"}, DropEffect::ReplaceWithFileContent},
        {"windows address list", {"C:\\Users\\u\\地址.txt"}, DropEffect::ReplaceWithFileContent},
        {"package", {"/home/u/goods.csv"}, DropEffect::AppendPathLine},
        {"saved page", {"/home/u/item.html"}, DropEffect::AppendPathLine},
        {"saved page, short ending", {"D:\\pages\\item.htm"}, DropEffect::AppendPathLine},
        {"saved page, upper case", {"D:\\pages\\ITEM.HTML"}, DropEffect::AppendPathLine},
        {"upper-case TXT", {"LIST.TXT"}, DropEffect::Nothing},
        {"upper-case CSV", {"PACKAGE.CSV"}, DropEffect::Nothing},
        {"picture", {"a.jpg"}, DropEffect::Nothing},
        {"folder-like name", {"/home/u/list.txt.d"}, DropEffect::Nothing},
        {"two txt files", {"a.txt", "b.txt"}, DropEffect::Nothing},
        {"txt and csv", {"a.txt", "b.csv"}, DropEffect::Nothing},
        {"two saved pages", {"a.html", "b.html"}, DropEffect::Nothing},
        {"nothing", {}, DropEffect::Nothing},
    };
    // The effect is judged on the text dropped_text builds, not on the path list, so its joining
    // rule decides the cases with several files.
    for (const DropCase& c : cases)
        EXPECT_EQ(drop_effect(dropped_text(c.paths)), c.effect) << c.name;
}

TEST(Drops, SeveralFilesGiveEveryPathWithALineBreak) {
    // One path comes back bare; with two, each path is followed by CRLF, so the joined text ends
    // in a break rather than in a file ending.
    EXPECT_EQ(dropped_text({"a.txt"}), "a.txt");
    EXPECT_EQ(dropped_text({"a.txt", "b.csv"}), "a.txt\r\nb.csv\r\n");
}

TEST(Drops, AListFileIsCutAtItsFirstZeroByte) {
    // The explicit length of 10 keeps the zero byte and "rest" in the input; everything from the
    // zero on is dropped. Empty input gives empty text.
    EXPECT_EQ(dropped_list_text(Bytes("a.jpg\0rest", 10)), "a.jpg");
    EXPECT_EQ(dropped_list_text(gbk_text("淘宝") + "\r\n"), gbk_text("淘宝") + "\r\n");
    EXPECT_EQ(dropped_list_text(""), "");
}

// A placeholder or empty box is replaced by the path alone. Otherwise CRLF and the path are added,
// even after a text that already ends in a break, which leaves one empty line between.
TEST(Drops, APathLineJoinsTheBoxText) {
    struct Row {
        const char* name;
        Text box;
        Text expected;
    };
    const Row rows[] = {
        {"placeholder", address_placeholder(), "/p/goods.csv"},
        {"empty", "", "/p/goods.csv"},
        {"addresses", "http://a.example/1.jpg", "http://a.example/1.jpg\r\n/p/goods.csv"},
        {"ending in a break", "a\r\n", "a\r\n\r\n/p/goods.csv"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(text_with_appended_line(r.box, "/p/goods.csv"), r.expected) << r.name;
}

}  // namespace
}  // namespace qinghe::desktop
