/*
 * Tests export_item_package, which turns a prepared item harvest into one CSV data-package row
 * plus .tbi picture files, against a loopback HTTP server that stands in for the picture, sib and
 * location hosts through set_connect_to. SetUp binds the window to the test thread, fixes the
 * clock, resets the process-wide data package and registers the server routes. Each test builds an
 * ItemHarvest with harvest_for, which lays out the folders as the frame would, calls
 * export_item_package and compares the written bytes with hand-written fixtures. In independent
 * mode each item gets its own file; in composite mode the rows gather newest first in one batch
 * file. Hit counts kept per request path show which pictures were fetched, and how often.
 */
#include "harvest/export_item_package.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "base/date_time.h"
#include "base/encoding.h"
#include "base/files.h"
#include "base/gbk.h"
#include "base/page_charset.h"
#include "base/web.h"
#include "demo/loopback_server.h"
#include "harvest/composite_package.h"
#include "package/data_package.h"
#include "package/item_facts_reader.h"
#include "support/csv_reader.h"
#include "support/gbk_literal.h"
#include "support/native_names.h"
#include "support/package_fixtures.h"
#include "support/recording_window.h"
#include "support/test_platform.h"

namespace qinghe {
namespace {

namespace fs = std::filesystem;
using test_support::file_bytes;
using test_support::fixture;
using test_support::gbk;
using test_support::read_csv;
using test_support::RecordingWindow;

// Folder and file names in UTF-8: harvest paths take their GBK form through gbk(), while native
// filesystem paths use these strings as they stand.
const std::string kIndependentFolder = "青禾淘图CSV独立数据包";
const std::string kIndependentFile = "青禾淘图CSV独立数据包.csv";
const std::string kCompositeFolder = "青禾淘图CSV复合数据包";
const std::string kCompositeFile = "青禾淘图CSV复合数据包.csv";

// What the picture server sends for a path: binary, with a zero byte.
std::string picture_body(const std::string& path) {
    // The explicit length keeps exactly the literal's eight bytes; appending the path gives every
    // served picture a different body, so each .tbi file can be matched to the request that
    // produced it.
    return std::string("\x89PNG\r\n\x1A\n", 8) + path;
}

// One marketplace item: its page fixture, the address the job is on, the id that harvest_for puts
// in the folder name, and the description that goes into the window's store.
struct Item {
    std::string page_fixture;
    std::string address;
    std::string item_id;
    std::string description;  // UTF-8; goes into the store as GBK
    bool remove_hyperlinks = false;
};

// The description names one picture on img.taobao.test, a host routed to the loopback server.
const Item kTaobao{"taobao_item.html", "http://item.taobao.com/item.htm?id=123", "123",
                   "<p><img alt=\"\" src=\"http://img.taobao.test/desc/d1.jpg\"></p>"};
// Hyperlink removal is on for this item, so the case expects the store to be left holding only
// "Word".
const Item kTmall{"tmall_item.html", "http://detail.tmall.com/item.htm?spm=1&id=456", "456",
                  "<a href=\"http://x.test/1\">Word</a>", true};
// An empty id, so harvest_for names the item folder "x_item"; the description carries quotes that
// the CSV field has to keep.
const Item kAli{"ali1688_item.html", "http://detail.1688.com/offer/789.html", "",
                "<div>\"quoted\" text</div>"};

// Pages captured from real marketplaces sit under "real", apart from the hand-made fixtures that
// fixture() reads.
std::string real_fixture(const std::string& name) {
    return file_bytes(fs::path(QINGHE_FIXTURES_DIR) / "real" / name);
}

// The row of a hand-written expected Independent file: what follows the header.
std::string expected_row(const std::string& expected_file) {
    // The +2 skips the "\r\n" after the header; header.csv itself has no line end, as the
    // composite test shows by adding one after it.
    return fixture(expected_file).substr(fixture("header.csv").size() + 2);
}

class ExportItemPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = test_support::make_temporary_folder("qinghe-package");
        ASSERT_FALSE(m_root.empty());
        // Binds the window thread to the test's own thread before any export runs.
        m_window_thread.bind_to_current_thread();
        m_controls.save_folder = m_root.string();
        // Only the package and the description pictures are asked for.
        m_controls.options = {{OptionBox::ExportDataPackage, true},
                              {OptionBox::DownloadDetailPictures, true}};
        // Independent is the default layout; composite tests turn this off before calling
        // harvest_for, which reads it to choose the folders.
        m_controls.independent_package = true;
        // The tag shows up as the "（1/3）" prefix on every status line the export sets.
        m_window.job().progress_tag = "1/3";
        m_window.job().batch_folder_name = "batch";
        // The default batch folder exists before any test runs; harvest_for creates it again
        // without harm.
        ASSERT_TRUE(create_directory(m_root.string() + "\\batch"));

