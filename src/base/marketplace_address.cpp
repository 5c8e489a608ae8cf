/*
 * Reads the three marketplaces' item addresses strictly and writes them back in one canonical
 * form. split_address first refuses any address with spaces, control or non-ASCII bytes, a
 * backslash, a fragment or "..", then cuts it into host, path and query. read_item_address matches
 * the host exactly against the item hosts and takes the id either from the 1688 path or from a
 * single "id" query value, which all_digits bounds to 1 to 20 digits. is_marketplace_page_address
 * reuses the same split and takes the shop domains or any name under them. item_address and
 * market_word turn a market back into text.
 */
#include "base/marketplace_address.h"

#include <array>

namespace qinghe {

namespace {

// The longest id all_digits accepts: an id of 21 digits is refused.
constexpr size_t kMaxIdDigits = 20;

struct ItemHost {
    std::string_view host;
    ItemMarket market;
};
// Compared with != against the whole host, so a longer name that merely ends in one of these
// matches none.
constexpr std::array<ItemHost, 3> kItemHosts = {{
    {"item.taobao.com", ItemMarket::Taobao},
    {"detail.tmall.com", ItemMarket::Tmall},
    {"detail.1688.com", ItemMarket::Ali1688},
}};
// Suffixes for is_marketplace_page_address, matched either whole or right after a '.'.
constexpr std::array<std::string_view, 3> kShopDomains = {"taobao.com", "tmall.com", "1688.com"};

struct AddressParts {
    std::string_view host, path, query;
};

// Empty text fails, so "id=" with no value yields no item.
bool all_digits(std::string_view text) {
    if (text.empty() || text.size() > kMaxIdDigits) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Only lower case is allowed, so "Item.Taobao.com" is refused rather than treated as a known host.
bool lower_host_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Scheme, host, path and query of an http or https address; false when the
// address holds anything the forms above never need.
bool split_address(std::string_view address, AddressParts& parts) {
    if (address.size() > kMaxAddressBytes) return false;
    // c <= ' ' refuses space and control bytes, and c > '~' refuses DEL; bytes of 0x80 and up fall
    // under one test or the other, depending on whether char is signed.
    for (char c : address) {
        if (c <= ' ' || c > '~' || c == '\\' || c == '#') return false;
    }
    // This check covers the path and the query as well as the host.
    if (address.find("..") != std::string_view::npos) return false;
    std::string_view rest;
    if (address.substr(0, 7) == "http://") {
        rest = address.substr(7);
    } else if (address.substr(0, 8) == "https://") {
        rest = address.substr(8);
    } else {
        return false;
    }
    const size_t host_end = rest.find_first_of("/?");
    parts.host = rest.substr(0, host_end);
    if (parts.host.empty()) return false;
    for (char c : parts.host) {
        if (!lower_host_character(c)) return false;  // also no "@" and no ":port"
    }
    // rest keeps its leading '/' or '?', so the path begins with '/' whenever it is not empty.
    rest = host_end == std::string_view::npos ? std::string_view{} : rest.substr(host_end);
    const size_t query_start = rest.find('?');
    parts.path = rest.substr(0, query_start);
    parts.query =
        query_start == std::string_view::npos ? std::string_view{} : rest.substr(query_start + 1);
    return true;
}

// The value of the query key, when the key appears exactly once.
bool query_value(std::string_view query, std::string_view key, std::string_view& value) {
    // Every match is counted, so "id=1&id=2" gives false even though value holds "2".
    int found = 0;
    while (!query.empty()) {
        const size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        const size_t equals = pair.find('=');
        // Pairs without '=' are skipped, and the key is compared case-sensitively.
        if (equals != std::string_view::npos && pair.substr(0, equals) == key) {
            value = pair.substr(equals + 1);
            ++found;
        }
        query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
    }
    return found == 1;
}

}  // namespace

// item is written only on success; on false it is left as it was.
bool read_item_address(std::string_view address, MarketItemId& item) {
    AddressParts parts;
    if (!split_address(address, parts)) return false;
    for (const ItemHost& known : kItemHosts) {
        if (parts.host != known.host) continue;
        std::string_view id;
        if (known.market == ItemMarket::Ali1688) {
            constexpr std::string_view head = "/offer/", tail = ".html";
            // The length test rejects "/offer/.html" (12 bytes, no id). For "/offer/123.html" (15
            // bytes) the id is "123".
            if (parts.path.size() <= head.size() + tail.size() ||
                parts.path.substr(0, head.size()) != head ||
                parts.path.substr(parts.path.size() - tail.size()) != tail)
                return false;
            id = parts.path.substr(head.size(), parts.path.size() - head.size() - tail.size());
        } else {
            // For Taobao and Tmall the path must be exactly "/item.htm"; for 1688 the query is
            // never looked at.
            if (parts.path != "/item.htm" || !query_value(parts.query, "id", id)) return false;
        }
        if (!all_digits(id)) return false;
        item.market = known.market;
        item.id = std::string(id);
        return true;
    }
    return false;
}

std::string item_address(const MarketItemId& item) {
    switch (item.market) {
        case ItemMarket::Taobao: return "https://item.taobao.com/item.htm?id=" + item.id;
        case ItemMarket::Tmall: return "https://detail.tmall.com/item.htm?id=" + item.id;
        case ItemMarket::Ali1688: return "https://detail.1688.com/offer/" + item.id + ".html";
    }
    // Reached only for a market value outside the enum; the result is then empty.
    return {};
}

bool is_marketplace_page_address(std::string_view address) {
    AddressParts parts;
    if (!split_address(address, parts)) return false;
    const std::string_view host = parts.host;
    // split_address guarantees a non-empty host, so front() and back() are defined; a leading or
    // trailing dot is refused.
    if (host.front() == '.' || host.back() == '.' || host.find("..") != std::string_view::npos)
        return false;
    for (std::string_view domain : kShopDomains) {
        if (host == domain) return true;
        // "shop1.taobao.com" passes, because a '.' stands before the suffix; "faketaobao.com"
        // fails, because an 'e' stands there.
        if (host.size() > domain.size() && host.substr(host.size() - domain.size()) == domain &&
            host[host.size() - domain.size() - 1] == '.')
            return true;
    }
    return false;
}

std::string_view market_word(ItemMarket market) {
    switch (market) {
        case ItemMarket::Taobao: return "taobao";
        case ItemMarket::Tmall: return "tmall";
        case ItemMarket::Ali1688: return "1688";
    }
    // An unlisted market value gives the empty view.
    return {};
}

}  // namespace qinghe
