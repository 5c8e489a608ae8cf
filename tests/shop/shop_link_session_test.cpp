/*
 * Drives a shop-link session end to end against a local fake shop server, with the window's
 * controls replaced by a recorder. Each fixture test starts the server and routes the shop hosts
 * to it with set_connect_to, then calls collect. collect types an address, starts the collector
 * and drains its queued control updates until it is idle. The checks cover what reached the link
 * box, the count label, the progress and fetch-button sequences, the messages, and the exact
 * requests the server saw. The standalone tests repeat the server setup themselves and clear the
 * routing at their end so later tests are unaffected.
 */
#include "shop/shop_link_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/web.h"
#include "shop/fake_shops.h"
#include "shop/shop_texts.h"
#include "support/file_bytes.h"
#include "support/native_names.h"

namespace qinghe {
namespace {

using namespace std::chrono_literals;
using test_support::FakeShop;
using test_support::FakeShopServer;
using test_support::shop;

// Records what the session does to the window's controls.
class RecordingControls : public ShopControls {
public:
    // touch() runs first through the comma operator, so every control call, reads of the address
    // included, adds one to calls before it records its value.
    Text shop_address_text() override { return touch(), address; }
    void set_shop_address_text(const Text& text) override { touch(), address = text; }
    // The fetch-button and progress calls keep every value in order, so a test can assert the
    // whole sequence. progress_visible keeps only the last value set.
    void set_fetch_enabled(bool enabled) override { touch(), fetch_enabled.push_back(enabled); }
    void set_progress_visible(bool visible) override { touch(), progress_visible = visible; }
    void set_progress(int position) override { touch(), progress.push_back(position); }
    void set_link_count_text(const Text& text) override { touch(), count_text = text; }
    // The box grows by each appended block and is emptied only by clear_shop_link_box, mirroring a
    // text box's contents.
    void append_shop_links(const Text& lines) override { touch(), box += lines; }
    void clear_shop_link_box() override { touch(), box.clear(); }
    void show_message(const Text& text) override { touch(), messages.push_back(text); }

    Text address;
    std::vector<bool> fetch_enabled;
    bool progress_visible = false;
    std::vector<int> progress;
    Text count_text;
    Text box;
    std::vector<Text> messages;
    // Atomic because the close test reads it from the test thread to prove no call came after the
    // session was destroyed.
    std::atomic<int> calls{0};

private:
    void touch() { ++calls; }
};

// The label shown for n links: kCountBefore, the decimal digits, then kCountAfter. count_label(5)
// is the label after five links.
Text count_label(int n) {
    return shop_texts::kCountBefore + std::to_string(n) + shop_texts::kCountAfter;
}

class ShopSessionTest : public ::testing::Test {
protected:
    // alpha has three list pages of 2, 1 and 2 items. nocount and broken lack the page-count
    // marker. empty announces a count of "1/0". The routed hosts also include shops that single
    // tests add later, so those need no new routing.
    void SetUp() override {
        server.add(
            shop(ShopKind::Tmall, "alpha.tmall.com", {{"101", "102"}, {"103"}, {"104", "105"}}));
        FakeShop taobao = shop(ShopKind::Taobao, "shop7.taobao.com", {{"201", "202"}, {"203"}});
        taobao.on_comment = true;
        server.add(taobao);
        server.add(shop(ShopKind::Ali1688, "beta.1688.com", {{"301"}, {"302", "303"}}));
        FakeShop nocount = shop(ShopKind::Ali1688, "nocount.1688.com", {{"401", "402"}});
        nocount.count_marker = false;
        server.add(nocount);
        FakeShop broken = shop(ShopKind::Tmall, "broken.tmall.com", {{"501"}});
        broken.count_marker = false;
        server.add(broken);
        FakeShop empty = shop(ShopKind::Tmall, "empty.tmall.com", {{"601"}});
        empty.count_text = "1/0";
        server.add(empty);
        ASSERT_TRUE(server.start());
        set_connect_to(server.routes(
            {"alpha.tmall.com", "shop7.taobao.com", "beta.1688.com", "nocount.1688.com",
             "broken.tmall.com", "empty.tmall.com", "dup.tmall.com", "ids.1688.com",
             "big.tmall.com", "qinghe-pj.taobao.com", "blocked.taobao.com", "blocked.1688.com"}));
    }
    // Routing is reset so no later test reaches this fixture's server.
    void TearDown() override { set_connect_to({}); }

