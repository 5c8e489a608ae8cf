// The bridge's reading of the extension's messages: the known forms are
// taken, everything else is refused with the error that names why.
#include <gtest/gtest.h>

#include <string>

#include "bridge/bridge_request.h"

namespace qinghe {
namespace {

// One refused message: a label for failure output, the raw body given to the reader, and the error
// it must return.
struct RefusedCase {
    const char* what;
    std::string body;
    RequestError error;
};

TEST(BridgeRequest, RefusesEverythingButTheKnownForms) {
    // This tail closes a page object with valid html, so in each page case only the url or the
    // added field can cause the refusal.
    const std::string page_html = R"(,"html":"<html></html>"})";
    // The cases fix which error wins when several might apply: an array or a missing type is
    // UnknownType, not MissingField; a value of the wrong type counts as MissingField; an empty
    // page or a zero character is BadPage; and 100000 nested brackets must give BadJson rather
    // than exhausting the stack.
    const RefusedCase cases[] = {
        {"not JSON", "{\"type\":\"page\",", RequestError::BadJson},
        {"empty text", "", RequestError::BadJson},
        {"invalid UTF-8", "{\"type\":\"ping\",\"x\":\"\xC3\x28\"}", RequestError::NotUtf8},
        {"overlong UTF-8", "{\"type\":\"ping\",\"x\":\"\xC0\xAF\"}", RequestError::NotUtf8},
        {"UTF-16 surrogate", "{\"type\":\"ping\",\"x\":\"\xED\xA0\x80\"}", RequestError::NotUtf8},
        {"cut-off UTF-8", "{\"type\":\"ping\"}\xE4\xB8", RequestError::NotUtf8},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'),
         RequestError::BadJson},
        {"an array", "[\"page\"]", RequestError::UnknownType},
        {"no type", "{\"url\":\"https://item.taobao.com/item.htm?id=1\"}",
         RequestError::UnknownType},
        {"unknown type", "{\"type\":\"run\",\"command\":\"rm -rf /\"}", RequestError::UnknownType},
        {"ping with a field", "{\"type\":\"ping\",\"path\":\"/etc/passwd\"}",
         RequestError::UnknownField},
        {"page with a file name",
         "{\"type\":\"page\",\"url\":\"https://item.taobao.com/item.htm?id=1\",\"file\":\"../"
         "x.html\"" +
             page_html,
         RequestError::UnknownField},
        {"page without html",
         "{\"type\":\"page\",\"url\":\"https://item.taobao.com/item.htm?id=1\"}",
         RequestError::MissingField},
        {"html not a string",
         "{\"type\":\"page\",\"url\":\"https://item.taobao.com/item.htm?id=1\",\"html\":5}",
         RequestError::MissingField},
        {"another host",
         "{\"type\":\"page\",\"url\":\"https://evil.example/item.htm?id=1\"" + page_html,
         RequestError::BadAddress},
        {"a host that ends like ours",
         "{\"type\":\"page\",\"url\":\"https://item.taobao.com.evil.example/item.htm?id=1\"" +
             page_html,
         RequestError::BadAddress},
        {"user part",
         "{\"type\":\"page\",\"url\":\"https://x@item.taobao.com/item.htm?id=1\"" + page_html,
         RequestError::BadAddress},
        {"port",
         "{\"type\":\"page\",\"url\":\"https://item.taobao.com:8080/item.htm?id=1\"" + page_html,
         RequestError::BadAddress},
        {"file address", "{\"type\":\"page\",\"url\":\"file:///etc/passwd\"" + page_html,
         RequestError::BadAddress},
        {"dot-dot path",
         "{\"type\":\"page\",\"url\":\"https://item.taobao.com/../../etc/item.htm?id=1\"" +
             page_html,
         RequestError::BadAddress},
        {"id with a path",
         "{\"type\":\"page\",\"url\":\"https://item.taobao.com/item.htm?id=../1\"" + page_html,
         RequestError::BadAddress},
        {"backslash",
         "{\"type\":\"page\",\"url\":\"https://detail.1688.com/offer/1.html?x=\\\\..\\\\a\"" +
             page_html,
         RequestError::BadAddress},
        {"two ids",
         "{\"type\":\"page\",\"url\":\"https://item.taobao.com/item.htm?id=1&id=2\"" + page_html,
         RequestError::BadAddress},
        {"1688 offer named by a path",
         "{\"type\":\"page\",\"url\":\"https://detail.1688.com/offer/a/1.html\"" + page_html,
         RequestError::BadAddress},
        {"empty page",
         "{\"type\":\"page\",\"url\":\"https://item.taobao.com/item.htm?id=1\",\"html\":\"\"}",
         RequestError::BadPage},
        {"zero character in the page",
         "{\"type\":\"page\",\"url\":\"https://item.taobao.com/item.htm?id=1\",\"html\":\"a\\u0000b\"}",
         RequestError::BadPage},
        {"list of another host",
         R"({"type":"list","url":"https://evil.example/","mode":"replace","items":["https://item.taobao.com/item.htm?id=1"]})",
         RequestError::BadAddress},
        {"list with a path in it",
         R"({"type":"list","url":"https://shop1.taobao.com/","mode":"replace","items":["/home/u/.bashrc"]})",
         RequestError::BadAddress},
        {"list with an unknown mode",
         R"({"type":"list","url":"https://shop1.taobao.com/","mode":"delete","items":["https://item.taobao.com/item.htm?id=1"]})",
         RequestError::BadList},
        {"empty list",
         R"({"type":"list","url":"https://shop1.taobao.com/","mode":"replace","items":[]})",
         RequestError::BadList},
        {"list item not a string",
         R"({"type":"list","url":"https://shop1.taobao.com/","mode":"replace","items":[1]})",
         RequestError::MissingField},
        {"list with an extra field",
         R"({"type":"list","url":"https://shop1.taobao.com/","mode":"replace","items":["https://item.taobao.com/item.htm?id=1"],"save":"/tmp"})",
         RequestError::UnknownField},
    };
    // A fresh request each time, so nothing left over from an earlier case can satisfy the
    // emptiness check.
    for (const RefusedCase& c : cases) {
        BridgeRequest request;
        EXPECT_EQ(read_bridge_request(c.body, request), c.error) << c.what;
        // Empty html and items after a refusal show that the reader hands back no partial content
        // from a message it refuses.
        EXPECT_TRUE(request.html.empty() && request.items.empty()) << c.what;
    }
}

// The id comes from the id query parameter wherever it stands among the others, or, for the offer
// form, from the file name in the path; other parameters such as spm, ns and skuId are ignored.
TEST(BridgeRequest, TakesAPageOfEachMarketplace) {
    struct Case {
        const char* url;
        ItemMarket market;
        const char* id;
    } cases[] = {
        {"https://item.taobao.com/item.htm?spm=a1z10.1-c.w4004.1&id=612345678901&ns=1",
         ItemMarket::Taobao, "612345678901"},
        {"http://detail.tmall.com/item.htm?id=5566&skuId=77", ItemMarket::Tmall, "5566"},
        {"https://detail.1688.com/offer/620011223344.html?spm=b26110380", ItemMarket::Ali1688,
         "620011223344"},
    };
    for (const Case& c : cases) {
        BridgeRequest request;
        // The html holds non-ASCII text, so the check below also shows that valid multi-byte UTF-8
        // passes through unchanged.
        const std::string body = std::string(R"({"type":"page","url":")") + c.url +
                                 R"(","html":"<html><body>宝贝</body></html>"})";
        // ASSERT ends the whole test on a refusal, since the checks below would read a request
        // that was never filled.
        ASSERT_EQ(read_bridge_request(body, request), RequestError::None) << c.url;
        EXPECT_EQ(request.kind, RequestKind::Page);
        EXPECT_EQ(request.item.market, c.market);
        EXPECT_EQ(request.item.id, c.id);
        EXPECT_EQ(request.html, "<html><body>宝贝</body></html>");
    }
}

