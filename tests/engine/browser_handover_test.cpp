// Pages and address lists handed over by the browser: where they land in the
// address box, and which batch takes a page.
#include "engine/browser_handover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/date_time.h"
#include "demo/loopback_server.h"
#include "engine/dispatcher.h"
#include "engine_fixture.h"
#include "support/recording_window.h"
#include "support/short_retries.h"

namespace qinghe {
namespace {

using namespace engine_test;
using demo::LoopbackServer;
using test_support::RecordingWindow;

// Picture addresses stand in for saved pages: the dispatcher treats every
// line alike, and a picture is the quickest address to finish.
class Handover : public ::testing::Test {
protected:
    // The save folder goes into the temporary folder. Each picture address is answered with a
    // short body ending in its own request path, so every file's bytes differ.
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        fake.save_folder = folder.program_path();
        // \w+ limits the names to word characters, which is what page() builds.
        server.server().Get(R"(/p/(\w+)\.jpg)",
                            [](const httplib::Request& request, httplib::Response& response) {
                                response.set_content("\xFF\xD8\xFF" + request.path, "image/jpeg");
                            });
        ASSERT_TRUE(server.start());
    }
    // Runs the batch already started to its end through the recording window; true when it
    // finishes.
    bool run_batch() { return test_support::run_recording_batch(*window, fake, dispatch_next); }
    // A loopback address that the route in SetUp serves, such as /p/solo.jpg.
    Text page(const std::string& name) { return server.url("/p/" + name + ".jpg"); }
    // Lists only the .jpg names in the batch folder, in the order entries() gives them; a name of
    // four bytes or fewer cannot end in ".jpg" and is skipped.
    std::vector<std::string> batch_files(const Text& batch) {
        std::vector<std::string> names;
        for (const std::string& name : entries(native_child(folder.path(), batch)))
            if (name.size() > 4 && name.substr(name.size() - 4) == ".jpg") names.push_back(name);
        return names;
    }