    // Types the address, presses the fetch button and waits for the end.
    void collect(const Text& address) {
        // The typed address is read by the session through shop_address_text, so it must be set
        // before the fetch starts.
        controls.address = address;
        session.collect_shop_links();
        // Pumps the queued updates for up to 20 seconds; the collector thread must have finished
        // by then.
        ASSERT_TRUE(session.drain_until_idle(20s));
        EXPECT_FALSE(session.collector_running());
    }

    // Keeps the requests that start with host followed by "/" and strips the host. For example,
    // "alpha.tmall.com/search.htm?search=y" becomes "/search.htm?search=y". The slash keeps a
    // longer host with the same start out.
    std::vector<std::string> requests_of(const std::string& host) {
        std::vector<std::string> result;
        for (const std::string& r : server.requests()) {
            if (r.rfind(host + "/", 0) == 0) result.push_back(r.substr(host.size()));
        }
        return result;
    }

    FakeShopServer server;
    RecordingControls controls;
    // Declared after controls, so the controls exist before the session is built and outlive it on
    // teardown.
    ShopLinkSession session{controls};
};

TEST_F(ShopSessionTest, TmallShopOfThreePages) {
    collect("alpha.tmall.com/shop/view_shop.htm?x=1");
    // The typed path and query are dropped, and the address box gets back only the shop's http
    // origin.
    EXPECT_EQ(controls.address, "http://alpha.tmall.com");
    EXPECT_EQ(controls.box,
              "http://detail.tmall.com/item.htm?id=101\r\n"
              "http://detail.tmall.com/item.htm?id=102\r\n"
              "http://detail.tmall.com/item.htm?id=103\r\n"
              "http://detail.tmall.com/item.htm?id=104\r\n"
              "http://detail.tmall.com/item.htm?id=105\r\n");
    EXPECT_EQ(controls.count_text, count_label(5));
    EXPECT_EQ(session.link_count(), 5);
    // Progress 5 on start and 10 after the first search page. Each of the three list pages then
    // adds (100 - 10) / 3 = 30, giving 40, 70 and 100, and a final 100 ends the run.
    EXPECT_EQ(controls.progress, (std::vector<int>{5, 10, 40, 70, 100, 100}));
    EXPECT_FALSE(controls.progress_visible);
    EXPECT_EQ(controls.fetch_enabled, (std::vector<bool>{false, true}));
    EXPECT_TRUE(controls.messages.empty());
    // The first search page, where the page count is read, is fetched without pageNo, and each
    // list page after it with pageNo 1 to 3.
    EXPECT_EQ(requests_of("alpha.tmall.com"),
              (std::vector<std::string>{"/search.htm?search=y", "/search.htm?search=y&pageNo=1",
                                        "/search.htm?search=y&pageNo=2",
                                        "/search.htm?search=y&pageNo=3"}));
    Text accepted;
    // Accepting hands over exactly the box's text.
    ASSERT_TRUE(session.accept_shop_links(accepted));
    EXPECT_EQ(accepted, controls.box);
}

// The fake shop has on_comment set, yet the box still lists bare item addresses.
TEST_F(ShopSessionTest, TaobaoLinksLoseTheirCommentSuffix) {
    collect("http://shop7.taobao.com");
    EXPECT_EQ(controls.box,
              "http://item.taobao.com/item.htm?id=201\r\n"
              "http://item.taobao.com/item.htm?id=202\r\n"
              "http://item.taobao.com/item.htm?id=203\r\n");
    // Two list pages: 10 + 90 / 2 = 55, then 100.
    EXPECT_EQ(controls.progress, (std::vector<int>{5, 10, 55, 100, 100}));
    EXPECT_FALSE(controls.progress_visible);
}

TEST_F(ShopSessionTest, Shop1688WithAndWithoutPageCount) {
    collect("beta.1688.com");
    EXPECT_EQ(controls.box,
              "http://detail.1688.com/offer/301.html\r\n"
              "http://detail.1688.com/offer/302.html\r\n"
              "http://detail.1688.com/offer/303.html\r\n");
    EXPECT_EQ(controls.progress, (std::vector<int>{5, 10, 55, 100, 100}));
    // The progress bar stays shown after a 1688 run, unlike the Tmall and Taobao runs above.
    EXPECT_TRUE(controls.progress_visible);  // a 1688 collection leaves it shown

    controls.progress.clear();
    collect("nocount.1688.com");
    // Without "page-count\">" the shop is one page, fetched again with pageNum=1.
    EXPECT_EQ(requests_of("nocount.1688.com"),
              (std::vector<std::string>{"/page/offerlist.htm", "/page/offerlist.htm?pageNum=1"}));
    // A shop without a page count goes straight from 5 to 95 after its one list page, then to 100.
    EXPECT_EQ(controls.progress, (std::vector<int>{5, 95, 100}));
    // The count runs across collections in one session: beta's 3 plus nocount's 2 gives 5.
    EXPECT_EQ(controls.count_text, count_label(5));
    EXPECT_TRUE(controls.messages.empty());
}

// A Tmall page without the count marker ends the run at the first request: the timeout message,
// progress left at 5 and still shown, and the button given back.
TEST_F(ShopSessionTest, MissingPageCountIsReportedAsTimeout) {
    collect("http://broken.tmall.com/");
    EXPECT_EQ(controls.messages, (std::vector<Text>{shop_texts::kNetworkTimeout}));
    EXPECT_TRUE(controls.box.empty());
    EXPECT_TRUE(controls.count_text.empty());
    EXPECT_EQ(controls.progress, (std::vector<int>{5}));
    EXPECT_TRUE(controls.progress_visible);
    EXPECT_EQ(controls.fetch_enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(requests_of("broken.tmall.com"), (std::vector<std::string>{"/search.htm?search=y"}));
}

// Reads a saved page from the fixtures' "real" directory as raw bytes, to be served unchanged.
std::string real_page(const std::string& name) {
    return test_support::file_bytes(std::filesystem::path(QINGHE_FIXTURES_DIR) / "real" / name);
}

// These pages are served as saved. Their scheme-relative and https item links all come out as
// plain http item addresses, six in all.
TEST_F(ShopSessionTest, TaobaoSearchPagesWithSchemeRelativeAndHttpsLinks) {
    FakeShop pj = shop(ShopKind::Taobao, "qinghe-pj.taobao.com", {});
    pj.raw_pages = {real_page("taobao_shop_search_page1.html"),
                    real_page("taobao_shop_search_page2.html")};
    server.add(pj);
    collect("qinghe-pj.taobao.com");
    EXPECT_EQ(controls.box,
              "http://item.taobao.com/item.htm?id=554113831403\r\n"
              "http://item.taobao.com/item.htm?id=554113831404\r\n"
              "http://item.taobao.com/item.htm?id=560000000001\r\n"
              "http://item.taobao.com/item.htm?id=561111111112\r\n"
              "http://item.taobao.com/item.htm?id=570000000001\r\n"
              "http://item.taobao.com/item.htm?id=570000000002\r\n");
    EXPECT_EQ(controls.count_text, count_label(6));
    EXPECT_TRUE(controls.messages.empty());
}

// Both a Taobao and a 1688 shop serve the anti-spider answer as their first page. The shared
// controls are reset on each pass so only that pass's calls are checked.
TEST_F(ShopSessionTest, ABlockedFirstPageIsReportedAsBlocked) {
    for (auto [kind, host] : {std::pair{ShopKind::Taobao, "blocked.taobao.com"},
                              std::pair{ShopKind::Ali1688, "blocked.1688.com"}}) {
        SCOPED_TRACE(host);
        FakeShop blocked = shop(kind, host, {});
        blocked.raw_pages = {real_page("blocked_taobao_antispider.json")};
        server.add(blocked);
        controls.messages.clear();
        controls.fetch_enabled.clear();
        collect(host);
        EXPECT_EQ(controls.messages, (std::vector<Text>{shop_texts::kBlockedBySite}));
        EXPECT_TRUE(controls.box.empty());
        EXPECT_EQ(controls.fetch_enabled, (std::vector<bool>{false, true}));
        // Nothing is fetched after the blocked first page.
        EXPECT_EQ(requests_of(host).size(), 1u);
    }
}

// A count of "1/0" means no list pages: only the first search page is fetched, and progress jumps
// from 10 to 100.
TEST_F(ShopSessionTest, PageCountOfZeroFetchesNoListPage) {
    collect("empty.tmall.com");
    EXPECT_EQ(requests_of("empty.tmall.com"), (std::vector<std::string>{"/search.htm?search=y"}));
    EXPECT_EQ(controls.progress, (std::vector<int>{5, 10, 100}));
    EXPECT_TRUE(controls.box.empty());
    EXPECT_TRUE(controls.messages.empty());
}

TEST_F(ShopSessionTest, InputMessages) {
    struct Case {
        Text typed;
        Text message;
        Text box_after;
    };
    const Case cases[] = {
        {"", shop_texts::kEmptyAddress, ""},
        {"example.org/shop?q=1", Text(shop_texts::kWrongAddress) + shop_texts::kInputExample,
         "http://example.org/shop?q=1"},
        {"http://example.org", Text(shop_texts::kWrongAddress) + shop_texts::kInputExample,
         "http://example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        controls.messages.clear();
        controls.fetch_enabled.clear();
        collect(c.typed);
        EXPECT_EQ(controls.messages, (std::vector<Text>{c.message}));
        EXPECT_EQ(controls.address, c.box_after);
        EXPECT_EQ(controls.fetch_enabled, (std::vector<bool>{false, true}));
        EXPECT_TRUE(controls.progress.empty());
    }
    // Not one request reaches the server for any of these inputs.
    EXPECT_TRUE(server.requests().empty());
    // The example names one shop address of each marketplace.
    Text example = shop_texts::kInputExample;
    for (const char* domain : {".tmall.com", ".taobao.com", ".1688.com"}) {
        EXPECT_NE(example.find(domain), Text::npos) << domain;
    }
}

// Ids are compared whole: 123, 12 and 4 are not taken as already listed inside 41234, nor 1688
// inside the host name. Repeats are dropped, and each id keeps the place where it was first met.
TEST_F(ShopSessionTest, EveryDistinctItemListedOnce) {
    // 41234 before 123, ids inside the 1688 host name, and items met twice.
    server.add(
        shop(ShopKind::Tmall, "dup.tmall.com", {{"41234", "123", "41234"}, {"123", "12", "4"}}));
    server.add(shop(ShopKind::Ali1688, "ids.1688.com", {{"1688", "68", "8"}, {"1688", "16"}}));
    collect("dup.tmall.com");
    collect("ids.1688.com");
    EXPECT_EQ(controls.box,
              "http://detail.tmall.com/item.htm?id=41234\r\n"
              "http://detail.tmall.com/item.htm?id=123\r\n"
              "http://detail.tmall.com/item.htm?id=12\r\n"
              "http://detail.tmall.com/item.htm?id=4\r\n"
              "http://detail.1688.com/offer/1688.html\r\n"
              "http://detail.1688.com/offer/68.html\r\n"
              "http://detail.1688.com/offer/8.html\r\n"
              "http://detail.1688.com/offer/16.html\r\n");
    // 4 distinct Tmall items plus 4 distinct 1688 items.
    EXPECT_EQ(controls.count_text, count_label(8));
}

TEST_F(ShopSessionTest, ShopsCollectedInARowShareListAndCount) {
    collect("alpha.tmall.com");
    collect("shop7.taobao.com");
    // alpha's 5 items plus shop7's 3.
    EXPECT_EQ(controls.count_text, count_label(8));
    // 41 is the length of the first Tmall line with its CR LF, and 40 that of the last Taobao
    // line.
    EXPECT_EQ(controls.box.substr(0, 41), "http://detail.tmall.com/item.htm?id=101\r\n");
    EXPECT_EQ(controls.box.substr(controls.box.size() - 40),
              "http://item.taobao.com/item.htm?id=203\r\n");

    // Collecting the same shop again adds nothing.
    collect("alpha.tmall.com");
    EXPECT_EQ(session.link_count(), 8);

    // qinghe::test_support::u8path("清空") empties both boxes; the count goes on, and the shop's items
    // can be listed again.
    session.clear_shop_links();
    EXPECT_TRUE(controls.address.empty());
    EXPECT_TRUE(controls.box.empty());
    Text accepted = "unchanged";
    EXPECT_FALSE(session.accept_shop_links(accepted));
    EXPECT_EQ(controls.messages, (std::vector<Text>{shop_texts::kNoLinksYet}));
    collect("beta.1688.com");
    // The count is not reset by clearing: 8 + beta's 3 = 11. Accepting, however, yields only the
    // links collected after the clear.
    EXPECT_EQ(controls.count_text, count_label(11));
    ASSERT_TRUE(session.accept_shop_links(accepted));
    EXPECT_EQ(accepted,
              "http://detail.1688.com/offer/301.html\r\n"
              "http://detail.1688.com/offer/302.html\r\n"
              "http://detail.1688.com/offer/303.html\r\n");
}

TEST_F(ShopSessionTest, ClearWhileCollectingKeepsBoxAndListInStep) {
    // Page 3 is held back, so the collector is stopped mid-run with pages 1 and 2 already handled.
    server.hold("alpha.tmall.com/search.htm?search=y&pageNo=3");
    controls.address = "alpha.tmall.com";
    session.collect_shop_links();
    ASSERT_TRUE(server.wait_for_request("alpha.tmall.com/search.htm?search=y&pageNo=3", 10s));
    // Items of pages 1 and 2 are queued or shown; clearing drops them all.
    session.clear_shop_links();
    // A second start while the collector runs does nothing. That is why fetch_enabled ends up as
    // exactly false then true.
    session.collect_shop_links();  // ignored: a collector runs
    server.release();
    ASSERT_TRUE(session.drain_until_idle(20s));
    // Only page 3's items survive the clear, and the box and the accepted list agree.
    EXPECT_EQ(controls.box,
              "http://detail.tmall.com/item.htm?id=104\r\n"
              "http://detail.tmall.com/item.htm?id=105\r\n");
    Text accepted;
    ASSERT_TRUE(session.accept_shop_links(accepted));
    EXPECT_EQ(accepted, controls.box);
    // The count still includes the five items found, the cleared ones too.
    EXPECT_EQ(controls.count_text, count_label(5));
    EXPECT_EQ(controls.fetch_enabled, (std::vector<bool>{false, true}));
}

// Counts the box updates.
class AppendCountingControls : public RecordingControls {
public:
    // Counts each block that reaches the box, then records it as usual.
    void append_shop_links(const Text& lines) override {
        ++appends;
        RecordingControls::append_shop_links(lines);
    }
    int appends = 0;
};

// Two pages of 40 items each are found before any drain. Page 3 is held so the collector waits
// while the test drains.
TEST(ShopSessionQueue, ItemsFoundBetweenTwoDrainsReachTheBoxInOneUpdate) {
    FakeShopServer server;
    std::vector<std::string> first, second;
    for (int i = 0; i < 40; ++i) {
        first.push_back(std::to_string(1000 + i));
        second.push_back(std::to_string(2000 + i));
    }
    server.add(shop(ShopKind::Tmall, "many.tmall.com", {first, second, {"3000"}}));
    ASSERT_TRUE(server.start());
    set_connect_to(server.routes({"many.tmall.com"}));
    server.hold("many.tmall.com/search.htm?search=y&pageNo=3");
    AppendCountingControls controls;
    ShopLinkSession session(controls);
    controls.address = "many.tmall.com";
    session.collect_shop_links();
    ASSERT_TRUE(server.wait_for_request("many.tmall.com/search.htm?search=y&pageNo=3", 10s));
    // Nothing was drained yet: each page's items wait as one write, kept
    // apart by the progress write after the page.
    session.drain();
    // One box update per page, not one per item. The progress write after each page keeps the two
    // pages' blocks apart.
    EXPECT_EQ(controls.appends, 2);
    EXPECT_EQ(controls.count_text, count_label(80));
    // The run is held before page 3's progress step of 100.
    EXPECT_EQ(controls.progress, (std::vector<int>{5, 10, 40, 70}));
    server.release();
    ASSERT_TRUE(session.drain_until_idle(20s));
    // Page 3's single item arrives as the third update, bringing the count to 81.
    EXPECT_EQ(controls.appends, 3);
    EXPECT_EQ(controls.count_text, count_label(81));
    const Text last = "http://detail.tmall.com/item.htm?id=3000\r\n";
    ASSERT_GT(controls.box.size(), last.size());
    EXPECT_EQ(controls.box.substr(controls.box.size() - last.size()), last);
    set_connect_to({});
}

// The session is destroyed while page 2 is held. After that, no control may be called and no
// further page may be requested.
TEST(ShopSessionClose, ClosedWindowIsNeverTouchedAgain) {
    FakeShopServer server;
    server.add(shop(ShopKind::Tmall, "slow.tmall.com", {{"1"}, {"2"}, {"3"}}));
    ASSERT_TRUE(server.start());
    set_connect_to(server.routes({"slow.tmall.com"}));
    server.hold("slow.tmall.com/search.htm?search=y&pageNo=2");
    RecordingControls controls;
    controls.address = "slow.tmall.com";
    {
        ShopLinkSession session(controls);
        session.collect_shop_links();
        ASSERT_TRUE(server.wait_for_request("slow.tmall.com/search.htm?search=y&pageNo=2", 10s));
        // Exactly one collector thread is alive while the session exists.
        EXPECT_EQ(live_collector_threads(), 1);
    }  // the window goes away while page 2 is on its way
    // Snapshot of the control calls made up to the session's destruction.
    int calls = controls.calls;
    server.release();
    // Waits up to 1000 × 10 ms = 10 s for the collector thread to end after page 2 is released.
    for (int i = 0; i < 1000 && live_collector_threads() > 0; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(live_collector_threads(), 0);
    EXPECT_EQ(controls.calls, calls);
    for (const std::string& r : server.requests()) {
        EXPECT_EQ(r.find("pageNo=3"), std::string::npos) << "the collector went on after close";
    }
    set_connect_to({});
}

// Stopping while 1688 page 2 is held: only page 1's item reaches the box, and the button is
// enabled again once the run drains.
TEST(ShopSessionClose, StoppedCollectorGivesTheButtonBack) {
    FakeShopServer server;
    server.add(shop(ShopKind::Ali1688, "stop.1688.com", {{"1"}, {"2"}, {"3"}}));
    ASSERT_TRUE(server.start());
    set_connect_to(server.routes({"stop.1688.com"}));
    server.hold("stop.1688.com/page/offerlist.htm?pageNum=2");
    RecordingControls controls;
    ShopLinkSession session(controls);
    controls.address = "stop.1688.com";
    session.collect_shop_links();
    ASSERT_TRUE(server.wait_for_request("stop.1688.com/page/offerlist.htm?pageNum=2", 10s));
    session.stop_collector();
    server.release();
    ASSERT_TRUE(session.drain_until_idle(20s));
    EXPECT_FALSE(session.collector_running());
    EXPECT_EQ(controls.fetch_enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(controls.box, "http://detail.1688.com/offer/1.html\r\n");
    set_connect_to({});
}

}  // namespace
}  // namespace qinghe
