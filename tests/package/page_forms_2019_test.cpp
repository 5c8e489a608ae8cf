// Script values however a page spaces them, the sale-combination map read
// as an object, and the item's own price beside promotions: the pure readers
// and the package rows of the pages in tests/fixtures/forms2019.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/page_charset.h"
#include "package/item_facts_reader.h"
#include "package/item_package_row.h"
#include "package/item_page.h"
#include "package/listing_facts_2020.h"
#include "package/listing_fields.h"
#include "package/own_price.h"
#include "package/sale_properties.h"
#include "package/script_marker.h"
#include "package/sku_map_object.h"
#include "support/file_bytes.h"
#include "support/gbk_literal.h"
#include "support/package_row_columns.h"

namespace qinghe {
namespace {

using test_support::gbk;

TEST(ScriptMarker, SpacesAndLineBreaksAroundPunctuation) {
    const std::string start = "location.protocol==='http:' ? '";
    struct Case {
        std::string text;
        std::string value;  // what follows the marker up to the next quote; "-" no match
    };
    const Case cases[] = {
        {"descUrl : location.protocol==='http:' ? '//a/x' : '//b/x'", "//a/x"},
        {"descUrl: location.protocol === 'http:' ? '//a/x' : '//b/x',", "//a/x"},
        {"descUrl:location.protocol\t===\t'http:'\r\n    ?\n'//a/x'", "//a/x"},
        // The quoted part is matched as written, and so is every word.
        {"location.protocol === 'http: ' ? '//a/x'", "-"},
        {"location.protocol == 'http:' ? '//a/x'", "-"},
        {"location . protocol === 'http:' ? '//a/x'", "-"},
        // A first try that fails does not hide a later match.
        {"location.protocol === 'https:' ? 'no'; location.protocol === 'http:' ? '//a/y'", "//a/y"},
    };
    for (const Case& c : cases) {
        const Text value = script_value_after(c.text, start, "'");
        EXPECT_EQ(contains_script_marker(c.text, start) ? value : Text("-"), c.value) << c.text;
    }
    // A key with its colon: "itemId : '" matches however the colon is spaced.
    EXPECT_EQ(script_value_after("itemId          : '5901'", "itemId : '", "'"), "5901");
    EXPECT_EQ(script_value_after("itemId:\n  '5902'", "itemId : '", "'"), "5902");
    EXPECT_EQ(script_value_after("{\"categoryId\" :\n \"50012010\"}", "\"categoryId\":\"", "\""),
              "50012010");
    // A match starts at a character: after the lead byte 0x81, "i" is the
    // second byte of a double-byte character.
    EXPECT_FALSE(
        contains_script_marker("\x81"
                               "itemId:'1'",
                               "itemId : '"));
    EXPECT_TRUE(contains_script_marker(gbk("陪") + "itemId:'1'", "itemId : '"));
}

TEST(SkuMapObject, ReadsTheMapHoweverWritten) {
    struct Case {
        std::string page;
        std::string entries;  // "key=price/stock|…"; "-" when the map cannot be read
    };
    const Case cases[] = {
        {"skuMap:{\";1:10;\":{\"price\":\"29.00\",\"stock\":5},\";1:11;\":{\"price\":\"31.00\","
         "\"stock\":\"0\"}}",
         "1:10=29.00/5|1:11=31.00/0|"},
        {"skuMap: {\n  \";20509:28314;1627207:28341;\": {\n    \"price\": \"88.00\",\n"
         "    \"stock\": \"5\",\n    \"skuId\": \"3100000000001\",\n    \"oversold\": false\n"
         "  }\n}",
         "20509:28314;1627207:28341=88.00/5|"},
        // Keys bare or in single quotes, a trailing comma, "skuMap = {", "\"skuMap\":{".
        {"skuMap = {';1:10;': {price: '9.90', stock: 7,},}", "1:10=9.90/7|"},
        {"{\"skuMap\" :\r\n{\";2:20;\":{\"price\":\"1\"}}}", "2:20=1/|"},
        // Entries that are not objects or name no price are left out.
        {"skuMap:{\";1:1;\":3,\";1:2;\":{\"stock\":2},\";1:3;\":{\"price\":\"5\",\"stock\":1}}",
         "1:3=5/1|"},
        // A word that only starts like the map's name, then the map.
        {"skuMapping:{\"a\":1}; skuMap:{\";1:1;\":{\"price\":\"2\"}}", "1:1=2/|"},
        {"skuMap:{\";1:1;\":{\"price\":\"2\"}", "-"},    // cut off
        {"skuMap:{\";1:1;\":{\"price\":\"2\"};}", "-"},  // not an object literal
        {"no map", "-"},
    };
    for (const Case& c : cases) {
        const auto entries = read_sku_map_object(c.page);
        std::string got = entries ? "" : "-";
        if (entries) {
            for (const SkuMapEntry& e : *entries)
                got += e.key + "=" + e.price + "/" + e.stock + "|";
        }
        EXPECT_EQ(got, c.entries) << c.page;
    }
    const auto names = read_property_memo_map(gbk(
        "propertyMemoMap: {\n  \"20509:28315\": \"大号（加厚）\",\n  '1627207:28341': '复古棕'\n}"));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], std::make_pair(Text("20509:28315"), gbk("大号（加厚）")));
    EXPECT_EQ(names[1], std::make_pair(Text("1627207:28341"), gbk("复古棕")));
    EXPECT_TRUE(read_property_memo_map("propertyMemoMap: {}").empty());
}

