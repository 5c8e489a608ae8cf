// The item read from the data newer pages embed in a script: the fixture
// pages of tests/fixtures/embedded as served and as saved by a browser, the
// cutting and repair of the script object, and hostile data.
#include "package/embedded_item_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/page_charset.h"
#include "package/blocked_page.h"
#include "package/location_split.h"
#include "package/script_object.h"
#include "support/gbk_literal.h"
#include "support/package_fixtures.h"

namespace qinghe {
namespace {

using test_support::gbk;
using Lines = std::vector<std::string>;

// The page as the harvest reads it: charset decided, UTF-8 turned into GBK.
Text embedded_page(const std::string& name) {
    // page_to_gbk picks the charset, so a fixture served in UTF-8 compares as GBK exactly like a
    // GBK one.
    return page_to_gbk(
        test_support::file_bytes(std::filesystem::path(QINGHE_FIXTURES_DIR) / "embedded" / name));
}

// Every fact as a line of UTF-8, so that a table states them readably and a
// failure shows what differs.
Lines describe(const ItemFacts& facts) {
    // ItemFacts holds GBK text. Each field goes back to UTF-8 so the tables below can be written
    // as plain source literals.
    const auto u = [](const Text& t) { return gbk_to_utf8(t); };
    Lines lines{
        "found " + std::to_string(facts.found),
        "id " + u(facts.item_id),
        "address " + u(facts.item_address),
        "title " + u(facts.title),
        "price " + u(facts.price),
        "location " + u(facts.location),
        "category " + u(facts.category_id),
        "description " + u(facts.description_address),
        "nick " + u(facts.seller_nick),
        "shop " + u(facts.shop_name),
    };
    // Added only when split_location splits the location. For example, "山东省淄博市" gives 山东/淄博, "广东省
    // 汕头市" gives 广东/汕头, and "江苏苏州" gives 江苏/苏州.
    if (const auto split = split_location(facts.location)) {
        lines.push_back("province/city " + u(split->province) + "/" + u(split->city));
    }
    for (const Text& picture : facts.gallery) lines.push_back("gallery " + u(picture));
    // Each property line is followed by its own indented values, so a value that goes astray shows
    // under the property it left.
    for (const SkuProperty& property : facts.sku_properties) {
        lines.push_back("property " + u(property.property_id) + " " + u(property.name));
        for (const SkuValue& value : property.values) {
            lines.push_back("  value " + u(value.value_id) + " " + u(value.name) + " " +
                            u(value.picture));
        }
    }
    // Joins value_path, price and quantity with spaces. An empty price leaves two spaces, as in
    // "小号 40*30  8000".
    for (const SkuCombination& c : facts.sku_combinations) {
        lines.push_back("combination " + u(c.value_path) + " " + u(c.price) + " " + u(c.quantity));
    }
    return lines;
}

// Shared prefix of every 1688 picture in the three tables below.
constexpr const char* kCbu = "https://cbu01.alicdn.com/img/ibank/";

// Built once in a function-local static and shared by the served and saved cases of this offer. In
// this form values carry no id, so each value line has two spaces after "value", and a value
// without a picture ends in a space. Combinations name their values joined by "&gt;", and a
// character outside GBK stands as "&#127800;".
const Lines& ali1688_offer() {
    static const Lines lines = [] {
        const std::string c = kCbu;
        return Lines{
            "found 1",
            "id 710000000101",
            "address https://detail.1688.com/offer/710000000101.html",
            "title 青禾推薦款 藍色陶瓷馬克杯 聖誕禮盒 燈籠",
            "price 3.80-8.20",
            "location 山东省淄博市",
            "category 125068008",
            "description https://itemcdn.tmall.com/1688offer/icoss71000000010100qh0a1b2c3d",
            "nick qinghetaoci",
            "shop 淄博青禾陶瓷有限公司",
            "province/city 山东/淄博",
            "gallery " + c + "O1CN01qhMugA_!!2209000000101-0-cib.jpg",
            "gallery " + c + "O1CN01qhMugB_!!2209000000101-0-cib.jpg",
            "gallery " + c + "O1CN01qhMugC_!!2209000000101-0-cib.png",
            "gallery " + c + "O1CN01qhMugD_!!2209000000101-0-cib.jpg",
            "property 3216 颜色",
            "  value  藍色 " + c + "O1CN01qhSkuBlue_!!2209000000101-0-cib.jpg",
            "  value  蔥綠 " + c + "O1CN01qhSkuGreen_!!2209000000101-0-cib.jpg",
            "  value  樱花粉&#127800; " + c + "O1CN01qhSkuPink_!!2209000000101-0-cib.jpg",
            "property 450 容量",
            "  value  350ml ",
            "  value  500ml ",
            "combination 藍色&gt;350ml 3.80 500",
            "combination 藍色&gt;500ml 8.20 260",
            "combination 蔥綠&gt;350ml 3.80 75",
            "combination 蔥綠&gt;500ml 8.20 120",
            "combination 樱花粉&#127800;&gt;350ml 3.80 0",
        };
    }();
    return lines;
}

// Values have no pictures here. The first and last combinations have no price of their own, so
// their price field is empty. A space between province and city still lets the location split.
const Lines& ali1688_plain() {
    static const Lines lines = [] {
        const std::string c = kCbu;
        return Lines{
            "found 1",
            "id 710000000202",
            "address https://detail.1688.com/offer/710000000202.html",
            "title 加厚帆布收纳袋 搬家打包袋 大容量",
            "price 9.80-12.50",
            "location 广东省 汕头市",
            "category 1031910",
            "description https://itemcdn.tmall.com/1688offer/icoss71000000020200qh4e5f6a7b",
            "nick shantoubaozhuang",
            "shop 汕头市青禾包装厂",
            "province/city 广东/汕头",
            "gallery " + c + "O1CN01qhBagA_!!2209000000202-0-cib.jpg",
            "gallery " + c + "O1CN01qhBagB_!!2209000000202-0-cib.jpg",
            "gallery " + c + "O1CN01qhBagC_!!2209000000202-0-cib.jpg",
            "property 1234 规格",
            "  value  小号 40*30 ",
            "  value  中号 60*40 ",
            "  value  大号 80*50 ",
            "combination 小号 40*30  8000",
            "combination 中号 60*40 11.00 6500",
            "combination 大号 80*50  3000",
        };
    }();
    return lines;
}

// The logged-out saved page still gives the full item, here with a single price rather than a
// range.
const Lines& ali1688_logged_out() {
    static const Lines lines = [] {
        const std::string c = kCbu;
        return Lines{
            "found 1",
            "id 710000000303",
            "address https://detail.1688.com/offer/710000000303.html",
            "title 儿童木质积木玩具 100粒 桶装",
            "price 15.00",
            "location 浙江省金华市",
            "category 1043472",
            "description https://itemcdn.tmall.com/1688offer/icoss71000000030300qh8c9d0e1f",
            "nick jinhuawanju",
            "shop 金华青禾玩具厂",
            "province/city 浙江/金华",
            "gallery " + c + "O1CN01qhToyA_!!2209000000303-0-cib.jpg",
            "gallery " + c + "O1CN01qhToyB_!!2209000000303-0-cib.jpg",
            "property 3216 颜色",
            "  value  红色桶 " + c + "O1CN01qhToyRed_!!2209000000303-0-cib.jpg",
            "  value  黄色桶 " + c + "O1CN01qhToyYellow_!!2209000000303-0-cib.jpg",
            "combination 红色桶 15.00 900",
            "combination 黄色桶 15.00 0",
        };
    }();
    return lines;
}

// Tmall's item; `scheme` is the scheme scheme-relative addresses take.
Lines tmall_item(const std::string& scheme) {
    // Only the description and the second value's picture follow the page's scheme. The gallery
    // and the first value's picture stay https whatever the scheme.
    const std::string i = "https://img.alicdn.com/imgextra/";
    const std::string g = "gw.alicdn.com/bao/uploaded/";
    return Lines{
        "found 1",
        "id 700000300301",
        "address https://detail.tmall.com/item.htm?id=700000300301",
        "title 青禾智能扫地机器人X10 激光导航 扫拖一体&#10024;",
        "price 5499.00-6799.00",
        "location 江苏苏州",
        "category 50012100",
        "description " + scheme +
            "://market.m.taobao.com/app/detail-project/desc/"
            "index.html?id=700000300301&descVersion=7.0&type=1&f=icoss!0700000300301!qh12345&"
            "sellerType=B",
        "nick 青禾电器旗舰店",
        "shop 青禾电器旗舰店",
        "province/city 江苏/苏州",
        "gallery " + i + "i1/2201168000001/O1CN01qhRobA_!!2201168000001.jpg",
        "gallery " + i + "i2/2201168000001/O1CN01qhRobB_!!2201168000001.jpg",
        "gallery " + i + "i3/2201168000001/O1CN01qhRobC_!!2201168000001.jpg",
        "property 1627207 颜色分类",
        "  value 28320 月光白 https://" + g +
            "i1/2201168000001/O1CN01qhSkuWhite_!!2201168000001.jpg",
        "  value 28341 曜石黑 " + scheme + "://" + g +
            "i2/2201168000001/O1CN01qhSkuBlack_!!2201168000001.jpg",
        "property 122216343 套餐类型",
        "  value 3266779 官方标配 ",
        "  value 3266781 套餐一 ",
        "combination 1627207:28320;122216343:3266779 5499.00 200",
        "combination 1627207:28320;122216343:3266781 6799.00 150",
        "combination 1627207:28341;122216343:3266779 5499.00 300",
        "combination 1627207:28341;122216343:3266781 6799.00 0",
    };
}

// This item's address stays empty. Only the description and the second gallery picture follow the
// scheme; the other pictures stay https.
Lines taobao_item(const std::string& scheme) {
    const std::string i = "img.alicdn.com/imgextra/";
    const std::string g = "https://gw.alicdn.com/bao/uploaded/";
    return Lines{
        "found 1",
        "id 700000400401",
        "address ",
        "title 2024新款 法式碎花連衣裙 收腰顯瘦長裙",
        "price 79.00-89.00",
        "location 浙江杭州",
        "category 50010850",
        "description " + scheme +
            "://market.m.taobao.com/app/detail-project/desc/"
            "index.html?id=700000400401&descVersion=7.0&type=1&f=icoss!0700000400401!qh67890&"
            "sellerType=C",
        "nick qinghe小铺",
        "shop 小青禾的衣橱",
        "province/city 浙江/杭州",
        "gallery https://" + i + "i4/3900218802/O1CN01qhDressA_!!3900218802.jpg",
        "gallery " + scheme + "://" + i + "i1/3900218802/O1CN01qhDressB_!!3900218802.jpg",
        "gallery https://" + i + "i2/3900218802/O1CN01qhDressC_!!3900218802.png",
        "gallery https://" + i + "i3/3900218802/O1CN01qhDressD_!!3900218802.jpg",
        "property 1627207 颜色分类",
        "  value 28326 碎花藍 " + g + "i4/3900218802/O1CN01qhSkuBlue_!!3900218802.jpg",
        "  value 28338 奶油白 " + g + "i1/3900218802/O1CN01qhSkuCream_!!3900218802.jpg",
        "  value 28340 墨綠 ",
        "property 20509 尺码",
        "  value 28314 S ",
        "  value 28315 M ",
        "combination 1627207:28326;20509:28314 79.00 30",
        "combination 1627207:28326;20509:28315 79.00 25",
        "combination 1627207:28338;20509:28314 89.00 41",
        "combination 1627207:28340;20509:28315 89.00 0",
    };
}

// The compact page of 2025: appData first, no ssrItemId, the gallery only in
// headImageVO, a leaf and a root category, a coupon price beside the item's
// and the buyer's own address beside the seller's origin.
Lines taobao_2025_item(const std::string& scheme) {
    const std::string i = "img.alicdn.com/imgextra/";
    const std::string g = "gw.alicdn.com/bao/uploaded/";
    // Here the description, the second gallery picture and the first value's picture follow the
    // scheme. The rest stay https.
    return Lines{
        "found 1",
        "id 800000500501",
        "address ",
        "title 青禾手作 粗陶茶杯(2025款) 藍釉 聖誕禮盒",
        "price 68.00-128.00",
        "location 广东广州",
        "category 50019780",
        "description " + scheme +
            "://market.m.taobao.com/app/detail-project/desc/"
            "index.html?id=800000500501&descVersion=7.0&type=1&f=icoss!0800000500501!qh2025&"
            "sellerType=C",
        "nick 青禾陶艺",
        "shop 青禾陶艺小馆",
        "province/city 广东/广州",
        "gallery https://" + i + "i1/3900550055/O1CN01qhCupA_!!3900550055.jpg",
        "gallery " + scheme + "://" + i + "i2/3900550055/O1CN01qhCupB_!!3900550055.jpg",
        "gallery https://" + i + "i3/3900550055/O1CN01qhCupC_!!3900550055.png",
        "property 1627207 颜色分类",
        "  value 28326 藍釉 " + scheme + "://" + g +
            "i1/3900550055/O1CN01qhCupSkuBlue_!!3900550055.jpg",
        "  value 28332 燈籠紅 https://" + g + "i2/3900550055/O1CN01qhCupSkuRed_!!3900550055.jpg",
        "property 122216343 套餐类型",
        "  value 3266779 单杯 ",
        "  value 3266781 礼盒装 ",
        "combination 1627207:28326;122216343:3266779 68.00 80",
        "combination 1627207:28326;122216343:3266781 128.00 40",
        "combination 1627207:28332;122216343:3266779 68.00 90",
        "combination 1627207:28332;122216343:3266781 128.00 0",
    };
}

// One reading of one fixture from one address. The same file appears more than once under
// different addresses.
struct FixtureCase {
    const char* fixture;
    const char* page_address;  // where it was served from, or where it lies on disk
    Lines expected;
};

std::vector<FixtureCase> fixture_cases() {
    const char* disk = "/home/seller/下载/saved.html";
    return {
        {"ali1688_offer_served.html", "https://detail.1688.com/offer/710000000101.html",
         ali1688_offer()},
        {"ali1688_offer_saved.html", disk, ali1688_offer()},
        {"ali1688_plain_served.html", "https://detail.1688.com/offer/710000000202.html",
         ali1688_plain()},
        {"ali1688_logged_out_saved.html", "file:///home/seller/saved.html", ali1688_logged_out()},
        {"tmall_ice_served.html", "https://detail.tmall.com/item.htm?id=700000300301",
         tmall_item("https")},
        {"tmall_ice_served.html", "http://detail.tmall.com/item.htm?id=700000300301",
         tmall_item("http")},
        {"tmall_ice_saved.html", disk, tmall_item("https")},
        {"taobao_ice_served.html", "https://item.taobao.com/item.htm?id=700000400401",
         taobao_item("https")},
        {"taobao_ice_served.html", "http://item.taobao.com/item.htm?id=700000400401",
         taobao_item("http")},
        {"taobao_ice_saved.html", disk, taobao_item("https")},
        {"taobao_ice_2025_served.html", "https://item.taobao.com/item.htm?id=800000500501",
         taobao_2025_item("https")},
        {"taobao_ice_2025_served.html", "http://item.taobao.com/item.htm?id=800000500501",
         taobao_2025_item("http")},
        {"taobao_ice_2025_saved.html", disk, taobao_2025_item("https")},
        {"taobao_ice_2025_saved.html", "https://item.taobao.com/item.htm?id=800000500501",
         taobao_2025_item("https")},
    };
}

// The ASSERT stops at an empty page instead of reporting every line of the table as different.
TEST(EmbeddedItemData, ReadsEachFixtureServedAndSaved) {
    for (const FixtureCase& c : fixture_cases()) {
        const Text page = embedded_page(c.fixture);
        ASSERT_FALSE(page.empty()) << c.fixture;
        // gbk turns the address into GBK, the text the reader takes. On failure, describe's lines
        // show exactly which facts differ.
        EXPECT_EQ(describe(read_embedded_item_data(page, gbk(c.page_address))), c.expected)
            << c.fixture << " from " << c.page_address;
    }
}

// The two readers are called directly with an empty address, and each finds only its own form.
TEST(EmbeddedItemData, EachFormIsReadByItsOwnReaderOnly) {
    const Text ali = embedded_page("ali1688_offer_served.html");
    const Text tmall = embedded_page("tmall_ice_served.html");
    EXPECT_TRUE(read_1688_context_data(ali, "").found);
    EXPECT_FALSE(read_ice_app_context_data(ali, "").found);
    EXPECT_TRUE(read_ice_app_context_data(tmall, "").found);
    EXPECT_FALSE(read_1688_context_data(tmall, "").found);
    // Pages of the older forms carry neither: their readers stay in charge.
    const char* older[] = {
        "real/taobao_item_served_gbk.html",   "real/taobao_item_saved_utf8.html",
        "real/tmall_item_served_utf8.html",   "real/tmall_item_saved_utf8.html",
        "real/ali1688_offer_served_gbk.html", "real/ali1688_offer_saved_utf8.html",
        "package/taobao_item.html",           "package/tmall_item.html",
        "package/ali1688_item.html",
    };
    // Pages of older forms are decoded the same way. None of them may be found here, so the
    // embedded reading never takes such a page from its own reader.
    for (const char* name : older) {
        const Text page = page_to_gbk(
            test_support::file_bytes(std::filesystem::path(QINGHE_FIXTURES_DIR) / name));
        ASSERT_FALSE(page.empty()) << name;
        EXPECT_FALSE(read_embedded_item_data(page, "").found) << name;
    }
}

// The saved page shows a login prompt and carries a block sign. With empty facts it counts as
// blocked, but with the facts the embedded data gives, it does not.
TEST(EmbeddedItemData, TheLoggedOutPageWithItsCaptchaFrameIsNoBlockedPage) {
    const Text page = embedded_page("ali1688_logged_out_saved.html");
    ASSERT_TRUE(contains_text(page, gbk("登录查看全部")));
    ASSERT_NE(find_block_sign(page), BlockSign::None);
    EXPECT_TRUE(is_blocked_item_page(page, {}));  // without the data it would be

    // The facts reach is_blocked_item_page as ItemPageFacts in member order: has_title,
    // has_gallery, has_description_address. All three are true here.
    const ItemFacts facts = read_embedded_item_data(page, "");
    const ItemPageFacts found{!facts.title.empty(), !facts.gallery.empty(),
                              !facts.description_address.empty()};
    EXPECT_TRUE(found.has_title && found.has_gallery && found.has_description_address);
    EXPECT_FALSE(is_blocked_item_page(page, found));
}

// Both pages carry a LoginRedirect sign. Once their item is found, the found facts make them not
// blocked.
TEST(EmbeddedItemData, TheLoggedInPageOf2025IsNoBlockedPage) {
    for (const char* fixture : {"taobao_ice_2025_served.html", "taobao_ice_2025_saved.html"}) {
        const Text page = embedded_page(fixture);
        ASSERT_EQ(find_block_sign(page), BlockSign::LoginRedirect) << fixture;
        const ItemFacts facts = read_embedded_item_data(page, "");
        ASSERT_TRUE(facts.found) << fixture;
        EXPECT_FALSE(is_blocked_item_page(page, {!facts.title.empty(), !facts.gallery.empty(),
                                                 !facts.description_address.empty()}))
            << fixture;
    }
    // A saved shop page with the same widgets and an ICE context without res holds no item.
    const Text shop = embedded_page("taobao_saved_without_item.html");
    // The shop page has a block sign, yet the embedded reader must find no item in it.
    ASSERT_NE(find_block_sign(shop), BlockSign::None);
    EXPECT_FALSE(read_embedded_item_data(shop, "").found);
}

TEST(EmbeddedItemData, APageCutAnywhereBeforeTheDataEndsGivesNoItem) {
    struct CutCase {
        const char* fixture;
        const char* after_data;  // what follows the data's closing bracket
    };
    const CutCase cases[] = {
        {"ali1688_offer_served.html", ");</script>"},
        {"ali1688_plain_served.html", ");</script>"},
        {"tmall_ice_saved.html", ";for (var k in a)"},
        {"taobao_ice_served.html", ";for (var k in a)"},
        {"taobao_ice_2025_served.html", ";for (var k in a)"},
    };
    for (const CutCase& c : cases) {
        const Text page = embedded_page(c.fixture);
        // data_end is where after_data begins, which is just past the data's closing bracket.
        const size_t data_end = page.find(c.after_data);
        ASSERT_NE(data_end, std::string::npos) << c.fixture;
        const ItemFacts full = read_embedded_item_data(page, "");
        ASSERT_TRUE(full.found) << c.fixture;
        const Lines whole = describe(full);
        // data_end - 1 drops only the closing bracket, while data_end keeps the data whole. Cuts
        // every 100 bytes cover the rest of the page. For example, with data ending at 5000, a cut
        // at 4999 must give no item and a cut at 5000 the full page's lines.
        std::vector<size_t> cuts{data_end - 1, data_end};
        for (size_t cut = 0; cut < page.size(); cut += 100) cuts.push_back(cut);
        for (size_t cut : cuts) {
            const ItemFacts facts = read_embedded_item_data(page.substr(0, cut), "");
            // A cut at or past data_end keeps the whole object, so the facts must equal those of
            // the uncut page.
            if (cut < data_end) {
                EXPECT_FALSE(facts.found) << c.fixture << " cut at " << cut;
            } else {
                EXPECT_EQ(describe(facts), whole) << c.fixture << " cut at " << cut;
            }
        }
    }
}

// A 1688 page around the given data.
Text context_page(const std::string& data) {
    // The data is the second argument of a function that returns it, wrapped the way the context
    // fixtures are. ");</script>" closes it as in the CutCase table.
    return "<script>window.context=(function(b,d){return d})(window.contextPath," + data +
           ");</script>";
}

// A Taobao page around the given res object.
Text ice_page(const std::string& res) {
    // res sits under loaderData.home.data, in the same script that names the context first.
    return "<script>var a = window.__ICE_APP_CONTEXT__ || {};var b = "
           "{\"loaderData\":{\"home\":{\"data\":{\"res\":" +
           res + "}}}};</script>";
}

TEST(EmbeddedItemData, BrokenOrEmptyDataGivesNoItem) {
    // These two asserts show that minimal valid data is read, so each refusal below comes from
    // that page's own fault alone.
    const std::string item = "{\"subject\":\"t\"}";
    ASSERT_TRUE(read_embedded_item_data(context_page(item), "").found);
    ASSERT_TRUE(read_embedded_item_data(ice_page("{\"item\":{\"title\":\"t\"}}"), "").found);
    const Text pages[] = {
        context_page("{'subject':'t'}"),                               // script, not JSON
        context_page("{\"subject\":\"t\",}"),                          // a trailing comma
        context_page("{\"subject\":\"t\"]"),                           // brackets that do not pair
        context_page("{\"subject\":t}"),                               // a bare word
        context_page("{\"subject\":\"\\ud83c\"}"),                     // half a surrogate pair
        context_page("{\"other\":\"t\"}"),                             // no title, no gallery
        context_page("[\"subject\",\"t\"]"),                           // no keys at all
        context_page("\"subject\""),                                   // no object
        ice_page("{\"item\":{\"images\":[\"javascript:void(0)\"]}}"),  // no usable picture
        ice_page("[]"),
        "<script>var a = window.__ICE_APP_CONTEXT__;var b = \"loaderData\";</script>",
        "",
    };
    // On failure the page text itself is printed.
    for (const Text& page : pages) EXPECT_FALSE(read_embedded_item_data(page, "").found) << page;
}

TEST(EmbeddedItemData, TheIceObjectIsFoundByItsStructureNotItsSpelling) {
    // The title holds "}" inside a string, and in GBK. A search that ended the object at any brace
    // would cut it short, and the title check would fail.
    const std::string res = "{\"item\":{\"itemId\":\"9\",\"title\":\"" + gbk("燈籠}") + "\"}}";
    const std::string home = "{\"home\":{\"data\":{\"res\":" + res + "}}}";
    struct StructureCase {
        const char* what;
        std::string script;  // the inside of <script>…</script>
        bool found;
    };
    // head names the context before the assignment, as the fixture pages do.
    const std::string head = "var a = window.__ICE_APP_CONTEXT__ || {};";
    const StructureCase cases[] = {
        {"2023 form", head + "var b = {\"loaderData\": " + home + "};", true},
        {"2025 compact, appData first",
         head + "var b = {\"appData\":null,\"loaderData\":" + home +
             ",\"routePath\":\"/home\",\"matchedIds\":[\"home\"],\"revalidate\":false};",
         true},
        {"spaces and line breaks",
         head +
             "var b =\n{ \"appData\" : null ,\n \"loaderData\" : { \"home\" : { \"data\" : "
             "{ \"res\" : " +
             res + " } } } };",
         true},
        {"no spaces around =", head + "var b={\"appData\":{},\"loaderData\":" + home + "};", true},
        {"extra keys beside res",
         head +
             "var b = {\"loaderData\":{\"home\":{\"pageConfig\":{},\"data\":{\"extra\":[1,{}],"
             "\"res\":" +
             res + "}}}};",
         true},
        {"braces and var in strings first",
         head + "var b = {\"appData\":{\"x\":\"var c = {\\\"}\"},\"loaderData\":" + home + "};",
         true},
        {"another object assigned first",
         head + "var c = {\"other\":{\"res\":1}};var b = {\"loaderData\":" + home + "};", true},
        {"the marker after the assignment",
         "var b = {\"appData\":null,\"loaderData\":" + home + "};window.__ICE_APP_CONTEXT__=b;",
         true},
        {"no res", head + "var b = {\"loaderData\":{\"home\":{\"data\":{\"ssr\":" + res + "}}}};",
         false},
        {"res not an object", head + "var b = {\"loaderData\":{\"home\":{\"data\":{\"res\":[]}}}};",
         false},
        {"cut off", head + "var b = {\"appData\":null,\"loaderData\":" + home, false},
        {"not JSON", head + "var b = {appData:null,loaderData:" + home + "};", false},
    };
    // Every script follows other markup. Title and id are checked only where the object must be
    // found.
    for (const StructureCase& c : cases) {
        const ItemFacts facts =
            read_embedded_item_data("<p>x</p><script>" + c.script + "</script>", "");
        EXPECT_EQ(facts.found, c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(facts.title, gbk("燈籠}")) << c.what;
            EXPECT_EQ(facts.item_id, "9") << c.what;
        }
    }
    // The object must be assigned in the script that names the context.
    EXPECT_FALSE(read_embedded_item_data("<script>var b = {\"loaderData\":" + home +
                                             "};</script><script>window.__ICE_APP_CONTEXT__ = "
                                             "{};</script>",
                                         "")
                     .found);
}

// Each case checks only the lines it lists, found anywhere among describe's lines, so other facts
// of the minimal res do not matter.
TEST(EmbeddedItemData, IceFactsTakeTheItemsOwnValues) {
    struct FactCase {
        const char* what;
        std::string res;  // the res object
        Lines expected;   // lines of describe() that must be among its lines
    };
    // The cases fix these orders. leafCategory wins over rootCategoryId, and its id is used when
    // it is an object; a root category alone reads as 0, and no category as empty. pcADescUrl
    // comes before descUrl, and "//" takes https since no page address is given. priceVO.price
    // wins over extraPrice, which alone yields to the sku2info price. deliveryFromAddr is the
    // location and deliveryToAddr never is.
    const FactCase cases[] = {
        {"leaf category beside a root category",
         R"({"item":{"title":"t","rootCategoryId":"16","leafCategory":"50019780"}})",
         {"category 50019780"}},
        {"leaf category as an object",
         R"({"item":{"title":"t","leafCategory":{"id":123,"name":"x"}}})",
         {"category 123"}},
        {"leafCategoryId", R"({"item":{"title":"t","leafCategoryId":789}})", {"category 789"}},
        {"categoryId", R"({"item":{"title":"t","categoryId":"50"}})", {"category 50"}},
        {"only a root category", R"({"item":{"title":"t","rootCategoryId":"16"}})", {"category 0"}},
        {"no category", R"({"item":{"title":"t"}})", {"category "}},
        {"pcADescUrl before descUrl",
         R"({"item":{"title":"t","descUrl":"//d.cn/old","pcADescUrl":"//d.cn/pc"}})",
         {"description https://d.cn/pc"}},
        {"descUrl",
         R"({"item":{"title":"t","descUrl":"//d.cn/old"}})",
         {"description https://d.cn/old"}},
        {"httpsDescUrl",
         R"({"item":{"title":"t","httpsDescUrl":"https://d.cn/s"}})",
         {"description https://d.cn/s"}},
        {"the item's price, not the coupon's",
         R"({"item":{"title":"t"},"componentsVO":{"priceVO":{"extraPrice":{"priceText":"9.00"},"price":{"priceText":"12.00"}}}})",
         {"price 12.00"}},
        {"a coupon price alone is no price",
         R"({"item":{"title":"t"},"componentsVO":{"priceVO":{"extraPrice":{"priceText":"9.00"}}},"skuCore":{"sku2info":{"0":{"price":{"priceText":"15.00"}}}}})",
         {"price 15.00"}},
        {"the seller's origin, not the buyer's address",
         R"({"item":{"title":"t"},"componentsVO":{"deliveryVO":{"deliveryToAddr":"北京 朝阳区","deliveryFromAddr":"广东广州"},"userVO":{"address":"浙江省杭州市"}}})",
         {"location 广东广州", "province/city 广东/广州"}},
        {"the buyer's address alone is no location",
         R"({"item":{"title":"t"},"componentsVO":{"deliveryVO":{"deliveryToAddr":"北京 朝阳区"}}})",
         {"location "}},
        {"title and gallery from the components",
         R"({"item":{"itemId":"1"},"componentsVO":{"titleVO":{"title":{"title":"T2"}},"headImageVO":{"images":["//img.cn/a.jpg"]}}})",
         {"title T2", "gallery https://img.cn/a.jpg"}},
        {"item.images before headImageVO",
         R"({"item":{"title":"t","images":["//img.cn/i.jpg"]},"componentsVO":{"headImageVO":{"images":["//img.cn/h.jpg"]}}})",
         {"gallery https://img.cn/i.jpg"}},
    };
    for (const FactCase& c : cases) {
        // gbk converts the res, since some of them hold Chinese text.
        const Lines lines = describe(read_embedded_item_data(ice_page(gbk(c.res)), ""));
        for (const std::string& line : c.expected) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
                << c.what << ": " << line;
        }
    }
    // Only one gallery: headImageVO is not read when item.images has pictures.
    const Lines lines = describe(read_embedded_item_data(ice_page(cases[14].res), ""));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("gallery"); }),
              1);
}