TEST(BridgeRequest, TakesAListEachItemOnceInOrder) {
    BridgeRequest request;
    // Four addresses, where the first and third name the same item (id=3) with different queries;
    // the mode is "extend".
    const std::string body =
        R"({"type":"list","url":"https://shop123.taobao.com/search.htm?pageNo=2","mode":"extend","items":[)"
        R"("https://item.taobao.com/item.htm?id=3","https://detail.tmall.com/item.htm?id=1",)"
        R"("https://item.taobao.com/item.htm?spm=x&id=3","https://detail.1688.com/offer/2.html"]})";
    ASSERT_EQ(read_bridge_request(body, request), RequestError::None);
    EXPECT_EQ(request.kind, RequestKind::List);
    EXPECT_TRUE(request.extend);
    // Three items: the repeat of id=3 is dropped and its first place is kept, so the later
    // addresses keep their order.
    ASSERT_EQ(request.items.size(), 3u);
    // item_address yields the short form of each item, without the spm parameter that the third
    // input carried.
    EXPECT_EQ(item_address(request.items[0]), "https://item.taobao.com/item.htm?id=3");
    EXPECT_EQ(item_address(request.items[1]), "https://detail.tmall.com/item.htm?id=1");
    EXPECT_EQ(item_address(request.items[2]), "https://detail.1688.com/offer/2.html");
}

}  // namespace
}  // namespace qinghe
