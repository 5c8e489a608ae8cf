#include "harvest/style_sheet_links.h"

#include <algorithm>

#include "base/address_resolver.h"

namespace qinghe {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\f";

// Characters that end a reference standing in a page.
constexpr std::string_view kReferenceEnds = "\"'()<> \t\r\n\f";

// Empty or blank-only text gives the empty view; otherwise both ends lose kBlanks characters, so "
// a.png\n" gives "a.png".
std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// find_text counts from 1, so any positive result means the extension appears anywhere, not only
// at the end: "a.png?x=1" passes.
bool has_picture_extension(std::string_view address) {
    return find_text(address, ".jpg") > 0 || find_text(address, ".gif") > 0 ||
           find_text(address, ".png") > 0;
}

// A linear search keeps the first-seen order and drops empty and repeated entries.
void add_once(std::vector<Text>& list, Text item) {
    if (item.empty() || std::find(list.begin(), list.end(), item) != list.end()) return;
    list.push_back(std::move(item));
}

}  // namespace

std::vector<Text> scheme_relative_style_sheets(const Text& page, std::string_view page_address) {
    std::vector<Text> sheets;
    const std::string_view text = page;
    for (size_t at = find_address_start(text); at != std::string_view::npos;) {
        const size_t start_length = address_start_length(text, at);
        // Only starts two characters long are read; every other start is stepped over by its own
        // length below.
        if (start_length == 2) {
            // The reference runs to the first quote, bracket, angle bracket or blank, or to the
            // end of the page.
            size_t end = text.find_first_of(kReferenceEnds, at);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view reference = text.substr(at, end - at);
            if (find_text(reference, ".css") > 0) {
                add_once(sheets, resolve_address(page_address, reference));
            }
        }
        at = find_address_start(text, at + start_length);
    }
    return sheets;
}

std::vector<Text> newer_style_sheet_pictures(const Text& sheet, std::string_view sheet_address) {
    std::vector<Text> pictures;
    const std::string_view text = sheet;
    for (size_t open = text.find("url("); open != std::string_view::npos;
         open = text.find("url(", open + 4)) {
        const size_t close = text.find(')', open + 4);
        // An unclosed "url(" ends the scan, so no later "url(" is read.
        if (close == std::string_view::npos) break;
        std::string_view reference = trimmed(text.substr(open + 4, close - open - 4));
        // Quotes go only when both ends match: "'a.png'" becomes "a.png", while "'a.png" stays as
        // it is and is resolved with its quote.
        if (reference.size() >= 2 && (reference.front() == '\'' || reference.front() == '"') &&
            reference.back() == reference.front()) {
            reference = trimmed(reference.substr(1, reference.size() - 2));
        }
        if (find_text(reference, "http://") > 0) continue;
        // url(#id) names an element of the document (an SVG filter), not a file.
        if (reference.empty() || reference.front() == '#') continue;
        if (!has_picture_extension(reference)) continue;
        const Text address = resolve_address(sheet_address, reference);
        if (is_web_address(address)) pictures.push_back(address);
    }
    return pictures;
}

}  // namespace qinghe
