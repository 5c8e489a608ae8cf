// What the browser extension asks of the bridge, read strictly from one
// message: anything but the known forms is refused whole and never acted on.
//
//   {"type":"ping"}
//   {"type":"page","url":"<item page address>","html":"<rendered page>"}
//   {"type":"list","url":"<shop page address>","mode":"replace"|"extend",
//    "items":["<item address>", ...]}
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/marketplace_address.h"

namespace qinghe {

enum class RequestKind { Ping, Page, List };

struct BridgeRequest {
    RequestKind kind = RequestKind::Ping;
    MarketItemId item;                // Page: the item the address names
    std::string html;                 // Page: the rendered page
    bool extend = false;              // List: add to the address box instead of replacing it
    std::vector<MarketItemId> items;  // List: each item once, in the message's order
};

enum class RequestError {
    None,
    NotUtf8,       // the bytes are not valid UTF-8
    BadJson,       // not JSON, or nested deeper than the forms above
    UnknownType,   // not an object with a known "type"
    UnknownField,  // a field the type does not have
    MissingField,  // a field the type needs is absent, or of the wrong kind
    BadAddress,    // an address of another host or form
    BadPage,       // an empty page, or one holding a zero character
    BadList,       // no items, too many, or an unknown mode
};

// The longest list taken: far more than a shop list page shows.
inline constexpr size_t kMaxListItems = 10000;

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates
// or code points above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

RequestError read_bridge_request(std::string_view body, BridgeRequest& request);

// A short ASCII word for the error, sent back to the extension.
std::string_view request_error_word(RequestError error);

}  // namespace qinghe