        // Registered before the broader picture route: cpp-httplib uses the first handler whose
        // pattern matches, and "/bao/missing/x" would also match "/(bao|i1|img)/.*".
        m_server.server().Get("/bao/missing/.*",
                              [this](const httplib::Request& request, httplib::Response& response) {
                                  count_hit(request.path);
                                  response.status = 404;
                                  response.set_content("not found", "text/plain");
                              });
        // Every other picture path gets a body built from its own path.
        m_server.server().Get(R"(/(bao|i1|img)/.*)",
                              [this](const httplib::Request& request, httplib::Response& response) {
                                  count_hit(request.path);
                                  response.set_content(picture_body(request.path), "image/jpeg");
                              });
        // Pictures and the sib answer of the 2017-2020 page forms.
        m_server.server().Get("/imgextra/.*",
                              [this](const httplib::Request& request, httplib::Response& response) {
                                  count_hit(request.path);
                                  response.set_content(picture_body(request.path), "image/jpeg");
                              });
        // The sib answer comes from a real capture; the 2020 page test expects exactly one request
        // to it.
        m_server.server().Get("/service/getData/1/p1/item/detail/sib.htm",
                              [this](const httplib::Request& request, httplib::Response& response) {
                                  count_hit(request.path);
                                  response.set_content(real_fixture("taobao_sib.json"),
                                                       "application/json");
                              });
        // The location script: the marketplace test expects one hit across all three exports, and
        // the gate test expects none.
        m_server.server().Get(
            "/loc.js", [this](const httplib::Request& request, httplib::Response& response) {
                count_hit(request.path);
                response.set_content(fixture("taobao_location.js"), "text/javascript");
            });
        ASSERT_TRUE(m_server.start());
        const std::string target = ":80:127.0.0.1:" + std::to_string(m_server.port());
        set_connect_to({"gd1.alicdn.com" + target, "gd2.alicdn.com" + target,
                        "gd3.alicdn.com" + target, "gd4.alicdn.com" + target,
                        "detailskip.taobao.com" + target, "img.taobao.test" + target,
                        "loc.taobao.test" + target, "img.tmall.test" + target,
                        "cbu01.1688.test" + target, "gone.test:80:127.0.0.1:1"});
        // A fixed clock keeps the time written into the row equal to the fixtures; the bar test
        // searches for that time in the written bytes.
        set_clock([] { return make_date_time(2024, 12, 31, 23, 59, 5); });
        // data_package() is state shared by the whole process; resetting it keeps rows and fetched
        // picture names from leaking between tests.
        reset_data_package();
    }

