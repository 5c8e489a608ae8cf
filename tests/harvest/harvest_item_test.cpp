// Whole item harvests against the fake marketplace, checked on disk byte for
// byte and through the window writes they make.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "base/date_time.h"
#include "base/web.h"
#include "demo/fake_market.h"
#include "harvest/harvest_item.h"
#include "support/file_bytes.h"
#include "support/gbk_literal.h"
#include "support/native_names.h"
#include "support/recording_window.h"
#include "support/test_platform.h"

namespace qinghe {
namespace {

namespace fs = std::filesystem;
using demo::demo_items;
using demo::FakeMarket;
using demo::MarketItem;
using test_support::file_bytes;
using test_support::gbk;
using test_support::RecordingWindow;

// Every harvest in these tests writes under this one batch folder name, and files_in_batch reports
// paths relative to it.
const std::string kBatch = "B";

std::string host_of(const std::string& address) {
    std::string rest = address.substr(address.find("//") + 2);
    return rest.substr(0, rest.find('/'));
}

std::string path_of(const std::string& address) {
    std::string rest = address.substr(address.find("//") + 2);
    return rest.substr(rest.find('/'));
}

std::string last_segment(const std::string& address) {
    return address.substr(address.rfind('/') + 1);
}

// Each test gets a started fake market holding the demo items, its own temporary root folder, and
// a main window whose writes land in the recording controls.
class HarvestItem : public ::testing::Test {
protected:
    void SetUp() override {
        // Demo items are added before the market starts, and routing is set only after a
        // successful start, because ASSERT_TRUE leaves SetUp early on failure.
        demo::add_demo_items(market);
        ASSERT_TRUE(market.start());
        market.route_hosts();
        // The process id and the test name in the folder name keep parallel processes and
        // different tests from sharing files.
        root = fs::temp_directory_path() /
               ("qinghe-harvest-" + std::to_string(test_support::process_id()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers from an earlier run of the same test are cleared before the folders are made,
        // so the exact file-set checks start from nothing.
        fs::remove_all(root);
        save = root / "save";
        // The batch folder exists before any harvest; harvest passes only its name, and the save
        // folder comes from the controls.
        fs::create_directories(save / kBatch);
        controls.save_folder = save.string();
        // A harvest without the data package and with hyperlinks kept.
        controls.options[OptionBox::ExportDataPackage] = false;
        controls.options[OptionBox::RemoveHyperlinks] = false;
    }
    void TearDown() override {
        // Clears the global connection and clock hooks, the clock being set by the date-time test,
        // so no later test inherits them.
        set_connect_to({});
        set_clock({});
        fs::remove_all(root);
    }

    // Fills the window's batch job as a batch run would, then harvests one item; index 2 of 3
    // gives the tag "2/3" seen in the status texts, and the tests expect current_index to be one
    // higher afterwards.
    void harvest(const std::string& address, int index = 1, int count = 1) {
        BatchJob& job = window->job();
        job.current_address = address;
        job.batch_folder_name = kBatch;
        job.current_index = index;
        job.address_count = count;
        job.progress_tag = std::to_string(index) + "/" + std::to_string(count);
        harvest_item(*window);
    }
    // The bytes the fake market serves for an address, which a saved picture must equal exactly.
    std::string picture(const std::string& address) const {
        return market.body(host_of(address), path_of(address));
    }
    // Every file below the root, relative to the batch folder, as UTF-8.
    std::set<std::string> files_in_batch() const {
        std::set<std::string> out;
        // Walks the whole root, not just the batch folder, so any file written outside save/B
        // shows up with ".." in its relative path.
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file())
                out.insert(fs::relative(entry.path(), save / kBatch).string());
        }
        return out;
    }
    // What the description page must hold: the prepared description with
    // the saved pictures' addresses made local.
    std::string expected_description_page(const MarketItem& item, const std::string& item_folder,
                                          const std::vector<std::string>& names) const {
        // Starts from the raw description script as served, in the market's bytes.
        std::string text = market.body(item.description_host, item.description_path);
        auto replace_all = [&text](const std::string& from, const std::string& to) {
            // The search resumes after the inserted text, so a replacement that contains its own
            // search text is not replaced again.
            for (size_t at = text.find(from); at != std::string::npos;
                 at = text.find(from, at + to.size())) {
                text.replace(at, from.size(), to);
            }
        };
        // Strips the script wrapper and the backslash after each "</p>", leaving plain HTML.
        replace_all("var desc='", "");
        replace_all("';", "");
        replace_all("</p>\\", "</p>");
        // Names pair with description_pictures by position; each remote address becomes a GBK file
        // link to save/B/item_folder/宝贝描述/name.
        for (size_t i = 0; i < names.size(); ++i) {
            replace_all(item.description_pictures[i],
                        gbk(qinghe::test_support::file_link(save / kBatch / item_folder /
                                                     qinghe::test_support::u8path("宝贝描述") /
                                                     names[i])));
        }
        return text;
    }

