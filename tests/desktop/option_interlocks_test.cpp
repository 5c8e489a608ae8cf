// The option interlocks as a pure function: click sequences from a fresh
// window, each click toggling its box first as a check box does.
#include "desktop/option_interlocks.h"

#include <gtest/gtest.h>

#include <string>

namespace qinghe::desktop {
namespace {

// Box order of the state strings: main, detail, other, smart, title, export,
// remove links; then "|" and whether the radio buttons are enabled.
std::string state_string(const OptionState& s) {
    std::string out;
    for (bool on : s.checked) out += on ? '1' : '0';
    return out + '|' + (s.package_kind_enabled ? '1' : '0');
}

OptionBox box_named(char c) {
    switch (c) {
        case 'M': return OptionBox::DownloadMainPictures;
        case 'D': return OptionBox::DownloadDetailPictures;
        case 'O': return OptionBox::DownloadOtherPictures;
        case 'S': return OptionBox::SmartCategorySave;
        case 'T': return OptionBox::ShowItemTitle;
        case 'E': return OptionBox::ExportDataPackage;
        default: return OptionBox::RemoveHyperlinks;  // 'R'
    }
}

OptionState click_all(std::string_view clicks) {
    OptionState s = initial_option_state();
    for (char c : clicks) {
        const OptionBox box = box_named(c);
        s.set(box, !s.is_checked(box));
        s = after_option_click(s, box);
    }
    return s;
}

struct ClickCase {
    const char* clicks;
    const char* expected;
};

const ClickCase kCases[] = {
    {"", "1111011|1"},    {"E", "1111001|0"},  {"EE", "1111011|1"},
    {"DRE", "1111011|1"},  // checking export checks detail again
    {"D", "1011000|0"},   {"DE", "1111010|1"}, {"DD", "1111000|0"},
    {"TS", "1110001|0"},  {"ST", "1111101|0"},  // the title brings smart back, not export
    {"SS", "1111001|0"},  {"T", "1111111|1"},  {"TT", "1111011|1"},
    {"M", "0111011|1"},   {"O", "1101011|1"},  {"R", "1111010|1"},
    {"DR", "1011001|0"},  {"SE", "1110011|1"},  // export on a plain layout leaves the layout plain
};

TEST(OptionInterlocks, ClickSequencesFromAFreshWindow) {
    for (const ClickCase& c : kCases)
        EXPECT_EQ(state_string(click_all(c.clicks)), c.expected) << "clicks " << c.clicks;
}

TEST(OptionInterlocks, ARuleChangesNoBoxItWasNotAskedFor) {
    // From every state reachable in two clicks, a click on a box without a
    // rule changes that box only.
    const std::string letters = "MDOSTER";
    for (char a : letters)
        for (char b : letters) {
            const std::string start = std::string{a} + b;
            for (char plain : std::string("MO")) {
                OptionState before = click_all(start);
                OptionState after = click_all(start + plain);
                before.set(box_named(plain), !before.is_checked(box_named(plain)));
                EXPECT_EQ(after, before) << start << plain;
            }
        }
}

}  // namespace
}  // namespace qinghe::desktop