    // Undoes the routing and the clock, which are process-wide as well; remove_all takes an
    // error_code so that a file still held open cannot make TearDown throw.
    void TearDown() override {
        set_connect_to({});
        set_clock({});
        reset_data_package();
        m_window.close();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // Handlers run on the server's threads while the test reads the counts, hence the mutex.
    void count_hit(const std::string& path) {
        std::lock_guard lock(m_hits_mutex);
        ++m_hits[path];
    }
    // operator[] inserts a zero for a path never requested, so an unfetched picture reads as 0
    // hits.
    int hits(const std::string& path) {
        std::lock_guard lock(m_hits_mutex);
        return m_hits[path];
    }

    // A harvest as the frame leaves it: prepared page, folders created.
    ItemHarvest harvest_for(const Item& item, const std::string& batch = "batch") {
        m_window.job().current_address = item.address;
        m_window.job().batch_folder_name = batch;
        create_directory(m_root.string() + "\\" + batch);
        ItemHarvest harvest;
        harvest.item_id = item.item_id;
        // The page text is prepared with ")" replaced by "\"", as export_item_package receives it
        // from the frame.
        harvest.page_text = replace_text(fixture(item.page_fixture), ")", "\"");
        // A fixed count, so every counter line the export shows reads "新下载：7个文件".
        harvest.new_download_count = 7;
        const Text batch_path = m_root.string() + "\\" + batch + "\\";
        // Independent layout: batch\<id or x>_item\<independent folder>\; composite layout: the
        // composite folder sits directly in the batch folder, shared by every item of the batch.
        if (m_controls.independent_package) {
            harvest.item_folder_name =
                (item.item_id.empty() ? std::string("x") : item.item_id) + "_item";
            harvest.item_folder_path = batch_path + harvest.item_folder_name + "\\";
            harvest.package_folder_path = harvest.item_folder_path + gbk(kIndependentFolder) + "\\";
            create_directory(harvest.item_folder_path);
        } else {
            harvest.item_folder_path = batch_path;
            harvest.package_folder_path = batch_path + gbk(kCompositeFolder) + "\\";
        }
        // Both layouts create the package folder; only the missing-folder test points the paths
        // elsewhere afterwards.
        create_directory(harvest.package_folder_path);
        // Set on every call, so one case's choice cannot carry over into the next.
        m_controls.options[OptionBox::RemoveHyperlinks] = item.remove_hyperlinks;
        m_window.set_description_store(gbk(item.description));
        return harvest;
    }

    // Turns a GBK program path into a native one: UTF-8 with forward slashes, so
    // "…\batch\123_item\" becomes "…/batch/123_item/".
    fs::path native(const Text& program_path) {
        std::string utf8 = gbk_to_utf8(program_path);
        for (char& c : utf8) {
            if (c == '\\') c = '/';
        }
        return fs::path(utf8);
    }

    // Maps every file name in the folder to its bytes, whatever its extension; a missing folder
    // gives an empty map, so the gate tests can assert emptiness without throwing.
    std::map<std::string, std::string> tbi_files(const fs::path& folder) {
        std::map<std::string, std::string> files;
        if (!fs::exists(folder)) return files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            files[qinghe::test_support::utf8_string(entry.path().filename())] =
                file_bytes(entry.path());
        }
        return files;
    }

    fs::path m_root;
    RecordingWindow m_controls;
    WindowThread m_window_thread;
    // Declared after m_controls and m_window_thread because it is constructed from them, and
    // members are initialized in declaration order.
    MainWindow m_window{m_controls, m_window_thread};
    demo::LoopbackServer m_server;
    std::mutex m_hits_mutex;
    std::map<std::string, int> m_hits;
};