// Besides the function-call wrapping, a plain assignment to window.context is read, with or
// without spaces and a line break around "=".
TEST(EmbeddedItemData, The1688DataAssignedToWindowContextIsRead) {
    for (const char* script : {"window.context={\"result\":{\"subject\":\"t\"}};",
                               "window.context = \n{\"result\":{\"subject\":\"t\"}};"}) {
        EXPECT_EQ(read_embedded_item_data(std::string("<script>") + script + "</script>", "").title,
                  "t")
            << script;
    }
    // Assigning anything other than an object literal gives no item.
    EXPECT_FALSE(
        read_embedded_item_data("<script>window.context = window.contextPath;</script>", "").found);
}

TEST(EmbeddedItemData, EscapesBecomeGbkText) {
    // \u9752 is 青; U+1F338 is outside GBK; \u0000 cannot stand in a text.
    const ItemFacts facts = read_embedded_item_data(
        context_page("{\"subject\":\"\\u9752\\ud83c\\udf38 \\\"A\\\\B\\\"\\u0000\"}"), "");
    EXPECT_EQ(facts.title, gbk("青&#127800; \"A\\B\""));
}

// Wraps inner in depth objects. For example, nested(3, "1") gives {"a":{"a":{"a":1}}}.
std::string nested(int depth, const std::string& inner) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "{\"a\":";
    s += inner;
    s.append(depth, '}');
    return s;
}

