/*
 * Finds script markers in GBK text however the script is spaced, by matching the marker token by
 * token. marker_tokens splits the marker into words, operators and quoted parts. find_marker
 * locates the first token, and match_rest checks the remaining tokens, skipping blanks before each
 * one. find_script_marker keeps trying from the next character until the rest matches or the first
 * token runs out. script_value_after reads from the end of a match up to a literal end marker.
 */
#include "package/script_marker.h"

#include <vector>

#include "package/script_object.h"

namespace qinghe {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool is_operator(char c) { return c == ':' || c == '?' || c == ',' || c == '='; }

// The marker's tokens: operators (a run of '=' is one), quoted parts and
// the words between them; the marker's own spaces only separate tokens.
std::vector<std::string_view> marker_tokens(std::string_view marker) {
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (at < marker.size()) {
        const char c = marker[at];
        if (is_blank(c)) {
            ++at;
            continue;
        }
        size_t end = at + 1;
        // A run of '=' is a single token, so the marker "a === b" splits into "a", "===" and "b".
        if (c == '=') {
            while (end < marker.size() && marker[end] == '=') ++end;
        } else if (c == '\'' || c == '"') {
            // A quote with no closing partner takes the rest of the marker as its token.
            const size_t close = marker.find(c, at + 1);
            end = close == std::string_view::npos ? marker.size() : close + 1;
        } else if (!is_operator(c)) {
            while (end < marker.size() && !is_blank(marker[end]) && !is_operator(marker[end]) &&
                   marker[end] != '\'' && marker[end] != '"') {
                ++end;
            }
        }
        tokens.push_back(marker.substr(at, end - at));
        at = end;
    }
    return tokens;
}

// The end of the tokens matched from `at`, blanks allowed between them.
std::optional<size_t> match_rest(std::string_view text, size_t at,
                                 const std::vector<std::string_view>& tokens) {
    // Token 0 was already matched by the caller. Blanks are skipped before every later token, so
    // the marker "x : 'y'" matches both "x:'y'" and "x :\n 'y'". Blanks after the last token are
    // not consumed, so the returned end sits right after it.
    for (size_t t = 1; t < tokens.size(); ++t) {
        while (at < text.size() && is_blank(text[at])) ++at;
        if (text.substr(at, tokens[t].size()) != tokens[t]) return std::nullopt;
        at += tokens[t].size();
    }
    return at;
}

}  // namespace

std::optional<MarkerSpan> find_script_marker(std::string_view text, std::string_view marker,
                                             size_t from) {
    const std::vector<std::string_view> tokens = marker_tokens(marker);
    // A marker made only of blanks has no tokens and never matches.
    if (tokens.empty()) return std::nullopt;
    for (size_t at = find_marker(text, tokens[0], from); at != std::string_view::npos;) {
        if (const auto end = match_rest(text, at + tokens[0].size(), tokens)) {
            return MarkerSpan{at, *end};
        }
        // Step over the character the failed match started at.
        const auto lead = static_cast<unsigned char>(text[at]);
        // A GBK byte in 0x81–0xFE opens a two-byte character. Stepping over both bytes keeps the
        // next search on a character start, so a trailing byte cannot begin a match.
        at = find_marker(text, tokens[0], at + (lead >= 0x81 && lead <= 0xFE ? 2 : 1));
    }
    return std::nullopt;
}

bool contains_script_marker(std::string_view text, std::string_view marker) {
    return find_script_marker(text, marker).has_value();
}

Text script_value_after(std::string_view text, std::string_view start, std::string_view end) {
    const auto span = find_script_marker(text, start);
    if (!span) return {};
    const std::string_view rest = text.substr(span->end);
    // When the end literal is absent, stop is npos and substr keeps the whole rest of the text.
    const size_t stop = find_marker(rest, end);
    return Text(rest.substr(0, stop));
}

}  // namespace qinghe