TEST_F(ExportItemPackageTest, IndependentPackageOfEachMarketplace) {
    struct Case {
        Item item;
        std::string expected_file;
        std::map<std::string, std::string> pictures;  // .tbi name -> served path
        std::vector<std::string> statuses;            // UTF-8, after the tag
        std::string store_after;
    };
    const Case cases[] = {
        {kTaobao,
         "expected_taobao_independent.csv",
         {{"045f54d378a6817966d95d21469023b9.tbi", "/bao/TB1main.jpg"},
          {"db60d8bebe0e2b11e319bb13d0f7bb10.tbi", "/bao/TB1main2.jpg"},
          {"807BED29DA4FDD79E200EFF36734D3D7.tbi", "/bao/TB2red.jpg"}},
         {"正在导出CSV数据包中……", "正在分析CSV数据包的主图及属性图中……"},
         kTaobao.description},
        {kTmall,
         "expected_tmall_independent.csv",
         {{"612cdd6fea96a3cf5d7adbc00035898f.tbi", "/i1/O1CN01tm.jpg"}},
         {"正在导出CSV数据包中……", "正在删除CSV数据包中的超链接，很快就可以完成了。",
          "正在分析CSV数据包的主图及属性图中……"},
         "Word"},
        {kAli,
         "expected_ali1688_independent.csv",
         {{"900150983cd24fb0d6963f7d28e17f72.tbi", "/img/abc.jpg"},
          {"3b9050f1dc255c49f6fc73da8cdbd61f.tbi", "/img/pic1.jpg"}},
         {"正在导出CSV数据包中……"},
         kAli.description},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.page_fixture);
        // Clears the recorded events, so statuses() and counters() hold only this case's lines.
        m_controls.events.clear();
        ItemHarvest harvest = harvest_for(c.item);
        export_item_package(m_window, harvest);

        const std::string written = file_bytes(native(harvest.item_folder_path) / kIndependentFile);
        EXPECT_EQ(written, fixture(c.expected_file));
        const auto records = read_csv(written);
        // Three header lines and one record, which has 58 fields.
        ASSERT_EQ(records.size(), 4u);
        EXPECT_EQ(records[3].size(), 58u);

        std::map<std::string, std::string> expected_pictures;
        for (const auto& [name, path] : c.pictures) expected_pictures[name] = picture_body(path);
        EXPECT_EQ(tbi_files(native(harvest.package_folder_path)), expected_pictures);

        std::vector<Text> expected_statuses;
        for (const std::string& s : c.statuses) expected_statuses.push_back(gbk("（1/3）" + s));
        EXPECT_EQ(m_controls.statuses(), expected_statuses);
        // One counter line per picture written.
        EXPECT_EQ(m_controls.counters(),
                  std::vector<Text>(c.pictures.size(), gbk("新下载：7个文件")));
        EXPECT_EQ(m_window.description_store(), gbk(c.store_after));
    }
    // One hit across all three exports.
    EXPECT_EQ(hits("/loc.js"), 1);
}

TEST_F(ExportItemPackageTest, TaobaoPageOf2020GivesItsRecordAndSkuPictures) {
    // Served over http: its scheme-relative addresses take http, which the
    // loopback server answers.
    const Item item{"", "http://item.taobao.com/item.htm?id=588001001001", "588001001001",
                    "<p>d</p>"};
    // kTaobao only supplies the folders; the address, id and page below replace its own.
    ItemHarvest harvest = harvest_for(kTaobao);
    m_window.job().current_address = item.address;
    harvest.item_id = item.item_id;
    const Text source = page_to_gbk(real_fixture("taobao_item_served_gbk.html"));
    // The facts are read from the GBK source before the ")" replacement that page_text receives.
    harvest.facts = read_item_facts(source, item.address);
    harvest.page_text = replace_text(source, ")", "\"");
    export_item_package(m_window, harvest);

    const auto records = read_csv(file_bytes(native(harvest.item_folder_path) / kIndependentFile));
    ASSERT_EQ(records.size(), 4u);
    const auto& r = records[3];
    ASSERT_EQ(r.size(), 58u);
    EXPECT_EQ((std::vector<std::string>{r[0], r[1], r[4], r[5], r[7]}),
              (std::vector<std::string>{gbk("复古真皮男士手提公文包"), "50008899", gbk("浙江"),
                                        gbk("杭州"), "899.00"}));
    // Column 21 lists the sale property pairs, each followed by ";".
    EXPECT_EQ(r[21], "20509:28315;20509:28314;1627207:28338;1627207:28341;");
    EXPECT_EQ(hits("/service/getData/1/p1/item/detail/sib.htm"), 1);
    // The SKU pictures, full size, under the names the picture column gives them.
    const auto files = tbi_files(native(harvest.package_folder_path));
    for (const std::string path : {"/imgextra/i3/3900118801/TB2skuBlack_!!3900118801.jpg",
                                   "/imgextra/i1/3900118801/TB2skuBrown_!!3900118801.jpg"}) {
        // A SKU picture is named by the upper-case MD5 hex of the last path segment, e.g.
        // "TB2skuBlack_!!3900118801.jpg" for the first path.
        const std::string name = to_upper_text(md5_hex(path.substr(path.rfind('/') + 1)));
        // Column 28 lists picture entries as name:kind:index:, and ":2:" marks these attribute
        // pictures.
        EXPECT_TRUE(contains_text(r[28], name + ":2:0:")) << path;
        const auto file = files.find(name + ".tbi");
        ASSERT_NE(file, files.end()) << path;
        EXPECT_EQ(file->second, picture_body(path));
    }
}