TEST(EmbeddedItemData, HostileDataGivesNoItemInBoundedTime) {
    // Timed from here so the whole test, including its 100 MiB pages, must finish within the bound
    // checked at the end.
    const auto started = std::chrono::steady_clock::now();
    // Nesting up to the limit is read; beyond it the data is refused.
    const std::string item = "\"subject\":\"t\"";
    // The outer object plus nested(kMaxScriptObjectNesting - 2) makes kMaxScriptObjectNesting - 1
    // levels in all.
    EXPECT_TRUE(
        read_embedded_item_data(
            context_page("{" + item + ",\"x\":" + nested(kMaxScriptObjectNesting - 2, "1") + "}"),
            "")
            .found);
    // 1000 levels, far beyond the limit.
    EXPECT_FALSE(
        read_embedded_item_data(context_page("{" + item + ",\"x\":" + nested(1000, "1") + "}"), "")
            .found);
    // 100000 '[' that never close, after a valid key.
    EXPECT_FALSE(
        read_embedded_item_data(context_page("{" + item + ",\"x\":" + std::string(100000, '[')), "")
            .found);
    // The same deep nesting placed as the res of an ICE page.
    EXPECT_FALSE(read_embedded_item_data(ice_page(nested(1000, "{}")), "").found);

    // 100 MB: a string that never ends, brackets that never close, data
    // larger than the limit. A small item after 100 MB of markup is still read.
    const std::string filler(100 * 1024 * 1024, 'x');
    // 100 MiB of filler in a string that never ends.
    EXPECT_FALSE(read_embedded_item_data(context_page("{\"subject\":\"" + filler), "").found);
    std::string brackets(100 * 1024 * 1024, '{');
    // 100 MiB of '{' that never close.
    EXPECT_FALSE(read_embedded_item_data(context_page(brackets), "").found);
    brackets.clear();
    // Well-formed data, but with a 100 MiB string inside it.
    EXPECT_FALSE(
        read_embedded_item_data(context_page("{" + item + ",\"x\":\"" + filler + "\"}"), "").found);
    // Here the filler is markup before the script, and a small item after it must still be found.
    EXPECT_TRUE(
        read_embedded_item_data("<p>" + filler + "</p>" + context_page("{" + item + "}"), "")
            .found);
    // The whole test, with its four 100 MiB pages, must end within 60 seconds.
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
    EXPECT_LT(seconds.count(), 60.0);
}

