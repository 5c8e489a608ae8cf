/*
 * Tests the batch dispatcher: how a batch folder name is built from a time and an address count,
 * how an address is classified by its ending, how start_batch refuses or accepts the window's
 * input, and how a picture batch runs to its end. The Dispatcher fixture gives each test a scratch
 * save folder, a RecordingWindow that logs each window call as an event string, and short retry
 * waits. PictureBatch adds a loopback server that answers picture paths. Tests call start_batch
 * first, then run_recording_batch drives the ticks through dispatch_next, so both the event order
 * and the final window state can be checked.
 */
#include "engine/dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "demo/loopback_server.h"
#include "engine_fixture.h"
#include "support/recording_window.h"
#include "support/short_retries.h"

namespace qinghe {
namespace {

using namespace engine_test;
using demo::LoopbackServer;
using test_support::RecordingWindow;

// Pieces of the GBK status and folder-name texts. The tests rebuild expected names and status
// lines from them instead of asking the code under test.
const Text kFolderMiddle = gbk("共淘图");
const Text kFolderEnd = gbk("个地址");
const Text kCreating = gbk("正在创建文件夹名为：");
const Text kFolderOpen = gbk("文件夹：《");
const Text kFolderCreated = gbk("》已创建成功！");
const Text kAllDone = gbk("全部下载完毕！");

// A fixed clock for the batch folder name; restores the system clock.
class FixedClock {
public:
    // The clock is replaced with one that always returns the same instant, so the name start_batch
    // gives the batch folder can be predicted exactly.
    FixedClock(int y, int mo, int d, int h, int mi, int s) {
        const DateTime at = make_date_time(y, mo, d, h, mi, s);
        set_clock([at] { return at; });
    }
    ~FixedClock() { set_clock({}); }
};

class Dispatcher : public ::testing::Test {
protected:
    // Asserts that the scratch folder really exists before any test points the window's save
    // folder at it.
    void SetUp() override {
        fake.save_folder = folder.program_path();
        ASSERT_FALSE(folder.path().empty());
    }
    // Returns the helper's result; the tests assert it is true, so a batch that does not finish
    // fails the test.
    bool run_batch() { return test_support::run_recording_batch(*window, fake, dispatch_next); }

