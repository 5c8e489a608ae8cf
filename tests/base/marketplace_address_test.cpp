// Strict item and shop addresses: the forms the marketplaces use are read,
// everything that only looks like them is refused.
#include <gtest/gtest.h>

#include "base/marketplace_address.h"

namespace qinghe {
namespace {

TEST(MarketplaceAddress, ReadsItemAddressesAndRefusesLookalikes) {
    struct Case {
        const char* address;
        const char* canonical;  // nullptr: refused
    } cases[] = {
        {"https://item.taobao.com/item.htm?id=123", "https://item.taobao.com/item.htm?id=123"},
        {"http://item.taobao.com/item.htm?spm=1.2&id=123&ns=1",
         "https://item.taobao.com/item.htm?id=123"},
        {"https://detail.tmall.com/item.htm?id=9&skuId=4",
         "https://detail.tmall.com/item.htm?id=9"},
        {"https://detail.1688.com/offer/77.html?spm=x", "https://detail.1688.com/offer/77.html"},
        {"https://item.taobao.com/item.htm", nullptr},
        {"https://item.taobao.com/item.htm?id=", nullptr},
        {"https://item.taobao.com/item.htm?id=12a", nullptr},
        {"https://item.taobao.com/item.htm?id=123456789012345678901", nullptr},
        {"https://item.taobao.com/other.htm?id=1", nullptr},
        {"https://ITEM.taobao.com/item.htm?id=1", nullptr},
        {"https://item.taobao.com.example/item.htm?id=1", nullptr},
        {"https://a@item.taobao.com/item.htm?id=1", nullptr},
        {"https://item.taobao.com:443/item.htm?id=1", nullptr},
        {"ftp://item.taobao.com/item.htm?id=1", nullptr},
        {"file:///item.taobao.com/item.htm?id=1", nullptr},
        {"https://item.taobao.com/item.htm?id=1#x", nullptr},
        {"https://item.taobao.com/item.htm?id=1 x", nullptr},
        {"https://item.taobao.com/a/../item.htm?id=1", nullptr},
        {"https://detail.1688.com/offer/.html", nullptr},
        {"https://detail.1688.com/offer/1/2.html", nullptr},
        {"https://detail.1688.com/offer/1.htm", nullptr},
    };
    for (const Case& c : cases) {
        MarketItemId item;
        // read_item_address accepts only the exact shapes above. item_address then rebuilds the
        // canonical address: https, with only the id kept, so spm, ns and skuId vanish.
        const bool read = read_item_address(c.address, item);
        EXPECT_EQ(read, c.canonical != nullptr) << c.address;
        // Comparing with a null canonical is skipped; a refused address that was read has already
        // failed the check above.
        if (read && c.canonical) {
            EXPECT_EQ(item_address(item), c.canonical) << c.address;
        }
    }
}

TEST(MarketplaceAddress, KnowsShopPagesOfTheThreeMarketplaces) {
    struct Case {
        const char* address;
        bool shop;
    } cases[] = {
        {"https://shop123.taobao.com/search.htm?pageNo=2", true},
        {"https://abc.tmall.com/", true},
        {"https://abc.1688.com/page/offerlist.htm", true},
        {"https://taobao.com", true},
        {"https://nottaobao.com/", false},
        {"https://taobao.com.evil.example/", false},
        {"https://a..taobao.com/", false},
        {"https://a.taobao.com:81/", false},
        {"file:///a.taobao.com/", false},
    };
    // Only the bare domain or a subdomain of one of the three counts. Lookalike hosts, an empty
    // label, an explicit port and file addresses are refused.
    for (const Case& c : cases)
        EXPECT_EQ(is_marketplace_page_address(c.address), c.shop) << c.address;
}

}  // namespace
}  // namespace qinghe
