// Markers that read values out of page scripts, matched however the script
// is spaced.
//
// Pages carry their item's settings in scripts, and a page kept by a browser
// or passed through a formatter spaces them its own way: the long-standing
// `descUrl          : location.protocol==='http:' ? '//…' : '//…',` also
// comes as `descUrl: location.protocol === 'http:'\n  ? '//…'\n  : '//…',`.
// A marker is therefore matched token by token: around ':', '?', ',' and a
// run of '=' outside quotes, and wherever the marker itself has a space, the
// text may hold any run of spaces, tabs and line breaks, or none. A quoted
// part of the marker ('http:') is matched as it is written.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/text.h"

namespace qinghe {

struct MarkerSpan {
    size_t begin;  // 0-based byte position of the match
    size_t end;    // one past its last byte: where the value starts
};

// The first match at or after byte `from` (which must start a character) in
// GBK text; a match starts at the start of a character.
std::optional<MarkerSpan> find_script_marker(std::string_view text, std::string_view marker,
                                             size_t from = 0);

bool contains_script_marker(std::string_view text, std::string_view marker);

// The text after the first match of start up to the next `end` (a literal),
// or to the end of the text; empty without a match.
Text script_value_after(std::string_view text, std::string_view start, std::string_view end);

}  // namespace qinghe