    // Held for the whole test so every retry inside the engine uses the shortened waits.
    test_support::ShortRetryWaits short_waits;
    TempFolder folder;
    RecordingWindow fake;
    // Built from fake, which is declared above it: members are constructed in declaration order,
    // so fake already exists when the window takes it.
    std::shared_ptr<MainWindow> window = test_support::make_recording_main_window(fake);
};

TEST(BatchFolderName, JoinsTheTimeWithoutLeadingZerosAndTheCount) {
    struct Case {
        int y, mo, d, h, mi, s, count;
        const char* digits;
    };
    // Each field of the time is written as a plain number with no padding. For example, 2013-05-07
    // 14:03:09 becomes 2013 5 7 14 3 9, giving "2013571439"; the count 12 then goes between
    // kFolderMiddle and kFolderEnd. A zero hour or minute is a single "0", as "20131117800" shows.
    // The third case's two literals join into "20201231235959".
    const Case cases[] = {
        {2013, 5, 7, 14, 3, 9, 12, "2013571439"},
        {2013, 11, 17, 8, 0, 0, 3, "20131117800"},
        {2020, 12, 31, 23, 59, 59, 1,
         "202012312359"
         "59"},
    };
    for (const Case& c : cases) {
        // The digit string is streamed on failure so the failing case can be told apart.
        EXPECT_EQ(batch_folder_name_at(make_date_time(c.y, c.mo, c.d, c.h, c.mi, c.s), c.count),
                  c.digits + kFolderMiddle + std::to_string(c.count) + kFolderEnd)
            << c.digits;
    }
}

TEST(ClassifyAddress, GoesByTheEndingByteExactAndCaseSensitive) {
    struct Case {
        const char* address;
        WorkerKind kind;
    };
    // Only the exact lower-case endings ".jpg_.webp", ".png", ".gif" and ".jpg" make a Picture,
    // and only ".csv" makes a Package. An upper-case ending, anything after the ending such as a
    // query, or a bare ".webp" falls to Item, as does a lone space. Only the empty address gives
    // None. A text that is nothing but ".png" still counts as a Picture.
    const Case cases[] = {
        {"http://img.example/x.jpg_.webp", WorkerKind::Picture},
        {"http://img.example/x.png", WorkerKind::Picture},
        {"http://img.example/x.gif", WorkerKind::Picture},
        {"http://img.example/x.jpg", WorkerKind::Picture},
        {"http://img.example/x.JPG", WorkerKind::Item},
        {"http://img.example/x.jpg?w=1", WorkerKind::Item},
        {"http://img.example/x.webp", WorkerKind::Item},
        {"C:\\x.CSV", WorkerKind::Item},
        {"D:\\list.csv", WorkerKind::Package},
        {"/home/u/list.csv", WorkerKind::Package},
        {"http://item.taobao.com/item.htm?id=1", WorkerKind::Item},
        {".png", WorkerKind::Picture},
        {" ", WorkerKind::Item},
        {"", WorkerKind::None},
    };
    for (const Case& c : cases) EXPECT_EQ(classify_address(c.address), c.kind) << c.address;
}

TEST_F(Dispatcher, RefusedStartShowsItsMessageAndChangesNothing) {
    const Text no_kind = gbk("您还未选择要下载的是主图或细节图或其他图片呢！？");
    const Text no_address = gbk("宝贝链接还未输入！");
    // The address box's placeholder text holds only the full-width "。".
    const Text placeholder = gbk("复制淘宝、天猫、阿里的商品连接地址粘贴到此文本框里，每行一个。");
    struct Case {
        bool main, detail, other;
        Text address;
        Text message;
    };
    // The cases show the order of the checks. With no picture kind ticked, the kind message wins
    // even when the address box is empty or holds a valid address. With a kind ticked, the
    // placeholder text, an empty box and a line without a full stop each get the no-address
    // message.
    const Case cases[] = {
        {false, false, false, "http://a/x.jpg", no_kind},
        {false, false, false, "", no_kind},  // the picture kinds are checked first
        {true, false, false, placeholder, no_address},
        {false, false, true, "", no_address},
        {false, true, false, "no full stop\r\n", no_address},
    };
    for (const Case& c : cases) {
        // A fresh recorder and window for each case, so every case starts with no events or
        // messages and cannot see the fixture's window.
        RecordingWindow fresh;
        fresh.save_folder = folder.program_path();
        fresh.options[OptionBox::DownloadMainPictures] = c.main;
        fresh.options[OptionBox::DownloadDetailPictures] = c.detail;
        fresh.options[OptionBox::DownloadOtherPictures] = c.other;
        fresh.address = c.address;
        auto shown = test_support::make_recording_main_window(fresh);
        // Earlier job values are preset so the test can show that a refused start leaves them as
        // they were.
        shown->job().address_count = 4;
        shown->job().current_index = 3;
        shown->job().progress_tag = "3/4";
        start_batch(*shown);
        // Exactly one event proves that nothing else ran before the refusal: no control was
        // disabled, no status was written and no timer was armed.
        ASSERT_EQ(fresh.events.size(), 1u) << c.message;
        EXPECT_EQ(fresh.events[0], "message:" + c.message);
        ASSERT_EQ(fresh.messages.size(), 1u);
        EXPECT_EQ(fresh.messages[0].caption, gbk("信息："));
        EXPECT_TRUE(fresh.address_enabled);
        EXPECT_TRUE(fresh.start_enabled);
        EXPECT_EQ(fresh.timer_period, 0);
        EXPECT_EQ(shown->job().address_count, 4);
        EXPECT_EQ(shown->job().current_index, 3);
        EXPECT_EQ(shown->job().batch_folder_name, "");
        EXPECT_TRUE(entries(folder.path()).empty());
    }
}

TEST_F(Dispatcher, StartSplitsTheAddressBoxAtCrLf) {
    struct Case {
        Text box;
        std::vector<Text> list;
    };
    // The box is split only at CR LF. "a.jpg\r\n\r\nb.jpg" gives three items with an empty one in
    // the middle. A trailing CR LF adds no empty item, while a leading one does. A lone LF stays
    // inside its item.
    const Case cases[] = {
        {"a.jpg", {"a.jpg"}},
        {"a.jpg\r\nb.jpg\r\n", {"a.jpg", "b.jpg"}},
        {"a.jpg\r\n\r\nb.jpg", {"a.jpg", "", "b.jpg"}},
        {"\r\na.jpg", {"", "a.jpg"}},
        {"a.jpg\nb.jpg", {"a.jpg\nb.jpg"}},
    };
    // The fixture's window is reused across cases, so each start_batch must replace the previous
    // address list rather than add to it.
    for (const Case& c : cases) {
        fake.address = c.box;
        start_batch(*window);
        EXPECT_EQ(window->job().address_list.items(), c.list) << c.box;
        EXPECT_EQ(window->job().address_count, static_cast<int>(c.list.size()));
        // current_index starts at 1 on every accepted start.
        EXPECT_EQ(window->job().current_index, 1);
    }
}

TEST_F(Dispatcher, StartNamesAndCreatesTheBatchFolderAndReportsIt) {
    FixedClock clock(2013, 5, 7, 14, 3, 9);
    Text box;
    // Twelve lines, each ending in CR LF. The trailing CR LF adds no item, so the count in the
    // name is 12.
    for (int i = 1; i <= 12; ++i) box += "http://a/" + std::to_string(i) + ".jpg\r\n";
    fake.address = box;
    start_batch(*window);

    const Text name = "2013571439" + kFolderMiddle + "12" + kFolderEnd;
    EXPECT_EQ(window->job().batch_folder_name, name);
    EXPECT_TRUE(std::filesystem::is_directory(native_child(folder.path(), name)));
    // The first batch of the run has no progress tag yet.
    EXPECT_EQ(fake.events, (std::vector<std::string>{
                               "address_enabled:0",
                               "start_enabled:0",
                               "status:" + kOpen + kClose + kCreating + name,
                               "status:" + kOpen + kClose + kFolderOpen + name + kFolderCreated,
                               "timer:1",
                           }));
}

TEST_F(Dispatcher, StartReportsTheFolderCreatedEvenWhenItCannotBe) {
    // Two missing levels below the save folder, so the batch folder cannot be created there.
    fake.save_folder = folder.program_path() + "/missing/deeper";
    fake.address = "http://a/x.jpg";
    // A preset tag shows that the start messages carry the previous batch's tag, here "7/7".
    window->job().progress_tag = "7/7";
    start_batch(*window);
    // Asserted before indexing [1], so a short event list fails cleanly instead of reading out of
    // range.
    ASSERT_GE(fake.events_of("status:").size(), 2u);
    EXPECT_EQ(fake.events_of("status:")[1], kOpen + "7/7" + kClose + kFolderOpen +
                                                window->job().batch_folder_name + kFolderCreated);
    EXPECT_EQ(fake.timer_period, 1);
}

class PictureBatch : public Dispatcher {
protected:
    void SetUp() override {
        Dispatcher::SetUp();
        // The route takes paths of the form /p/<word>.jpg, .png or .gif. The body is a fixed
        // prefix followed by the request path, so each saved file can be matched to the address it
        // came from.
        server.server().Get(R"(/p/(\w+)\.(jpg|png|gif))",
                            [](const httplib::Request& request, httplib::Response& response) {
                                response.set_content(picture_bytes(request.path), "image/jpeg");
                            });
        ASSERT_TRUE(server.start());
    }
    static std::string picture_bytes(const std::string& path) {
        return std::string("\x89PNG\r\n\x1A\n", 8) + path;
    }
    LoopbackServer server;
};

TEST_F(PictureBatch, EndsWithTheLastTagAndRestoresTheWindow) {
    Text box;
    // Five lines with trailing CR LF, so address_count is 5 and the last tag is "5/5".
    for (int i = 1; i <= 5; ++i) box += server.url("/p/n" + std::to_string(i) + ".jpg") + "\r\n";
    fake.address = box;
    // A non-resting counter text, to show that the end of the batch puts the resting text back.
    fake.counter = "busy";
    start_batch(*window);
    const Text name = window->job().batch_folder_name;
    EXPECT_FALSE(fake.start_enabled);
    ASSERT_TRUE(run_batch());

    EXPECT_EQ(fake.status, kOpen + "5/5" + kClose + kAllDone);
    EXPECT_EQ(fake.start_caption, kStartCaption);
    EXPECT_TRUE(fake.start_enabled);
    EXPECT_TRUE(fake.address_enabled);
    EXPECT_EQ(fake.counter, kCounterRestingText);
    // The address box is left as the user typed it.
    EXPECT_EQ(fake.address, box);
    EXPECT_EQ(window->job().batch_folder_name, "");
    EXPECT_EQ(window->job().address_count, 5);
    // The tag is kept after the batch ends; the next start_batch shows it in its first messages.
    EXPECT_EQ(window->job().progress_tag, "5/5");
    EXPECT_EQ(fake.timer_period, 0);
    // The start button stays disabled through the whole batch.
    EXPECT_EQ(fake.events_of("start_enabled:"), (std::vector<std::string>{"0", "1"}));
    for (int i = 1; i <= 5; ++i) {
        const std::string file = "n" + std::to_string(i) + ".jpg";
        EXPECT_EQ(file_bytes(native_child(folder.path(), name) / file),
                  picture_bytes("/p/" + file));
    }

    // The next batch's first messages carry the last tag of this one.
    fake.address = server.url("/p/again.png");
    // Cleared so that events_of("status:")[0] is the second batch's first status line.
    fake.events.clear();
    start_batch(*window);
    EXPECT_EQ(fake.events_of("status:")[0],
              kOpen + "5/5" + kClose + kCreating + window->job().batch_folder_name);
    // A single address without CR LF makes the second batch "1/1".
    ASSERT_TRUE(run_batch());
    EXPECT_EQ(fake.status, kOpen + "1/1" + kClose + kAllDone);
}

TEST_F(PictureBatch, EmptyAndFailingAddressesStillAdvanceTheBatch) {
    // A refused connection: nothing listens on port 1.
    const Text failing = "http://127.0.0.1:1/p/gone.jpg";
    // The box splits into "", failing, "", kept, "": five items, because the final CR LF adds
    // none.
    fake.address = "\r\n" + failing + "\r\n\r\n" + server.url("/p/kept.gif") + "\r\n\r\n";
    start_batch(*window);
    const Text name = window->job().batch_folder_name;
    ASSERT_TRUE(run_batch());
    // A leading and a middle blank line, and the last CR LF CR LF, each give
    // one empty address.
    EXPECT_EQ(window->job().address_count, 5);
    // The status line names the failure and where it is reported.
    EXPECT_EQ(fake.status, kOpen + "5/5" + kClose + kAllDone + gbk("失败1个，详见淘图报告.csv"));
    EXPECT_EQ(fake.counter, kCounterRestingText);
    // Only the two picture addresses got a worker.
    EXPECT_EQ(fake.events_of("files:"),
              (std::vector<std::string>{failing + "\r\n", server.url("/p/kept.gif") + "\r\n"}));
    // The failed picture is reported beside the saved one.
    EXPECT_EQ(entries(native_child(folder.path(), name)),
              (std::vector<std::string>{"kept.gif", "失败地址.txt", "淘图报告.csv"}));
}

TEST_F(PictureBatch, WorkersReadTheSaveFolderWhenTheyNeedIt) {
    // The save folder is changed between the first and the second address:
    // the second worker builds its path from the new folder, where no batch
    // folder was made, so its picture cannot be written; the batch goes on.
    TempFolder other;
    fake.address = server.url("/p/first.jpg") + "\r\n" + server.url("/p/second.jpg") + "\r\n" +
                   server.url("/p/third.jpg");
    start_batch(*window);
    const Text name = window->job().batch_folder_name;
    // current_index names the address the coming dispatch will take, so the save folder is
    // switched just before the second address and switched back before the third.
    auto tick = [&](MainWindow& w) {
        if (w.job().current_index == 2) fake.save_folder = other.program_path();
        if (w.job().current_index == 3) fake.save_folder = folder.program_path();
        dispatch_next(w);
    };
    ASSERT_TRUE(test_support::run_recording_batch(*window, fake, tick));
    EXPECT_EQ(entries(native_child(folder.path(), name)),
              (std::vector<std::string>{"first.jpg", "third.jpg", "失败地址.txt", "淘图报告.csv"}));
    // The second worker created nothing in the other folder; its failed write left no folder
    // behind there.
    EXPECT_TRUE(entries(other.path()).empty());
    EXPECT_EQ(fake.status, kOpen + "3/3" + kClose + kAllDone + gbk("失败1个，详见淘图报告.csv"));
}

// Records the batch index at each arming of the timer, to check that a
// worker advances the index before it arms the timer.
class IndexRecordingWindow : public RecordingWindow {
public:
    // Set after the main window is built, because the window is built from this recorder; until
    // then no index is recorded.
    MainWindow* window = nullptr;
    std::vector<int> index_at_timer;
    void set_dispatch_timer(int period_ms) override {
        // Only positive periods are recorded, so disarming with 0 is not counted. The call is then
        // passed on so the base class still logs the event.
        if (period_ms > 0 && window) index_at_timer.push_back(window->job().current_index);
        RecordingWindow::set_dispatch_timer(period_ms);
    }
};

TEST_F(PictureBatch, PictureWorkerKeepsItsStepOrder) {
    IndexRecordingWindow recording;
    recording.save_folder = folder.program_path();
    auto shown = test_support::make_recording_main_window(recording);
    recording.window = shown.get();
    // The "_.webp" ending makes this a Picture. The worker fetches the address without that
    // suffix, as the files event below shows.
    const Text address = server.url("/p/x.jpg") + "_.webp";
    recording.address = address;
    start_batch(*shown);
    // Drops start_batch's events so the list starts at the worker's first step.
    recording.events.clear();
    ASSERT_TRUE(test_support::run_recording_batch(*shown, recording, dispatch_next));

    // The worker's last write (progress back to 0) races with the next tick,
    // as on any window: it must follow the timer's arming, wherever it lands.
    auto& events = recording.events;
    // "progress:0" may land anywhere after the timer is armed. The test checks that it comes after
    // the arming, then removes it so the remaining list can be compared exactly.
    const auto armed = std::find(events.begin(), events.end(), "timer:1");
    const auto reset = std::find(events.begin(), events.end(), "progress:0");
    ASSERT_NE(reset, events.end());
    EXPECT_LT(armed - events.begin(), reset - events.begin());
    events.erase(reset);

    const Text tag = kOpen + "1/1" + kClose;
    // The worker disarms the timer, shows its caption and status, reports progress, lists and
    // counts the file, restores the caption and re-arms the timer. The next tick then ends the
    // batch and restores the controls.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "timer:0",
                          "caption:" + kWorkingCaption,
                          "status:" + tag + kDownloading,
                          "progress:50",
                          "files:" + server.url("/p/x.jpg") + "\r\n",
                          "counter:" + new_files(1),
                          "progress:100",
                          "caption:" + kStartCaption,
                          "timer:1",
                          "timer:0",
                          "status:" + tag + kAllDone,
                          "caption:" + kStartCaption,
                          "start_enabled:1",
                          "address_enabled:1",
                          "counter:" + Text(kCounterRestingText),
                          "finished",
                      }));
    // Armed by start_batch at index 1, by the worker after advancing to 2.
    EXPECT_EQ(recording.index_at_timer, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace qinghe
