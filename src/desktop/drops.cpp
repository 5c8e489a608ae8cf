/*
 * Turns a file drop on the address box into one text and an effect, and builds the box's text when
 * a path line is appended. dropped_text joins the paths, drop_effect classifies the result by its
 * ending, and text_with_appended_line reuses the focus-in rule so that a placeholder counts as
 * empty.
 */
#include "desktop/drops.h"

#include "desktop/address_box_rules.h"

namespace qinghe::desktop {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Only ASCII A–Z are lowered, so tail must be passed in lowercase; non-ASCII bytes compare
// unchanged.
bool ends_with_ignoring_case(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    const std::string_view end = s.substr(s.size() - tail.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        char c = end[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

}  // namespace

std::string dropped_text(const std::vector<std::string>& paths) {
    // A single path gets no trailing CR LF. A drop of several files therefore always ends in CR LF
    // and matches no ending in drop_effect.
    if (paths.size() == 1) return paths.front();
    std::string text;
    for (const std::string& path : paths) {
        text += path;
        text += kLineBreak;
    }
    return text;
}

DropEffect drop_effect(std::string_view dropped) {
    if (ends_with(dropped, ".txt")) return DropEffect::ReplaceWithFileContent;
    if (ends_with(dropped, ".csv")) return DropEffect::AppendPathLine;
    if (ends_with_ignoring_case(dropped, ".html") || ends_with_ignoring_case(dropped, ".htm"))
        return DropEffect::AppendPathLine;
    return DropEffect::Nothing;
}

Text dropped_list_text(const Bytes& content) { return bytes_to_text(content); }

Text text_with_appended_line(const Text& box_text, const Text& path) {
    const Text shown = address_text_on_focus_in(box_text);
    if (shown.empty()) return path;
    return shown + Text(kLineBreak) + path;
}

}  // namespace qinghe::desktop
