/*
 * Implements the address box's focus rules: gaining focus swaps the GBK placeholder for an empty
 * text, and losing it restores the placeholder when empty, else collapses blank-line runs by
 * repeated replace passes.
 */
#include "desktop/address_box_rules.h"

#include "base/gbk_text.h"
#include "desktop/desktop_texts.h"

namespace qinghe::desktop {

namespace {
constexpr int kMaxCompactionPasses = 99;
constexpr std::string_view kBlankLine = "\r\n\r\n";
constexpr std::string_view kLineBreak = "\r\n";
}  // namespace

const Text& address_placeholder() {
    // Converted once on first call; later calls return the same object.
    static const Text placeholder = gbk_text(kAddressPlaceholder);
    return placeholder;
}

Text compact_blank_lines(const Text& text) {
    Text t = text;
    for (int pass = 0; pass < kMaxCompactionPasses && find_text(t, kBlankLine) > 0; ++pass)
        t = replace_text(t, kBlankLine, kLineBreak);
    return t;
}

Text address_text_on_focus_in(const Text& text) {
    return text == address_placeholder() ? Text() : text;
}

Text address_text_on_focus_out(const Text& text) {
    if (text.empty()) return address_placeholder();
    return compact_blank_lines(text);
}

}  // namespace qinghe::desktop