// Pages built to make the search for the context object long: each read
// must still end (a search that restarts for every marker or assignment
// would outlast the test's time-out) with its plain outcome.
TEST(EmbeddedItemData, HostileIceScriptsGiveTheirPlainOutcome) {
    // Each built page is about 20 MiB.
    const size_t size = 20 * 1024 * 1024;
    const std::string item =
        "{\"appData\":null,\"loaderData\":{\"home\":{\"data\":{\"res\":{"
        "\"item\":{\"title\":\"t\"}}}}}}";
    // One marker followed by "var a = {" repeated, so no object ever closes.
    std::string unclosed = "<script>window.__ICE_APP_CONTEXT__;";
    while (unclosed.size() < size) unclosed += "var a = {";
    // Each chunk repeats the marker, closes the script and assigns an empty object.
    std::string markers;
    while (markers.size() < size) markers += "__ICE_APP_CONTEXT__</script>var b = {}";
    // One marker followed by many empty objects, each assigned in turn.
    std::string empty_objects = "<script>window.__ICE_APP_CONTEXT__;";
    while (empty_objects.size() < size) empty_objects += "var a = {};";
    EXPECT_FALSE(read_embedded_item_data(unclosed, "").found);
    EXPECT_FALSE(read_embedded_item_data(markers, "").found);
    EXPECT_FALSE(read_embedded_item_data(empty_objects, "").found);
    // Past the assignments a real page makes, the search gives up.
    EXPECT_FALSE(
        read_embedded_item_data(empty_objects.substr(0, 4096) + "var b = " + item, "").found);
    // A single empty assignment before the item is found. The 4096-byte prefix above holds 369 of
    // them (35 bytes of head plus 369 × 11).
    EXPECT_TRUE(
        read_embedded_item_data(
            "<script>window.__ICE_APP_CONTEXT__;var a = {};var b = " + item + ";</script>", "")
            .found);
}