TEST(SaleCombinations, AMapOverLinesComesOutBareAndOnOneLine) {
    const std::string formatted =
        "skuMap: {\n \";20509:28314;1627207:28341;\": {\n \"price\": \"88.00\",\n \"stock\": "
        "\"5\",\n \"skuId\": \"3100000000001\",\n \"oversold\": false\n },\n"
        " \";20509:28315;1627207:28341;\": {\n \"price\": \"96.00\",\n \"stock\": 12\n }\n }";
    EXPECT_EQ(sale_combinations_text(formatted),
              "96.00:12::20509:28315;1627207:28341;88.00:5::20509:28314;1627207:28341;");
    // The same map with CR LF line ends, and compact with more members than
    // price and stock: the cut reading would take the next members along.
    EXPECT_EQ(sale_combinations_text(replace_text(formatted, "\n", "\r\n")),
              "96.00:12::20509:28315;1627207:28341;88.00:5::20509:28314;1627207:28341;");
    EXPECT_EQ(sale_combinations_text("skuMap:{\";1:10;\":{\"price\":\"29.00\",\"stock\":\"5\","
                                     "\"skuId\":\"41\",\"oversold\":false}}"),
              "29.00:5::1:10;");
    // A map that is no object either: what was cut stays on one line.
    EXPECT_EQ(sale_combinations_text("skuMap:{\";1:10;\":{\"price\":\"2\",\"stock\":\n3}"),
              "2:3::1:10;");
    // A compact map of price and stock alone keeps its long-standing text,
    // the page's quotes around the stock included.
    EXPECT_EQ(sale_combinations_text("skuMap:{\";1:10;\":{\"price\":\"29.00\",\"stock\":\"5\"}}"),
              "29.00:\"5\"::1:10;");
}

TEST(SaleValues, AValueWithoutANameTakesTheMemoName) {
    const std::string page = gbk(
        "<li data-value=\"20509:28314\"><span>小号</span></li>"
        "<li data-value=\"20509:28315\"><a></a></li>"
        "<script>propertyMemoMap: {\"20509:28315\": \"大号\", \"20509:28314\": \"别名\"}</script>");
    const SaleValues sale = find_sale_values(page);
    ASSERT_EQ(sale.values.size(), 2u);
    EXPECT_EQ(sale.values[0].name, gbk("小号"));  // the list's own name stays
    EXPECT_EQ(sale.values[1].name, gbk("大号"));
}

TEST(OwnPrice, TheLabelledRowBesideAPromotion) {
    struct Case {
        std::string page;
        bool promotion;
        std::string own;  // "-": none
    };
    const Case cases[] = {
        {"<dl class=\"tm-promo-panel\" id=\"J_PromoPrice\"><dt class=\"tb-metatit\">促销价</dt>"
         "<dd><span class=\"tm-price\">&yen;459.00</span></dd></dl>"
         "<dl class=\"tm-price-panel\" id=\"J_StrPriceModBox\"><dt class=\"tb-metatit\">价格</dt>"
         "<dd><em class=\"tm-yen\">&yen;</em> <span class=\"tm-price\">599.00 - 699.00</span>"
         "</dd></dl>",
         true, "599.00-699.00"},
        {"<li id=\"J_StrPriceModBox\" data-spm=\"1000983\"><span>价格</span>"
         "<em class=\"tb-rmb-num\">120.00</em></li><li id=\"J_PromoPrice\"><span>淘宝价</span>"
         "<em class=\"tb-rmb-num\">99.00</em></li>",
         true, "120.00"},
        {"<dt class=\"tb-metatit\">价格</dt><dd>&#165;35.5</dd><dt>券后价</dt><dd>30</dd>", true,
         "35.5"},
        // No own-price row, or one that holds no price.
        {"<span>促销价</span><em>19.00</em>", true, "-"},
        {"<dl id=\"J_StrPriceModBox\"><dt>价格</dt><dd>请选择</dd></dl>", false, "-"},
    };
    for (const Case& c : cases) {
        const Text page = gbk(c.page);
        EXPECT_EQ(names_promotion(page), c.promotion) << c.page;
        const std::optional<Text> own = own_price_row(page);
        EXPECT_EQ(own ? *own : Text("-"), c.own) << c.page;
    }
}

