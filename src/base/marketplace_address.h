// Strict reading of the marketplaces' item and shop addresses, for input
// that comes from outside the program (the browser bridge, the channel to
// the running copy): an address either is one of the few known forms and
// yields its item, or it is refused whole.
#pragma once

#include <string>
#include <string_view>

namespace qinghe {

enum class ItemMarket { Taobao, Tmall, Ali1688 };

struct MarketItemId {
    ItemMarket market = ItemMarket::Taobao;
    std::string id;  // decimal digits only
};

// The longest address taken; longer ones are refused.
inline constexpr size_t kMaxAddressBytes = 4096;

// An item page address: http or https, no user, no port, host
// item.taobao.com (Taobao), detail.tmall.com (Tmall) with path "/item.htm"
// and an "id" query value of 1 to 20 digits, or detail.1688.com with path
// "/offer/<digits>.html" (any other query allowed). Printable ASCII only, no
// fragment, no "..", no backslash. False for anything else.
bool read_item_address(std::string_view address, MarketItemId& item);

// The item's canonical address, in the form the shop link collector writes:
// "https://item.taobao.com/item.htm?id=…", "https://detail.tmall.com/…",
// "https://detail.1688.com/offer/….html".
std::string item_address(const MarketItemId& item);

// A page of a shop or an item list of the three marketplaces: http or https,
// no user, no port, a host that is taobao.com, tmall.com or 1688.com or a
// name under one of them (letters, digits, "-" and "." only), printable
// ASCII without backslash or "..".
bool is_marketplace_page_address(std::string_view address);

// A short ASCII word for the market ("taobao", "tmall", "1688").
std::string_view market_word(ItemMarket market);

}  // namespace qinghe
