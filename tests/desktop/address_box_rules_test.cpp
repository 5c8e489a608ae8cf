// The address box's placeholder and blank-line rules.
#include "desktop/address_box_rules.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

namespace qinghe::desktop {
namespace {

// Builds n Windows line breaks as "\r\n" pairs, so breaks(3) is six bytes and breaks(0) is empty.
std::string breaks(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\r\n";
    return s;
}

// The rows show that every run of two or more CRLF pairs shrinks to one pair, wherever it sits:
// "a" + breaks(3) + "b" becomes "a\r\nb". A single leading or trailing break is kept. Bare LF runs
// are left alone, so only CRLF pairs count. GBK bytes next to a run come through unchanged.
TEST(AddressBoxRules, BlankLinesCompacted) {
    struct Row {
        const char* name;
        Text input;
        Text expected;
    };
    const Row rows[] = {
        {"three breaks", "a" + breaks(3) + "b", "a\r\nb"},
        {"run of 200", "a" + breaks(200) + "b", "a\r\nb"},
        {"several runs", "a" + breaks(5) + "b" + breaks(2) + "c" + breaks(9), "a\r\nb\r\nc\r\n"},
        {"leading and trailing single", "\r\na\r\n", "\r\na\r\n"},
        {"leading run", breaks(4) + "a", "\r\na"},
        {"bare LF untouched", "a\n\n\nb", "a\n\n\nb"},
        {"gbk", gbk_text("青禾") + breaks(3) + gbk_text("淘"),
         gbk_text("青禾") + "\r\n" + gbk_text("淘")},
    };
    // The row name is streamed after the check so that a failure names its case.
    for (const Row& r : rows) EXPECT_EQ(compact_blank_lines(r.input), r.expected) << r.name;
}

TEST(AddressBoxRules, PlaceholderComesAndGoesWithTheFocus) {
    const Text placeholder =
        gbk_text("复制淘宝、天猫、阿里的商品连接地址粘贴到此文本框里，每行一个。");
    EXPECT_EQ(address_placeholder(), placeholder);
    // Holding no ASCII full stop, the placeholder is never taken for an address.
    EXPECT_EQ(placeholder.find('.'), Text::npos);
    // Focusing in clears only text equal to the placeholder; any other text, such as "a.jpg",
    // stays as typed.
    EXPECT_EQ(address_text_on_focus_in(placeholder), "");
    EXPECT_EQ(address_text_on_focus_in("a.jpg"), "a.jpg");
    // On focus out, empty text gets the placeholder back and other text is compacted; the
    // placeholder has no run of breaks, so it comes back unchanged.
    EXPECT_EQ(address_text_on_focus_out(""), placeholder);
    EXPECT_EQ(address_text_on_focus_out("a" + breaks(3) + "b"), "a\r\nb");
    EXPECT_EQ(address_text_on_focus_out(placeholder), placeholder);
}

}  // namespace
}  // namespace qinghe::desktop
