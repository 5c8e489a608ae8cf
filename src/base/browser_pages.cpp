/*
 * Names the browser-pages folder and its files. A path is recognised by rebuilding each market's
 * "<folder>/<market>-" prefix, cutting out the id, and checking that the id survives a round trip
 * through item_address and read_item_address.
 */
#include "base/browser_pages.h"

#include "base/user_places.h"

namespace qinghe {

namespace {
constexpr std::string_view kPageFolder = "browser-pages";
constexpr std::string_view kPageEnding = ".html";
}  // namespace

std::string browser_page_folder() {
    const std::string data = user_data_folder();
    return data.empty() ? std::string{} : native_child(data, kPageFolder);
}

std::string browser_page_file_name(const MarketItemId& item) {
    return std::string(market_word(item.market)) + "-" + item.id + std::string(kPageEnding);
}

bool is_browser_page_path(std::string_view native_path) {
    const std::string folder = browser_page_folder();
    if (folder.empty()) return false;
    for (ItemMarket market : {ItemMarket::Taobao, ItemMarket::Tmall, ItemMarket::Ali1688}) {
        const std::string head = native_child(folder, std::string(market_word(market)) + "-");
        // The path must be strictly longer than the prefix plus ".html", so an empty id never
        // matches; "…/taobao-123.html" yields id "123".
        if (native_path.size() <= head.size() + kPageEnding.size() ||
            native_path.substr(0, head.size()) != head ||
            native_path.substr(native_path.size() - kPageEnding.size()) != kPageEnding)
            continue;
        const std::string_view id =
            native_path.substr(head.size(), native_path.size() - head.size() - kPageEnding.size());
        MarketItemId item{market, std::string(id)};
        MarketItemId read;
        // The round trip rejects ids that the address reader would change or refuse.
        if (read_item_address(item_address(item), read) && read.id == id) return true;
    }
    return false;
}

}  // namespace qinghe