TEST(OfferHeadingTitle, TheHeadingNotTheSearchEngineTitle) {
    EXPECT_EQ(
        offer_heading_title(gbk("<title>杯子 保温杯 - 阿里巴巴</title><h1 class=\"d-title\">\n"
                                "  304不锈钢/保温杯\n</h1>")),
        gbk("304不锈钢 保温杯"));
    EXPECT_EQ(offer_heading_title(gbk("<title>杯子 - 阿里巴巴</title><h1>保温杯</h1>")), "");
}

using test_support::package_row_columns;

// The row the export builds of a fixture page served at address; a page
// that names a sib answer gets "sendCity":"广东广州".
Text fixture_row(const std::string& fixture, const std::string& address, ItemFacts& facts) {
    const Text source = page_to_gbk(test_support::file_bytes(
        std::filesystem::path(QINGHE_FIXTURES_DIR) / "forms2019" / fixture));
    facts = read_item_facts(source, address);
    const Text page = replace_text(source, ")", "\"");
    PackageRowInput input;
    input.page = page;
    input.address = address;
    input.facts = &facts;
    input.location = location_text(page, detect_marketplace(page, listing_address(address, &facts)),
                                   ScriptFetcher{});
    if (!input.location && !sib_location_address(page, address).empty())
        input.fetched_location = gbk("广东广州");
    input.item_id = "1";
    return build_package_row(input);
}

TEST(PackageRowOf2019Pages, TitlePriceAndCombinations) {
    struct Case {
        std::string fixture;
        std::string address;
        // Columns 1, 2, 5, 6, 8, 31, 35.
        std::vector<std::string> listing;
    };
    const Case cases[] = {
        {"taobao_formatted_gbk.html",
         "http://item.taobao.com/item.htm?id=590001001001",
         {"青禾手工头层牛皮短款钱包", "50012010", "广东", "广州", "88.00",
          "96.00:12::20509:28315;1627207:28341;88.00:5::20509:28314;1627207:28341;",
          "20509:28315:大号（加厚）;20509:28314:小号;1627207:28341:复古棕;"}},
        // The 价格 row, not the 促销价 row before it.
        {"tmall_promotion_gbk.html",
         "https://detail.tmall.com/item.htm?id=600002002009",
         {"青禾羊毛双面呢大衣女中长款", "50008901", "浙江", "杭州", "599.00", "", ""}},
        // The price every SKU carries, not the struck-through reference price;
        // the heading's title.
        {"ali1688_one_sku_price_gbk.html",
         "https://detail.1688.com/offer/620004004001.html",
         {"304不锈钢保温杯 学生便携水杯", "0", "浙江", "金华", "19.80", "", ""}},
    };
    for (const Case& c : cases) {
        ItemFacts facts;
        const Text row = fixture_row(c.fixture, c.address, facts);
        EXPECT_EQ(row.find_first_of("\r\n"), Text::npos) << c.fixture;
        const std::vector<std::string> col = package_row_columns(row);
        ASSERT_GT(col.size(), 35u) << c.fixture;
        EXPECT_EQ(
            std::vector<std::string>({col[1], col[2], col[5], col[6], col[8], col[31], col[35]}),
            c.listing)
            << c.fixture;
    }
    // The formatted page's description address, on an http page and on disk.
    ItemFacts facts;
    fixture_row("taobao_formatted_gbk.html", "http://item.taobao.com/item.htm?id=590001001001",
                facts);
    EXPECT_EQ(facts.description_address,
              "http://dscnew.taobao.com/i3/590/001/590001001001/TB1fmtdesc.desc");
    EXPECT_EQ(facts.item_id, "590001001001");
    fixture_row("taobao_formatted_gbk.html", "/home/u/wallet.html", facts);
    EXPECT_EQ(facts.description_address,
              "https://descnew.taobao.com/i3/590/001/590001001001/TB1fmtdesc.desc");
}

TEST(PackageRowOf2019Pages, APageThatNamesNoPriceGivesZero) {
    for (const char* address :
         {"https://item.taobao.com/item.htm?id=1", "https://detail.tmall.com/item.htm?id=1",
          "https://detail.1688.com/offer/1.html"}) {
        const Text page = "<title>x</title><p>no price here</p>";
        PackageRowInput input;
        input.page = page;
        input.address = address;
        const std::vector<std::string> col = package_row_columns(build_package_row(input));
        ASSERT_GT(col.size(), 8u);
        EXPECT_EQ(col[8], "0") << address;
    }
}

}  // namespace
}  // namespace qinghe
