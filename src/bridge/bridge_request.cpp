/*
 * Checks one message from the browser extension and turns it into a BridgeRequest, or into the
 * first RequestError met. read_bridge_request runs byte checks first (UTF-8, nesting depth), then
 * parses the JSON without exceptions and dispatches on "type" to read_page or read_list, which
 * reject any extra field and any address of the wrong form. The request is cleared at the start
 * and again on any error, so a caller sees either a fully read request or an empty one.
 */
#include "bridge/bridge_request.h"

#include <nlohmann/json.hpp>

#include <set>

namespace qinghe {

namespace {

using nlohmann::json;

// The forms above nest two levels (the list's array inside the object).
constexpr int kMaxNesting = 2;

// The deepest nesting of arrays and objects, counted outside strings; stops
// counting once past the limit, so a hostile message cannot make the parser
// recurse deeply.
bool nesting_within_limit(std::string_view text) {
    int depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // Skipping the byte after a backslash keeps an escaped quote from ending the string,
            // so brackets inside string values never count toward the depth.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"')
            in_string = true;
        else if (c == '{' || c == '[') {
            // Fails as soon as a third level opens: "[[[" returns false at its third bracket,
            // before the rest of the text is scanned.
            if (++depth > kMaxNesting) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

bool only_fields(const json& object, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (std::string_view name : known) found = found || key == name;
        if (!found) return false;
    }
    return true;
}

const json* string_field(const json& object, const char* name) {
    const auto it = object.find(name);
    // Returns null both when the field is absent and when it is not a string, so callers report
    // MissingField for either case.
    return it != object.end() && it->is_string() ? &*it : nullptr;
}

RequestError read_page(const json& object, BridgeRequest& request) {
    if (!only_fields(object, {"type", "url", "html"})) return RequestError::UnknownField;
    const json* url = string_field(object, "url");
    const json* html = string_field(object, "html");
    if (!url || !html) return RequestError::MissingField;
    if (!read_item_address(url->get_ref<const std::string&>(), request.item))
        return RequestError::BadAddress;
    request.html = html->get<std::string>();
    if (request.html.empty() || request.html.find('\0') != std::string::npos)
        return RequestError::BadPage;
    request.kind = RequestKind::Page;
    return RequestError::None;
}

RequestError read_list(const json& object, BridgeRequest& request) {
    if (!only_fields(object, {"type", "url", "mode", "items"})) return RequestError::UnknownField;
    const json* url = string_field(object, "url");
    const json* mode = string_field(object, "mode");
    const auto items = object.find("items");
    if (!url || !mode || items == object.end() || !items->is_array())
        return RequestError::MissingField;
    if (!is_marketplace_page_address(url->get_ref<const std::string&>()))
        return RequestError::BadAddress;
    if (*mode == "extend")
        request.extend = true;
    else if (*mode != "replace")
        return RequestError::BadList;
    // The limit applies to the raw array before duplicates are dropped, so 10001 entries are
    // refused even when they all name the same item.
    if (items->empty() || items->size() > kMaxListItems) return RequestError::BadList;
    std::set<std::string> seen;
    for (const json& entry : *items) {
        if (!entry.is_string()) return RequestError::MissingField;
        MarketItemId item;
        if (!read_item_address(entry.get_ref<const std::string&>(), item))
            return RequestError::BadAddress;
        // Duplicates are found by the address item_address rebuilds from the parsed item, not by
        // the entry text; only the first occurrence is kept, so message order is preserved.
        if (seen.insert(item_address(item)).second) request.items.push_back(item);
    }
    request.kind = RequestKind::List;
    return RequestError::None;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    size_t i = 0;
    // Example: "中" is E4 B8 AD; code starts as 4, becomes 0x138 after B8 and 0x4E2D after AD,
    // which is at least 0x800 and so is accepted.
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned min = 0, code = 0;
        // Leads C0 and C1 could only start overlong two-byte forms and F5 to FF would pass
        // U+10FFFF, so they reach the else branch; a trail byte 80 to BF in lead position fails
        // there too.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, min = 0x80, code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, min = 0x800, code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, min = 0x10000, code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > bytes.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto trail = static_cast<unsigned char>(bytes[i + k]);
            if ((trail & 0xC0) != 0x80) return false;
            code = (code << 6) | (trail & 0x3F);
        }
        // Catches what the lead ranges cannot: E0 80 80 decodes to 0, below 0x800 (overlong); ED
        // A0 80 to the surrogate 0xD800; F4 90 80 80 to 0x110000.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

RequestError read_bridge_request(std::string_view body, BridgeRequest& request) {
    request = BridgeRequest{};
    if (!is_valid_utf8(body)) return RequestError::NotUtf8;
    if (!nesting_within_limit(body)) return RequestError::BadJson;
    // With a null callback and allow_exceptions false, malformed JSON yields a discarded value
    // instead of throwing.
    const json object = json::parse(body, nullptr, false);
    if (object.is_discarded()) return RequestError::BadJson;
    if (!object.is_object()) return RequestError::UnknownType;
    const json* type = string_field(object, "type");
    if (!type) return RequestError::UnknownType;
    RequestError error = RequestError::UnknownType;
    if (*type == "ping") {
        error = only_fields(object, {"type"}) ? RequestError::None : RequestError::UnknownField;
    } else if (*type == "page") {
        error = read_page(object, request);
    } else if (*type == "list") {
        error = read_list(object, request);
    }
    // read_page and read_list may have filled fields before failing; resetting here keeps a
    // partial request from reaching the caller.
    if (error != RequestError::None) request = BridgeRequest{};
    return error;
}

std::string_view request_error_word(RequestError error) {
    switch (error) {
        case RequestError::None: return "none";
        case RequestError::NotUtf8: return "not-utf8";
        case RequestError::BadJson: return "bad-json";
        case RequestError::UnknownType: return "unknown-type";
        case RequestError::UnknownField: return "unknown-field";
        case RequestError::MissingField: return "missing-field";
        case RequestError::BadAddress: return "bad-address";
        case RequestError::BadPage: return "bad-page";
        case RequestError::BadList: return "bad-list";
    }
    return "unknown";
}

}  // namespace qinghe