// cut_script_object starts at the given offset, 0 here, and returns the literal up to its matching
// bracket, or nothing.
TEST(ScriptObject, CutsTheLiteralAtItsMatchingBracket) {
    struct CutCase {
        std::string text;
        const char* literal;  // nullptr: nothing is cut
    };
    const CutCase cases[] = {
        {"{\"a\":1});", "{\"a\":1}"},
        {"[1,[2],{\"b\":[]}] tail", "[1,[2],{\"b\":[]}]"},
        {"{\"a\":\"}]\"}}", "{\"a\":\"}]\"}"},        // brackets in a string
        {"{\"a\":\"\\\"}\"}x", "{\"a\":\"\\\"}\"}"},  // an escaped quote
        {"{\"a\":\"\\\\\"}x", "{\"a\":\"\\\\\"}"},    // an escaped backslash
        {"{\"a\":{\"b\":1}", nullptr},                // cut off
        {"{\"a\":\"}", nullptr},                      // cut off in a string
        {"[{\"a\":1]}", nullptr},                     // brackets that do not pair
        {"x{}", nullptr},                             // not at a bracket
        {"", nullptr},
    };
    // A null literal means no cut may come back. Otherwise the cut must be exactly that text.
    for (const CutCase& c : cases) {
        const auto cut = cut_script_object(c.text, 0);
        if (c.literal) {
            ASSERT_TRUE(cut) << c.text;
            EXPECT_EQ(*cut, c.literal);
        } else {
            EXPECT_FALSE(cut) << c.text;
        }
    }
    // GBK characters whose second byte is a bracket or a backslash stay whole:
    // 燈籠 ends in 0x5C, 藍 in '{', 聖 in '}', 蔥 in '[', 薦 in ']'.
    for (const char* word : {"燈籠", "藍", "聖", "蔥", "薦"}) {
        // The literal ends in "]}", so it closes correctly only if each GBK character inside the
        // string is stepped over as a pair of bytes.
        const std::string literal = "{\"a\":\"" + gbk(word) + "\",\"b\":[" + "]}";
        const std::string text = literal + "});";
        const auto cut = cut_script_object(text, 0);
        ASSERT_TRUE(cut) << word;
        EXPECT_EQ(*cut, literal) << word;
    }
    // Uses the same nested helper: kMaxScriptObjectNesting levels are cut, and one more level is
    // refused.
    EXPECT_TRUE(cut_script_object(nested(kMaxScriptObjectNesting, "1"), 0));
    EXPECT_FALSE(cut_script_object(nested(kMaxScriptObjectNesting + 1, "1"), 0));
}