    FakeMarket market;
    RecordingWindow controls;
    // The window is built around controls, so everything it shows is recorded as events there.
    std::shared_ptr<MainWindow> window = make_recording_main_window(controls);
    fs::path root;
    fs::path save;
};

TEST_F(HarvestItem, TaobaoItemInTheSmartLayout) {
    // The first demo item is the Taobao one whose id gives the folder 1001_青禾淘图.
    const MarketItem& item = demo_items()[0];
    harvest(item.address);

    const fs::path folder = save / kBatch / qinghe::test_support::u8path("1001_青禾淘图");
    // The record file holds the GBK title, CRLF, then the item address with no trailing line
    // break.
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("淘图记录.txt")),
              gbk("青禾演示 纯棉圆领T恤 夏季新款") + "\r\n" + item.address);
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("主图及属性图") / "1.jpg"),
              picture(item.main_pictures[0]));
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("主图及属性图") / "2.png"),
              picture(item.main_pictures[1]));
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("主图及属性图") / "3.jpg"),
              picture(item.main_pictures[2]));
    // Description pictures are named A0, A1, A2, and each name keeps the extension of its picture.
    const std::vector<std::string> names = {"A0.jpg", "A1.gif", "A2.jpg"};
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("宝贝描述") / names[i]),
                  picture(item.description_pictures[i]))
            << names[i];
    }
    const std::string page = file_bytes(folder / qinghe::test_support::u8path("宝贝描述") /
                                        qinghe::test_support::u8path("详情.html"));
    EXPECT_EQ(page, expected_description_page(item, "1001_青禾淘图", names));
    // No remote description picture address may remain in the saved page.
    EXPECT_EQ(page.find("http://img.alicdn.com/imgextra"), std::string::npos);
    // The window's description store holds the very bytes written to the page.
    EXPECT_EQ(window->description_store(), page);
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("其他图片") / "1.jpg"),
              picture(item.style_sheet_pictures[0]));
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("其他图片") / "2.png"),
              picture(item.style_sheet_pictures[1]));
    // An exact set, so any extra or missing file fails the test.
    EXPECT_EQ(files_in_batch(),
              (std::set<std::string>{
                  "1001_青禾淘图/淘图记录.txt", "1001_青禾淘图/主图及属性图/1.jpg",
                  "1001_青禾淘图/主图及属性图/2.png", "1001_青禾淘图/主图及属性图/3.jpg",
                  "1001_青禾淘图/宝贝描述/A0.jpg", "1001_青禾淘图/宝贝描述/A1.gif",
                  "1001_青禾淘图/宝贝描述/A2.jpg", "1001_青禾淘图/宝贝描述/详情.html",
                  "1001_青禾淘图/其他图片/1.jpg", "1001_青禾淘图/其他图片/2.png"}));

    // The file list shows every address in the order main, description, style sheet, each followed
    // by CRLF.
    std::string listed;
    for (const auto* list :
         {&item.main_pictures, &item.description_pictures, &item.style_sheet_pictures}) {
        for (const std::string& address : *list) listed += address + "\r\n";
    }
    EXPECT_EQ(controls.file_list, listed);
    // Each style sheet address is followed by an empty line.
    EXPECT_EQ(controls.style_sheet_box,
              "http://assets.taobaocdn.com/shop/1001/theme.css?v=2\r\n\r\n");
}