TEST_F(ExportItemPackageTest, CompositeBatchHoldsNewestRowFirstAndNextBatchStartsFresh) {
    m_controls.independent_package = false;
    const std::string a = expected_row("expected_taobao_independent.csv");
    const std::string b = expected_row("expected_tmall_independent.csv");
    const std::string c = expected_row("expected_ali1688_independent.csv");
    // In composite mode the batch file sits in the batch folder itself, not in a per-item folder.
    const fs::path batch_file = m_root / "batch" / kCompositeFile;

    for (const Item* item : {&kTaobao, &kTmall, &kAli}) {
        ItemHarvest harvest = harvest_for(*item);
        export_item_package(m_window, harvest);
    }
    flush_composite_package();  // as finish_batch does at the end of a batch
    // Newest row first: the Ali row, exported last, comes right after the header.
    EXPECT_EQ(file_bytes(batch_file),
              fixture("header.csv") + "\r\n" + c + "\r\n" + b + "\r\n" + a + "\r\n");
    const auto records = read_csv(file_bytes(batch_file));
    // Three header lines and three records.
    ASSERT_EQ(records.size(), 6u);
    for (size_t i = 3; i < records.size(); ++i) EXPECT_EQ(records[i].size(), 58u);
    // Six pictures: the Taobao, Tmall and Ali items bring three, one and two.
    EXPECT_EQ(tbi_files(m_root / "batch" / kCompositeFolder).size(), 6u);

    // A new batch: start_batch resets the package; its file holds only its rows.
    reset_data_package();
    // "batch2" is created by harvest_for, so the new batch's file lands apart from the first
    // batch's file.
    ItemHarvest harvest = harvest_for(kTmall, "batch2");
    export_item_package(m_window, harvest);
    EXPECT_EQ(file_bytes(m_root / "batch2" / kCompositeFile),
              fixture("header.csv") + "\r\n" + b + "\r\n");
    // The earlier batch's file is untouched.
    EXPECT_EQ(file_bytes(batch_file),
              fixture("header.csv") + "\r\n" + c + "\r\n" + b + "\r\n" + a + "\r\n");
}

// Both exports use the same item, so every picture name repeats within one package folder.
TEST_F(ExportItemPackageTest, SharedPictureIsFetchedOncePerPackageFolder) {
    m_controls.independent_package = false;
    for (int i = 0; i < 2; ++i) {
        ItemHarvest harvest = harvest_for(kTaobao);
        export_item_package(m_window, harvest);
    }
    // The second export finds the pictures already on disk, so each path is requested once.
    EXPECT_EQ(hits("/bao/TB1main.jpg"), 1);
    EXPECT_EQ(hits("/bao/TB2red.jpg"), 1);
    const std::string row = expected_row("expected_taobao_independent.csv");
    EXPECT_EQ(file_bytes(m_root / "batch" / kCompositeFile),
              fixture("header.csv") + "\r\n" + row + "\r\n" + row + "\r\n");
}

TEST_F(ExportItemPackageTest, PictureUsedAsMainAndAttributePictureIsFetchedOnce) {
    // The red sale value shows the first main picture: the attribute picture
    // (upper-case name) is fetched first, the main picture's lower-case name
    // is a copy of it, so every name in the row exists on disk.
    ItemHarvest harvest = harvest_for(kTaobao);
    // Makes the red sale value point at the first main picture's thumbnail, so one picture serves
    // as both a main and an attribute picture.
    harvest.page_text =
        replace_text(harvest.page_text, "bao/TB2red.jpg_30x30.jpg", "bao/TB1main.jpg_30x30.jpg");
    export_item_package(m_window, harvest);
    EXPECT_EQ(hits("/bao/TB1main.jpg"), 1);
    // The same bytes under an upper-case and a lower-case name, plus the second main picture.
    const std::map<std::string, std::string> expected = {
        {"045F54D378A6817966D95D21469023B9.tbi", picture_body("/bao/TB1main.jpg")},
        {"045f54d378a6817966d95d21469023b9.tbi", picture_body("/bao/TB1main.jpg")},
        {"db60d8bebe0e2b11e319bb13d0f7bb10.tbi", picture_body("/bao/TB1main2.jpg")}};
    EXPECT_EQ(tbi_files(native(harvest.package_folder_path)), expected);
    const std::string written = file_bytes(native(harvest.item_folder_path) / kIndependentFile);
    // The picture column, as it reads in the written file, names both the lower-case main entry
    // and the upper-case attribute entry.
    EXPECT_NE(written.find(
                  "\"045f54d378a6817966d95d21469023b9:1:0:|;db60d8bebe0e2b11e319bb13d0f7bb10:1:1:|;"
                  "045F54D378A6817966D95D21469023B9:2:0:1627207:28320|;\""),
              std::string::npos);
}

