/*
 * Checks the saved-page entry points on literal inputs. saved_page_path decides whether a line
 * names a local saved page and gives its path. saved_page_item_address picks the item address from
 * the facts, a saved-from comment or a link. take_saved_page fills an ItemHarvest from a page and
 * the address it was shown under.
 */
#include "harvest/saved_item_page.h"

#include <gtest/gtest.h>

#include "support/gbk_literal.h"

namespace qinghe {
namespace {

using test_support::gbk;

TEST(SavedItemPage, LinesThatNameALocalPage) {
    const std::pair<std::string, std::string> cases[] = {
        {"/home/seller/item.html", "/home/seller/item.html"},
        {"/home/seller/ITEM.HTM", "/home/seller/ITEM.HTM"},
        {"file:///home/seller/item.html", "/home/seller/item.html"},
        {"file:///home/seller/%E5%AE%9D%E8%B4%9D.html", gbk("/home/seller/宝贝.html")},
        {"file:///C:/Users/seller/item.htm", "C:/Users/seller/item.htm"},
        {"C:\\Users\\seller\\item.html", "C:\\Users\\seller\\item.html"},
        // Web addresses, relative paths and other files are no saved pages.
        {"https://detail.1688.com/offer/610003003001.html", ""},
        {"http://item.taobao.com/item.htm?id=1", ""},
        {"item.html", ""},
        {"/home/seller/item.csv", ""},
    };
    for (const auto& [line, path] : cases) EXPECT_EQ(saved_page_path(line), path) << line;
}

// As the cases trace it: a full address in the facts wins over any link. With only an id, the
// saved-from comment's host and path take it, else the first item link's, and an offer link
// becomes offer/<id>.html. Without facts, a saved-from address with no id, or on the other host
// shown, gives an empty result.
TEST(SavedItemPage, ItemAddressFromThePage) {
    ItemFacts canonical;
    canonical.item_address = "https://detail.tmall.com/item.htm?id=600002002002";
    ItemFacts id_only;
    id_only.item_id = "700000400401";
    const ItemFacts no_facts;
    const struct {
        const char* page;
        const ItemFacts* facts;
        const char* address;
    } cases[] = {
        {"<a href=\"//item.taobao.com/item.htm?id=9\">", &canonical,
         "https://detail.tmall.com/item.htm?id=600002002002"},
        {"<!-- saved from url=(0049)https://item.taobao.com/item.htm?id=700000400401 -->\n<a "
         "href=\"//detail.tmall.com/item.htm?id=9\">",
         &id_only, "https://item.taobao.com/item.htm?id=700000400401"},
        {"<a href=\"//detail.tmall.com/item.htm?id=9\">", &id_only,
         "https://detail.tmall.com/item.htm?id=700000400401"},
        {"<a href=\"https://detail.1688.com/offer/610003003002.html\">", &id_only,
         "https://detail.1688.com/offer/700000400401.html"},
        // The saved-from address with more than the id in its query is taken as it is.
        {"<!-- saved from url=(0046)https://detail.tmall.com/item.htm?spm=1&id=456 -->", &no_facts,
         "https://detail.tmall.com/item.htm?spm=1&id=456"},
        {"<!-- saved from url=(0035)https://item.taobao.com/item.htm?spm=1 -->", &no_facts, ""},
        {"<!-- saved from url=(0030)https://qinghe.taobao.com/?id=5 -->", &no_facts, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(saved_page_item_address(c.page, *c.facts), c.address) << c.page;
    // With empty facts, a scheme-relative item link is taken whole and given https.
    EXPECT_EQ(
        saved_page_item_address("<a href=\"//item.taobao.com/item.htm?id=5881\">", ItemFacts{}),
        "https://item.taobao.com/item.htm?id=5881");
    EXPECT_EQ(saved_page_item_address("<p>nothing</p>", ItemFacts{}), "");
}

// The way in for saved and handed-over pages: the page's own item address
// first, the address the browser showed it under after.
TEST(SavedItemPage, TakenPageIsASavedPageWithItsItemAddress) {
    // Its saved-from comment carries the page's own item address.
    const std::string own = "<!-- saved from url=(0039)https://item.taobao.com/item.htm?id=123 -->";
    // Item data in a script, with one scheme-relative gallery image, from which the facts are
    // read.
    const std::string ice =
        "<script>window.__ICE_APP_CONTEXT__;var b = {\"appData\":null,\"loaderData\":{"
        "\"home\":{\"data\":{\"res\":{\"item\":{\"title\":\"t\",\"images\":[\"//img.cn/"
        "a.jpg\"]}}}}}};</script>";
    const struct {
        std::string page;
        const char* shown;
        const char* address;
    } cases[] = {
        {own + ice, "https://item.taobao.com/item.htm?id=9",
         "https://item.taobao.com/item.htm?id=123"},
        {ice, "https://detail.tmall.com/item.htm?id=9", "https://detail.tmall.com/item.htm?id=9"},
        {ice, "file:///home/a.html", ""},
        {ice, "", ""},
    };
    for (const auto& c : cases) {
        ItemHarvest harvest;
        take_saved_page(harvest, c.page, c.shown);
        EXPECT_EQ(harvest.page_origin, PageOrigin::Saved);
        EXPECT_EQ(harvest.item_address, c.address) << c.shown;
        // Facts come from the script in every case, whatever address is found.
        EXPECT_TRUE(harvest.facts.found);
        // Scheme-relative addresses of a saved page take https.
        ASSERT_EQ(harvest.facts.gallery.size(), 1u);
        EXPECT_EQ(harvest.facts.gallery[0], "https://img.cn/a.jpg");
    }
}

}  // namespace
}  // namespace qinghe
