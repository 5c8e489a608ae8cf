// Style sheets and their pictures in the forms pages have used since about
// 2017: sheets linked as "//host/….css", pictures as url(//…) and
// url(https://…), read after the long-standing patterns.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/web.h"
#include "demo/fake_market.h"
#include "harvest/other_picture_stage.h"
#include "harvest/style_sheet_links.h"
#include "support/file_bytes.h"
#include "support/gbk_literal.h"
#include "support/native_names.h"
#include "support/recording_window.h"
#include "support/test_platform.h"
#include "support/tls_front.h"

namespace qinghe {
namespace {

namespace fs = std::filesystem;
using test_support::file_bytes;

// Reads a fixture from the "real" folder under QINGHE_FIXTURES_DIR as raw bytes, with no charset
// conversion.
std::string real_file(const std::string& name) {
    return file_bytes(fs::path(QINGHE_FIXTURES_DIR) / "real" / name);
}

// Expected result of the item page's scheme-relative link, resolved against kItem's https. SetUp
// also serves the sheet under this address's path.
const std::string kSheet = "https://g.alicdn.com/tm/detail-b/1.9.17/page/shop-2206655443.css";
// The job's current address in SetUp. Its https scheme is what the sheet link and the sheet's "//"
// pictures take.
const std::string kItem = "https://detail.tmall.com/item.htm?id=600002002001";
// The pictures of tmall_shop.css, in sheet order.
const std::vector<std::string> kSheetPictures = {
    "https://img.alicdn.com/imgextra/i1/2206655443/TB2shopBanner.jpg",
    "https://img.alicdn.com/imgextra/i2/2206655443/TB2shopLogo.png",
    "https://gdp.alicdn.com/imgextra/i3/2206655443/TB2shopNav.gif",
    "https://img.alicdn.com/tfs/TB1shopIcon-16-16.png",
    "http://img.alicdn.com/tps/i1/T1shopOld.jpg",
    "https://img.alicdn.com/imgextra/i4/2206655443/TB2shopFooter.jpg",
};

// Checks which url( forms in a sheet give pictures, and which sheet addresses get this reading at
// all.
TEST(NewerStyleSheetPictures, ReadsEveryUrlFormButTheLongStandingOne) {
    std::vector<Text> expected;
    for (const std::string& p : kSheetPictures) {
        if (p.rfind("http://", 0) != 0) expected.push_back(p);
    }
    EXPECT_EQ(newer_style_sheet_pictures(real_file("tmall_shop.css"), kSheet), expected);

    struct Case {
        std::string sheet;
        std::vector<Text> pictures;
    };
    // Every case is read as if the sheet came from an http address. So a "//" picture comes out as
    // http, and quotes and spaces inside url( ) are dropped.
    const Case cases[] = {
        // The scheme of the sheet: an http sheet's "//" pictures take http.
        {"a{background:url( '//p.com/a.png' )}", {"http://p.com/a.png"}},
        {"a{background:url(\"https://p.com/b.gif?x=1\")}", {"https://p.com/b.gif?x=1"}},
        // Relative references, fonts, data and an unclosed url( are not read.
        {"a{background:url(/img/a.png)} b{background:url(../b.jpg)}", {}},
        {"@font-face{src:url(//p.com/f.woff)} c{background:url(data:image/png;base64,xx)}", {}},
        {"a{background:url(//p.com/a.jpg", {}},
        // A url holding "http://" is the long-standing pattern's.
        {"a{background:url(http://p.com/a.jpg)} b{background:url(//p.com/r.jpg?u=http://q)}", {}},
    };
    // SCOPED_TRACE attaches the sheet text to any failure of that case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        EXPECT_EQ(newer_style_sheet_pictures(c.sheet, "http://s.com/x/y.css"), c.pictures);
    }
    // Fixes which sheets get the newer reading: kSheet does, and this http sheet on another host
    // does not.
    EXPECT_FALSE(reads_newer_picture_forms("http://assets.tmall.com/a.css"));
    EXPECT_TRUE(reads_newer_picture_forms(kSheet));
}

// The first check is the fixture page resolved against kItem. The second check uses a hand-written
// page and an http page address.
TEST(SchemeRelativeStyleSheets, TakeTheSchemeOfThePage) {
    const Text page = real_file("tmall_item_served_utf8.html");
    EXPECT_EQ(scheme_relative_style_sheets(page, kItem), (std::vector<Text>{kSheet}));
    EXPECT_EQ(scheme_relative_style_sheets(
                  "<link href=\"//a.com/x.css?v=1\"><link href='//a.com/x.css?v=1'>"
                  "<link href=\"http://b.com/y.css\"><script src=\"//a.com/z.js\"></script>"
                  "// a comment.css",
                  "http://item.taobao.com/item.htm?id=1"),
              (std::vector<Text>{"http://a.com/x.css?v=1"}));
    // A page read from disk has no address: https.
    EXPECT_EQ(scheme_relative_style_sheets("<link href=\"//a.com/x.css\">", "/tmp/item.html"),
              (std::vector<Text>{"https://a.com/x.css"}));
}

// The stage against the Tmall page of 2019, its style sheet and pictures
// served over https (through the test authority's front) and http.
class OtherPictureStage : public ::testing::Test {
protected:
    // The fake market serves the item page, the sheet and every picture, each under its own host
    // and path. A TLS front then sits before the market for https.
    void SetUp() override {
        market.add("detail.tmall.com", "/item.htm", real_file("tmall_item_served_utf8.html"),
                   "text/html;charset=utf-8");
        market.add("g.alicdn.com", kSheet.substr(std::string("https://g.alicdn.com").size()),
                   real_file("tmall_shop.css"), "text/css");
        for (const std::string& address : kSheetPictures) {
            const size_t path = address.find('/', address.find("//") + 2);
            const std::string host =
                address.substr(address.find("//") + 2, path - address.find("//") - 2);
            market.add(host, address.substr(path), picture(address), "image/jpeg");
        }
        // A failed ASSERT in SetUp ends SetUp there, and gtest then skips the test body.
        ASSERT_TRUE(market.start());
        front = std::make_unique<test_support::TlsFront>(market.port());
        ASSERT_TRUE(front->start());
        // The market's routes and the front's routes for the same hosts go to set_connect_to
        // together. This lets both http and https requests reach the fake servers.
        std::vector<std::string> routes = market.routes();
        for (const std::string& r : front->routes(market.hosts())) routes.push_back(r);
        set_connect_to(routes);
        // Both this and set_connect_to are process-wide settings. TearDown undoes them so later
        // tests do not inherit them.
        set_extra_ca_file(test_support::test_authority_file());

        // The folder name carries the process id and the test name, so concurrent runs and the two
        // tests never share files. remove_all first clears anything left by an earlier run.
        root = fs::temp_directory_path() /
               ("qinghe-style-" + std::to_string(test_support::process_id()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // "B" matches batch_folder_name below; both tests look for their files under it.
        fs::create_directories(root / "B");
        controls.save_folder = root.string();
        // With SmartCategorySave on, the first test finds pictures in an item folder and a
        // category folder under numbered names. The second test turns it off.
        controls.options[OptionBox::SmartCategorySave] = true;
        window->job().batch_folder_name = "B";
        window->job().current_address = kItem;
    }
    void TearDown() override {
        set_extra_ca_file("");
        set_connect_to({});
        fs::remove_all(root);
    }
    // The body is built from the address's last three characters (its extension) and the whole
    // address. Each picture's bytes therefore differ, and a saved file's content shows which
    // address it came from.
    static std::string picture(const std::string& address) {
        return demo::tiny_picture(address.substr(address.size() - 3), address);
    }

    demo::FakeMarket market;
    std::unique_ptr<test_support::TlsFront> front;
    // Declared before window because window's initializer takes it, and members are built in
    // declaration order. The stage writes into it what the tests read: style_sheet_box and
    // file_list.
    test_support::RecordingWindow controls;
    std::shared_ptr<MainWindow> window = test_support::make_recording_main_window(controls);
    fs::path root;
};

TEST_F(OtherPictureStage, SavesEveryPictureOfAStyleSheetLinkedWithoutScheme) {
    ItemHarvest harvest;
    harvest.item_folder_name = "600002002001";
    other_picture_stage(*window, harvest);

    // The box receives the sheet's address followed by two CRLF pairs.
    EXPECT_EQ(controls.style_sheet_box, kSheet + "\r\n\r\n");
    // The long-standing "http://" picture first, then the newer forms in order.
    const std::vector<std::string> order = {kSheetPictures[4], kSheetPictures[0],
                                            kSheetPictures[1], kSheetPictures[2],
                                            kSheetPictures[3], kSheetPictures[5]};
    // Files are numbered in download order and keep each picture's own extension. For example,
    // order[0] (T1shopOld.jpg) becomes 1.jpg and order[3] (TB2shopNav.gif) becomes 4.gif.
    const std::vector<std::string> names = {"1.jpg", "2.jpg", "3.png", "4.gif", "5.png", "6.jpg"};
    const fs::path folder = root / "B" / "600002002001" / qinghe::test_support::u8path("其他图片");
    std::string listed;
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(file_bytes(folder / names[i]), picture(order[i])) << names[i];
        listed += order[i] + "\r\n";
    }
    EXPECT_EQ(controls.file_list, listed);
    // Counting the folder's entries shows nothing was saved beside the six expected files.
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.insert(qinghe::test_support::utf8_string(entry.path().filename()));
    EXPECT_EQ(files.size(), names.size());
    EXPECT_EQ(harvest.new_download_count, 6);
}

// With SmartCategorySave off and no item_folder_name, every picture lands directly in B under the
// last segment of its address, such as TB2shopNav.gif.
TEST_F(OtherPictureStage, AFlatHarvestSavesThemUnderTheirServerNames) {
    controls.options[OptionBox::SmartCategorySave] = false;
    ItemHarvest harvest;
    other_picture_stage(*window, harvest);
    for (const std::string& address : kSheetPictures) {
        const std::string name = address.substr(address.rfind('/') + 1);
        EXPECT_EQ(file_bytes(root / "B" / name), picture(address)) << name;
    }
}

}  // namespace
}  // namespace qinghe