TEST_F(HarvestItem, ItemWithoutDescriptionDoesNotInheritThePreviousOne) {
    // Index 1 of 2, so a second item follows in the same batch.
    harvest(demo_items()[0].address, 1, 2);
    ASSERT_FALSE(window->description_store().empty());

    // A page with a title but no description script.
    market.add("item.taobao.com", "/plain.htm", gbk("<html><title>plain-淘宝网</title></html>"));
    harvest("http://item.taobao.com/plain.htm?id=77", 2, 2);
    // The store must be emptied, not keep the first item's page.
    EXPECT_EQ(window->description_store(), "");
}

TEST_F(HarvestItem, ReportsItsStagesInOrderAndHandsTheBatchOn) {
    // Index 2 of 3 gives the "（2/3）" prefix on every status.
    harvest(demo_items()[0].address, 2, 3);

    EXPECT_EQ(controls.statuses(), (std::vector<Text>{gbk("（2/3）正在分析并下载中，请稍等……"),
                                                      gbk("（2/3）正在下载主图与属性图……"),
                                                      gbk("（2/3）正在下载宝贝描述中……")}));
    // The style sheet is the first link of the page: 90 + 1.
    EXPECT_EQ(controls.progress_steps(), (std::vector<int>{1, 10, 20, 25, 50, 70, 90, 91, 100, 0}));
    // The counter is cleared first, then rises by one for each of the 3 main, 3 description and 2
    // style sheet pictures, 8 in all.
    std::vector<Text> counters = {""};
    for (int n = 1; n <= 8; ++n) counters.push_back(gbk("新下载：" + std::to_string(n) + "个文件"));
    EXPECT_EQ(controls.counters(), counters);

    const auto& events = controls.events;
    // The event log starts with the caption, the start button disabled, the first status, progress
    // 1 and a cleared counter.
    ASSERT_GE(events.size(), 6u);
    EXPECT_EQ(events[0], "caption:" + gbk("正在下载中……"));
    EXPECT_EQ(events[1], "start_enabled:0");
    EXPECT_EQ(events[2], "status:" + gbk("（2/3）正在分析并下载中，请稍等……"));
    EXPECT_EQ(events[3], "progress:1");
    EXPECT_EQ(events[4], "counter:");
    // It ends with full progress, a reset to 0 and the timer switched on, so the batch moves to
    // its next address.
    EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
              (std::vector<std::string>{"progress:100", "progress:0", "timer:1"}));
    EXPECT_EQ(window->job().current_index, 3);
}

TEST_F(HarvestItem, TmallItemWithTitleNumbersAcrossStyleSheets) {
    // With the title option on, the folder name gets an underscore and the title after the id.
    controls.options[OptionBox::ShowItemTitle] = true;
    const MarketItem& item = demo_items()[1];
    harvest(item.address);

    const std::string folder_name = "2002_青禾淘图_青禾演示 桑蚕丝围巾 春秋款";
    const fs::path folder = save / kBatch / folder_name;
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("淘图记录.txt")),
              gbk("青禾演示 桑蚕丝围巾 春秋款") + "\r\n" + item.address);
    std::vector<std::string> names;
    // From-zero naming for ten or more pictures: letter 'A' + i / 10, digit i % 10, so i = 10
    // gives "B0"; the extension comes from the text after the address's last '.'.
    for (size_t i = 0; i < item.description_pictures.size(); ++i) {
        std::string extension =
            item.description_pictures[i].substr(item.description_pictures[i].rfind('.'));
        names.push_back(std::string(1, static_cast<char>('A' + i / 10)) + std::to_string(i % 10) +
                        extension);
        EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("宝贝描述") / names.back()),
                  picture(item.description_pictures[i]))
            << names.back();
    }
    EXPECT_EQ(names[10], "B0.jpg");
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("宝贝描述") /
                         qinghe::test_support::u8path("详情.html")),
              expected_description_page(item, folder_name, names));
    // Two style sheets: the second one's picture is 3, not a second 1.
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("其他图片") / "1.gif"),
              picture(item.style_sheet_pictures[0]));
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("其他图片") / "2.png"),
              picture(item.style_sheet_pictures[1]));
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("其他图片") / "3.jpg"),
              picture(item.style_sheet_pictures[2]));
    EXPECT_EQ(
        controls.style_sheet_box,
        "http://assets.tmall.com/shop/2002/tmall.css\r\n\r\nhttp://assets.tmall.com/shop/2002/tmall-extra.css\r\n\r\n");
    const std::vector<int> progress = controls.progress_steps();
    // With two style sheets, the tail has two steps between 90 and 100 instead of one.
    EXPECT_EQ(std::vector<int>(progress.end() - 5, progress.end()),
              (std::vector<int>{90, 91, 93, 100, 0}));
}