TEST_F(ExportItemPackageTest, GatesStopBeforeAnyRow) {
    struct Case {
        std::string name;
        std::string page;
        std::string address;
        bool export_on;
        bool message_expected;
    };
    const std::string page = fixture("taobao_item.html");
    // Four gates: a ladder-price page, an address without id=, a 1688 shop page, and the export
    // option turned off. Only the two address gates put up a status line.
    const Case cases[] = {
        {"ladder", page + "<div class=\"price-title ladder-1\"></div>", kTaobao.address, true,
         false},
        {"no id", page, "http://item.taobao.com/item.htm?x=1", true, true},
        {"1688 shop page", page, "http://shop.1688.com/page/offerlist.htm", true, true},
        {"export off", page, kTaobao.address, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_controls.events.clear();
        ItemHarvest harvest = harvest_for(kTaobao);
        harvest.page_text = c.page;
        m_window.job().current_address = c.address;
        m_controls.options[OptionBox::ExportDataPackage] = c.export_on;
        export_item_package(m_window, harvest);
        EXPECT_EQ(m_controls.statuses().size(), c.message_expected ? 1u : 0u);
        EXPECT_FALSE(fs::exists(native(harvest.item_folder_path) / kIndependentFile));
        EXPECT_TRUE(tbi_files(native(harvest.package_folder_path)).empty());
        // No gate gets as far as fetching the location script.
        EXPECT_EQ(hits("/loc.js"), 0);
    }
}

TEST_F(ExportItemPackageTest, FailedPictureIsNamedButNotWrittenAndFetchedAgainLater) {
    m_controls.independent_package = false;
    Item item = kTaobao;
    // Two rounds in one composite folder show that a failed fetch is retried by the next item
    // rather than being remembered.
    for (int round = 1; round <= 2; ++round) {
        ItemHarvest harvest = harvest_for(item);
        // The first main picture is gone (404); the second lives on a host
        // that refuses connections.
        harvest.page_text =
            replace_text(harvest.page_text, "bao/TB1main.jpg", "bao/missing/TB1main.jpg");
        harvest.page_text = replace_text(harvest.page_text, "img.taobao.test/bao/TB1main2",
                                         "gone.test/bao/TB1main2");
        export_item_package(m_window, harvest);
    }
    const auto files = tbi_files(m_root / "batch" / kCompositeFolder);
    // Neither failed picture is written, under either name.
    EXPECT_EQ(files.count("045f54d378a6817966d95d21469023b9.tbi"), 0u);
    EXPECT_EQ(files.count("db60d8bebe0e2b11e319bb13d0f7bb10.tbi"), 0u);
    // Only the red attribute picture made it to disk.
    EXPECT_EQ(files.size(), 1u);
    // The 404 path is requested in both rounds, while the red picture, once it is on disk, is
    // requested only once.
    EXPECT_EQ(hits("/bao/missing/TB1main.jpg"), 2);
    EXPECT_EQ(hits("/bao/TB2red.jpg"), 1);
    // The composite rows still name both failed pictures in the picture column.
    EXPECT_NE(
        std::string(data_package().composite_rows())
            .find("045f54d378a6817966d95d21469023b9:1:0:|;db60d8bebe0e2b11e319bb13d0f7bb10:1:1:|;"),
        std::string::npos);
}

TEST_F(ExportItemPackageTest, DescriptionColumnEdgeCases) {
    struct Case {
        std::string description;
        std::string field;  // as read back by a CSV reader
        bool remove_hyperlinks;
    };
    // Column 20 is the description. Only lower-case "<a href" tags are removed, so the upper-case
    // form stays; a CRLF is kept inside the quoted field.
    const Case cases[] = {
        {"", "", false},  // the store emptied by an item without a description
        {"plain text, no quotes", "plain text, no quotes", false},
        {"<a href=1>x</a><a href=1>y</a><a href=2>z</a>", "xyz", true},
        {"<A HREF=1>x</A>", "<A HREF=1>x</A>", true},
        {"multi\r\nline", "multi\r\nline", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        Item item = kTaobao;
        item.description = c.description;
        item.remove_hyperlinks = c.remove_hyperlinks;
        ItemHarvest harvest = harvest_for(item);
        export_item_package(m_window, harvest);
        const auto records =
            read_csv(file_bytes(native(harvest.item_folder_path) / kIndependentFile));
        ASSERT_EQ(records.size(), 4u);
        ASSERT_EQ(records[3].size(), 58u);
        // Checked after the CSV reader has undone the quoting.
        EXPECT_EQ(records[3][20], c.field);
    }
}

TEST_F(ExportItemPackageTest, QuotesOfADescriptionThatIsNotGbkStayQuotes) {
    // A UTF-8 description, stored as it came: "好" is E5 A5 BD, so read as
    // GBK pairs its last byte would swallow the quote after it.
    ItemHarvest harvest = harvest_for(kTaobao);
    // Stored without GBK conversion, unlike harvest_for's description.
    const std::string utf8 = "<b>好\"x\"</b>";
    m_window.set_description_store(utf8);
    export_item_package(m_window, harvest);
    const auto records = read_csv(file_bytes(native(harvest.item_folder_path) / kIndependentFile));
    ASSERT_EQ(records.size(), 4u);
    ASSERT_EQ(records[3].size(), 58u);
    // The field reads back byte for byte, quotes included.
    EXPECT_EQ(records[3][20], utf8);
}

TEST_F(ExportItemPackageTest, BarsInDescriptionBecomeAQuote) {
    Item item = kTaobao;
    item.description = "a|||b";
    ItemHarvest harvest = harvest_for(item);
    export_item_package(m_window, harvest);
    const std::string written = file_bytes(native(harvest.item_folder_path) / kIndependentFile);
    // The fixed clock's seconds are written as "5"; the next field holds a"b, where "|||" became
    // one quote character in the written bytes.
    EXPECT_NE(written.find("23:59:5\",\"a\"b\",\"1627207"), std::string::npos);
}

TEST_F(ExportItemPackageTest, CommaInNicknameShiftsLaterColumns) {
    ItemHarvest harvest = harvest_for(kTaobao);
    // The nickname's encoded form in the page is replaced by a%2Cb, an encoded comma.
    harvest.page_text = replace_text(harvest.page_text, "%E5%B0%8F%E7%8E%8B", "a%2Cb");
    export_item_package(m_window, harvest);
    const auto records = read_csv(file_bytes(native(harvest.item_folder_path) / kIndependentFile));
    ASSERT_EQ(records.size(), 4u);
    // The comma splits the nickname, giving 59 fields instead of 58, with its two halves in
    // columns 39 and 40.
    EXPECT_EQ(records[3].size(), 59u);
    EXPECT_EQ(records[3][39], "a");
    EXPECT_EQ(records[3][40], "b");
}

TEST_F(ExportItemPackageTest, MissingPackageFolderWritesNothingAndDoesNotStop) {
    ItemHarvest harvest = harvest_for(kTaobao);
    // The item folder does not exist, and nothing creates it.
    harvest.item_folder_path = m_root.string() + "\\batch\\missing\\";
    harvest.package_folder_path = harvest.item_folder_path + gbk(kIndependentFolder) + "\\";
    export_item_package(m_window, harvest);
    // The export creates no folder and writes no file.
    EXPECT_FALSE(fs::exists(m_root / "batch" / "missing"));
    // The row is still built, and the package keeps it.
    EXPECT_FALSE(data_package().package_row().empty());
}

}  // namespace
}  // namespace qinghe