    // Members are built in declaration order, so fake exists before window is made from it; window
    // must stay declared after fake.
    test_support::ShortRetryWaits short_waits;
    TempFolder folder;
    LoopbackServer server;
    RecordingWindow fake;
    std::shared_ptr<MainWindow> window = test_support::make_recording_main_window(fake);
};

TEST_F(Handover, APageStartsABatchOfItsOwnWhenNoneRuns) {
    struct Case {
        const char* what;
        Text box_before;
        Text box_after;  // "{new}" stands for the page's line
    } cases[] = {
        {"placeholder text", gbk("复制淘宝、天猫、阿里的商品连接地址粘贴到此文本框里，每行一个。"),
         "{new}\r\n"},
        {"empty box", "", "{new}\r\n"},
        {"a finished batch's addresses", "http://a.example/old.jpg\r\n",
         "http://a.example/old.jpg\r\n{new}\r\n"},
        {"a last line without its line end", "http://a.example/old.jpg",
         "http://a.example/old.jpg\r\n{new}\r\n"},
    };
    // With no batch running, the box text is kept except for the placeholder. A missing line end
    // is added, then the page line with CRLF. A fresh batch starts whose list holds the page
    // alone, read back with at(1).
    for (const Case& c : cases) {
        fake.address = c.box_before;
        const Text line = page("solo");
        take_handed_over_page(*window, line);
        Text expected = c.box_after;
        // "{new}" is five characters long, hence the 5.
        expected.replace(expected.find("{new}"), 5, line);
        EXPECT_EQ(fake.address, expected) << c.what;
        EXPECT_EQ(window->job().address_count, 1) << c.what;
        EXPECT_EQ(window->job().address_list.at(1), line) << c.what;
        const Text batch = window->job().batch_folder_name;
        ASSERT_TRUE(run_batch()) << c.what;
        EXPECT_EQ(batch_files(batch), std::vector<std::string>{"solo.jpg"}) << c.what;
    }
}

// Pages handed over one after another, each after the last batch ended,
// start a batch each; in one minute they must not share a folder, where the
// later batch's data package would replace the earlier one's rows.
TEST_F(Handover, PagesOfOneMinuteStartBatchesInFoldersOfTheirOwn) {
    // Freezing the clock makes all three batches start in one minute; set_clock({}) below restores
    // the real time.
    const DateTime minute = now();
    set_clock([minute] { return minute; });
    std::vector<Text> batches;
    for (const char* name : {"first", "second", "third"}) {
        take_handed_over_page(*window, page(name));
        batches.push_back(window->job().batch_folder_name);
        ASSERT_TRUE(run_batch()) << name;
    }
    set_clock({});
    const Text named = batch_folder_name_at(minute, 1);
    // The first batch gets the plain minute name and the later ones -2 and -3, so each package
    // stays in its own folder.
    EXPECT_EQ(batches, (std::vector<Text>{named, named + "-2", named + "-3"}));
    EXPECT_EQ(batch_files(batches[0]), std::vector<std::string>{"first.jpg"});
    EXPECT_EQ(batch_files(batches[1]), std::vector<std::string>{"second.jpg"});
    EXPECT_EQ(batch_files(batches[2]), std::vector<std::string>{"third.jpg"});
}

// While a batch runs, pages join its list in arrival order. The repeated c, which the batch has
// not reached, is not added again, so the count stays at 4 and no second batch starts.
TEST_F(Handover, PagesJoinARunningBatchAfterItsAddressesInArrivalOrder) {
    fake.address = page("a") + "\r\n" + page("b") + "\r\n";
    start_batch(*window);
    const Text batch = window->job().batch_folder_name;
    take_handed_over_page(*window, page("c"));
    take_handed_over_page(*window, page("d"));
    take_handed_over_page(*window, page("c"));  // sent again before the batch reached it
    EXPECT_EQ(fake.address,
              page("a") + "\r\n" + page("b") + "\r\n" + page("c") + "\r\n" + page("d") + "\r\n");
    EXPECT_EQ(window->job().address_count, 4);
    EXPECT_EQ(window->job().address_list.at(3), page("c"));
    EXPECT_EQ(window->job().address_list.at(4), page("d"));
    EXPECT_EQ(window->job().batch_folder_name, batch);  // no second batch
    ASSERT_TRUE(run_batch());
    EXPECT_EQ(batch_files(batch), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
    // The status shows 4/4 between kOpen and kClose, then the finished text.
    EXPECT_EQ(fake.status, kOpen + "4/4" + kClose + gbk("全部下载完毕！"));
}

// Setting current_index to 2 makes the batch appear past "a", so the repeat is added a second
// time. The index is set back to 1 so the run covers both entries.
TEST_F(Handover, APageSentAgainAfterTheBatchReachedItIsHarvestedAgain) {
    fake.address = page("a") + "\r\n";
    start_batch(*window);
    window->job().current_index = 2;  // the worker of "a" is under way
    take_handed_over_page(*window, page("a"));
    EXPECT_EQ(window->job().address_count, 2);
    EXPECT_EQ(fake.address, page("a") + "\r\n" + page("a") + "\r\n");
    window->job().current_index = 1;
    ASSERT_TRUE(run_batch());
}

// Replace discards the box text. Extend drops a placeholder and adds, in list order, only the
// addresses not already in the box, adding the missing line end first. No case starts a batch.
TEST_F(Handover, ListsReplaceOrExtendTheAddressBox) {
    const Text a = "https://item.taobao.com/item.htm?id=1";
    const Text b = "https://detail.tmall.com/item.htm?id=2";
    const Text c = "https://detail.1688.com/offer/3.html";
    struct Case {
        const char* what;
        Text box_before;
        std::vector<Text> list;
        bool extend;
        Text box_after;
    } cases[] = {
        {"replace", a + "\r\nhttp://x.example/p.jpg\r\n", {b, c}, false, b + "\r\n" + c + "\r\n"},
        {"extend a placeholder", gbk("每行一个。"), {a, b}, true, a + "\r\n" + b + "\r\n"},
        {"extend by the new ones only",
         a + "\r\n" + b,
         {c, a, b},
         true,
         a + "\r\n" + b + "\r\n" + c + "\r\n"},
        {"extend by nothing new", a + "\r\n", {a}, true, a + "\r\n"},
    };
    for (const Case& k : cases) {
        fake.address = k.box_before;
        take_handed_over_addresses(*window, TextList(k.list), k.extend);
        EXPECT_EQ(fake.address, k.box_after) << k.what;
        EXPECT_FALSE(batch_running(*window)) << k.what;
    }
}

}  // namespace
}  // namespace qinghe