TEST_F(HarvestItem, AliItemWithoutIdGetsTheDateTimeFolder) {
    // The clock is fixed before the harvest; 2026-12-09 13:05:07 gives the stem "20261291357"
    // because no part is zero-padded.
    set_clock([] { return make_date_time(2026, 12, 9, 13, 5, 7); });
    // This item's address carries no id, so the date-time stem names its folder.
    const MarketItem& item = demo_items()[2];
    harvest(item.address);

    const fs::path folder = save / kBatch / qinghe::test_support::u8path("20261291357_青禾淘图");
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("淘图记录.txt")),
              gbk("青禾演示 加厚帆布包 厂家批发") + "\r\n" + item.address);
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("主图及属性图") / "1.jpg"),
              picture(item.main_pictures[0]));
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("主图及属性图") / "2.jpg"),
              picture(item.main_pictures[1]));
    std::vector<std::string> names;
    // This item numbers from one: digit i % 10 + 1, so i = 9 gives "A10" and i = 10 gives "B1".
    for (size_t i = 0; i < item.description_pictures.size(); ++i) {
        names.push_back(std::string(1, static_cast<char>('A' + i / 10)) +
                        std::to_string(i % 10 + 1) + ".jpg");
        EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("宝贝描述") / names.back()),
                  picture(item.description_pictures[i]));
    }
    EXPECT_EQ(names[9], "A10.jpg");
    EXPECT_EQ(names[10], "B1.jpg");
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("宝贝描述") /
                         qinghe::test_support::u8path("详情.html")),
              expected_description_page(item, "20261291357_青禾淘图", names));
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("其他图片") / "1.jpg"),
              picture(item.style_sheet_pictures[0]));
    // Compared with the Taobao item, this run has an extra 60 step.
    EXPECT_EQ(controls.progress_steps(),
              (std::vector<int>{1, 10, 20, 25, 50, 60, 70, 90, 91, 100, 0}));
}