TEST(ScriptObject, QuotesBareNumberKeysOnly) {
    struct QuoteCase {
        const char* literal;
        const char* json;
    };
    // Only keys made of digits and outside strings gain quotes; spaces and line breaks stay as
    // they are. Numbers in arrays, quoted keys, text in strings, letter keys and an unclosed
    // object all come back unchanged.
    const QuoteCase cases[] = {
        {"{5931007583129:0.6000,5931007583130:0.8}",
         "{\"5931007583129\":0.6000,\"5931007583130\":0.8}"},
        {"{ 12 : 1 ,\n34:2}", "{ \"12\" : 1 ,\n\"34\":2}"},
        {"{\"a\":[1,2,{3:4}]}", "{\"a\":[1,2,{\"3\":4}]}"},
        {"[1, 2 ,3]", "[1, 2 ,3]"},
        {"{\"a\":\"{5:6}\",\"b\":\"\\\",7:\"}", "{\"a\":\"{5:6}\",\"b\":\"\\\",7:\"}"},
        {"{\"5\":1}", "{\"5\":1}"},
        {"{a:1}", "{a:1}"},  // other bare keys are no part of these forms
        {"{12", "{12"},
    };
    for (const QuoteCase& c : cases)
        EXPECT_EQ(quote_bare_number_keys(c.literal), c.json) << c.literal;
}

}  // namespace
}  // namespace qinghe