TEST_F(HarvestItem, SecondDescriptionSourceContinuesFromThePageTheFirstWrote) {
    // Only the description stage runs, which keeps the check on its two sources alone.
    controls.options[OptionBox::DownloadMainPictures] = false;
    controls.options[OptionBox::DownloadOtherPictures] = false;
    const std::string host = "img.alicdn.com";
    const std::string a = "http://img.alicdn.com/d/a.jpg";
    const std::string both = "http://img.alicdn.com/d/c.gif?v=.jpg";  // saved once, as ".jpg"
    const std::string d = "http://img.alicdn.com/d/d.png";
    market.add(host, "/d/a.jpg", demo::tiny_picture("jpg", "a"));
    market.add(host, "/d/c.gif", demo::tiny_picture("gif", "c"));
    market.add(host, "/d/d.png", demo::tiny_picture("png", "d"));
    // The first source uses the var desc wrapper and holds picture a and a link to x.htm.
    market.add(
        host, "/d/first.js",
        "var desc='<p><img src=\"" + a + "\"></p>\\<a href=\"http://img.alicdn.com/d/x.htm\">';");
    market.add(host, "/d/second.js", "<img src=\"" + both + "\"><img src=\"" + d + "\">");
    // The page names both sources, one through dynamicScript and one through descUrl.
    market.add(
        "item.taobao.com", "/both.htm",
        "g_config.dynamicScript(\"http://img.alicdn.com/d/first.js\") {\"descUrl\":\"http://img.alicdn.com/d/second.js\"}");
    harvest("http://item.taobao.com/both.htm?id=5");

    const fs::path folder = save / kBatch / qinghe::test_support::u8path("5_青禾淘图") /
                            qinghe::test_support::u8path("宝贝描述");
    // The second source's first picture count gives A0 again: already there, so
    // not fetched; its second picture is A1.
    EXPECT_EQ(file_bytes(folder / "A0.jpg"), picture(a));
    EXPECT_EQ(file_bytes(folder / "A1.png"), picture(d));
    // Because A0.jpg already existed, the picture behind the second source's query address is
    // never requested.
    EXPECT_EQ(market.request_count(host, "/d/c.gif"), 0);
    // Links that are not pictures are never fetched.
    EXPECT_EQ(market.request_count(host, "/d/x.htm"), 0);
    const std::string page = "<p><img src=\"" + gbk(qinghe::test_support::file_link(folder / "A0.jpg")) +
                             "\"></p><a href=\"http://img.alicdn.com/d/x.htm\">";
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("详情.html")), page);
    EXPECT_EQ(window->description_store(), page);
    // All three addresses are listed, including the one that was not downloaded.
    EXPECT_EQ(controls.file_list, a + "\r\n" + both + "\r\n" + d + "\r\n");
    // Without main and other pictures, the 10 and 90 steps of the full run are absent.
    EXPECT_EQ(controls.progress_steps(), (std::vector<int>{1, 20, 25, 50, 70, 100, 0}));
}

TEST_F(HarvestItem, FlatLayoutUsesServerNamesAndSkipsExistingOnes) {
    // Flat layout: files go straight into the batch folder under the server's names.
    controls.options[OptionBox::SmartCategorySave] = false;
    const MarketItem& item = demo_items()[0];
    harvest(item.address, 1, 2);
    harvest(item.address, 2, 2);

    std::set<std::string> expected;
    for (const auto* list :
         {&item.main_pictures, &item.description_pictures, &item.style_sheet_pictures}) {
        for (const std::string& address : *list) {
            expected.insert(last_segment(address));
            EXPECT_EQ(file_bytes(save / kBatch / last_segment(address)), picture(address));
            // The second item found every name in place and fetched nothing.
            EXPECT_EQ(market.request_count(host_of(address), path_of(address)), 1) << address;
        }
    }
    EXPECT_EQ(files_in_batch(), expected);
    EXPECT_EQ(controls.counters().back(), "");  // cleared by the second item, never raised
    // Two harvests starting at index 1 leave the index at 3.
    EXPECT_EQ(window->job().current_index, 3);
}

TEST_F(HarvestItem, UnreachablePageLeavesFoldersAndRecordFile) {
    // This path is never added to the market, so the page cannot be fetched.
    const std::string address = "http://item.taobao.com/missing.htm?id=404";
    harvest(address);

    const fs::path folder = save / kBatch / qinghe::test_support::u8path("404_青禾淘图");
    // The title line is empty, but the record file is still written with the address.
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("淘图记录.txt")), "\r\n" + address);
    // The category folders are created even though they stay empty.
    EXPECT_TRUE(fs::is_directory(folder / qinghe::test_support::u8path("主图及属性图")));
    EXPECT_TRUE(fs::is_directory(folder / qinghe::test_support::u8path("宝贝描述")));
    EXPECT_EQ(files_in_batch(), std::set<std::string>{"404_青禾淘图/淘图记录.txt"});
    EXPECT_EQ(controls.file_list, "");
    // The index still advances and the timer is switched on, so a failed item does not stop the
    // batch.
    EXPECT_EQ(window->job().current_index, 2);
    EXPECT_EQ(controls.events.back(), "timer:1");
}

TEST_F(HarvestItem, HostileNamesStayInsideTheBatchFolder) {
    const std::string long_name = std::string(2000, 'n') + ".jpg";
    market.add("img.alicdn.com", "/evil.jpg", demo::tiny_picture("jpg", "evil"));
    market.add("img.alicdn.com", "/x/" + long_name, demo::tiny_picture("jpg", "long"));
    // The title, image paths, long name, malformed address and script path all carry
    // folder-climbing or separator text.
    market.add("item.taobao.com", "/hostile.htm",
               "<title>../../etc:*?</title>"
               "<img src=\"http://img.alicdn.com/../../evil.jpg\">"
               "<img src=\"http://img.alicdn.com/..\\..\\evil.jpg\">"
               "<img src=\"http://img.alicdn.com/x/" +
                   long_name +
                   "\">"
                   "<img src=\"http:/etc/passwd.jpg\">"
                   "<img src=\"http://img.alicdn.com/..\">"
                   "g_config.dynamicScript(\"http://img.alicdn.com/..\\..\\desc.jpg\")");
    // Both layouts are run over the same folders with the title shown, so each layout's naming
    // path is exercised.
    for (bool smart : {true, false}) {
        controls.options[OptionBox::SmartCategorySave] = smart;
        controls.options[OptionBox::ShowItemTitle] = true;
        harvest("http://item.taobao.com/hostile.htm?id=../../../x/..", 1, 1);
    }
    // Every file lies below the batch folder, and something was written.
    std::set<std::string> files = files_in_batch();
    EXPECT_FALSE(files.empty());
    for (const std::string& file : files) {
        // Since files_in_batch walks the whole root, a ".." element means a file was written
        // outside the batch folder.
        for (const auto& element : fs::path(file)) EXPECT_NE(element, "..") << file;
    }
    // Nothing new may appear beside save or beside the batch folder.
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_EQ(entry.path().filename(), "save");
    for (const auto& entry : fs::directory_iterator(save))
        EXPECT_EQ(entry.path().filename(), kBatch);
}

TEST_F(HarvestItem, PagesWithoutMarkersEndNormally) {
    std::string truncated = market.body("item.taobao.com", "/item.htm");
    // The real item page cut in half, so its markers may stop partway through.
    truncated.resize(truncated.size() / 2);
    std::string binary = "\x89PNG\r\n\x1a\n";
    // The explicit length keeps the embedded NUL byte, which a plain literal would cut off.
    binary += std::string("\0\xFF\xFEhttp\0\"", 10);
    for (int i = 0; i < 1000; ++i) binary += static_cast<char>(i * 7919 % 256);
    // 50 MiB with no markers at all.
    market.add("item.taobao.com", "/huge.htm", std::string(50 * 1024 * 1024, 'x'));
    market.add("item.taobao.com", "/truncated.htm", truncated);
    market.add("item.taobao.com", "/binary.htm", binary);
    const std::string addresses[] = {"http://item.taobao.com/huge.htm?id=1",
                                     "http://item.taobao.com/truncated.htm?id=2",
                                     "http://item.taobao.com/binary.htm?id=3"};
    int index = 1;
    for (const std::string& address : addresses) {
        harvest(address, index, 3);
        index += 1;
        // Each page, whatever its contents, ends like a normal item: the index advances and the
        // timer is switched on.
        EXPECT_EQ(window->job().current_index, index) << address;
        EXPECT_EQ(controls.events.back(), "timer:1") << address;
    }
    EXPECT_TRUE(fs::exists(save / kBatch / qinghe::test_support::u8path("1_青禾淘图") /
                           qinghe::test_support::u8path("淘图记录.txt")));
    EXPECT_TRUE(fs::exists(save / kBatch / qinghe::test_support::u8path("3_青禾淘图") /
                           qinghe::test_support::u8path("淘图记录.txt")));
}

}  // namespace
}  // namespace qinghe
