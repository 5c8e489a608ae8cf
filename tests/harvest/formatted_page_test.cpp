// A Taobao page of 2019 as a browser holds it (its scripts spread over lines,
// tests/fixtures/forms2019) harvested from the fake marketplace: the
// description found through the formatted protocol switch, one CSV record
// with bare prices and stocks, and every picture of a style sheet that mixes
// url(http://…) with scheme-relative, https and relative pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/web.h"
#include "demo/fake_market.h"
#include "harvest/harvest_item.h"
#include "package/data_package.h"
#include "support/csv_reader.h"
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
using test_support::gbk;

// The item page, style sheet, description script and sib answer, all served by the fake
// marketplace at these addresses.
const std::string kItem = "http://item.taobao.com/item.htm?id=590001001001";
const std::string kSheet = "http://g.alicdn.com/tb/shop/2.1.0/css/mixed.css";
const std::string kDescription = "http://dscnew.taobao.com/i3/590/001/590001001001/TB1fmtdesc.desc";
const std::string kSib = "http://detailskip.taobao.com/service/getData/1/p1/item/detail/sib.htm";

// The main pictures are saved in this order as 1.jpg to 3.jpg in the main and attribute picture
// folder.
const std::vector<std::string> kMainPictures = {
    "http://gd2.alicdn.com/imgextra/i2/3900119901/TB2fmtA_!!3900119901.jpg",
    "http://gd3.alicdn.com/imgextra/i3/3900119901/TB2fmtB_!!3900119901.jpg",
    "http://gd3.alicdn.com/imgextra/i3/3900119901/TB2skuBrown_!!3900119901.jpg",
};
// The first is named scheme-relative in the description script and is fetched over http; the
// second is https and goes through the TLS front.
const std::vector<std::string> kDescriptionPictures = {
    "http://img.alicdn.com/imgextra/i1/3900119901/TB2fmtDesc1_!!3900119901.jpg",
    "https://img.alicdn.com/imgextra/i2/3900119901/TB2fmtDesc2_!!3900119901.gif",
};
// mixed_forms.css: the url(http://…) picture first, then the other forms in
// sheet order, each once; the scheme-relative copy of the first is not
// fetched again.
const std::vector<std::string> kSheetPictures = {
    "http://img.alicdn.com/tps/i1/T1fmtOld.jpg",
    "http://img.alicdn.com/imgextra/i1/3900119901/TB2fmtBanner.jpg",
    "https://img.alicdn.com/tfs/TB1fmtIcon-16-16.png",
    "http://g.alicdn.com/tb/shop/2.1.0/img/bg.png",
    "http://g.alicdn.com/tb/shop/2.1.0/css/img/tab.gif",
};

// Reads from the forms2019 fixtures, not from the shared fixture folder.
std::string fixture(const std::string& name) {
    return file_bytes(fs::path(QINGHE_FIXTURES_DIR) / "forms2019" / name);
}

// The last three characters give the type, e.g. ".../T1fmtOld.jpg" gives "jpg"; the address goes
// into the body, so every picture's bytes differ.
std::string picture(const std::string& address) {
    return demo::tiny_picture(address.substr(address.size() - 3), address);
}

struct Place {
    std::string host;
    std::string path;  // as the server sees it: without the query
};

// Splits an address into host and path, e.g. kSib gives "detailskip.taobao.com" and
// "/service/getData/1/p1/item/detail/sib.htm"; anything from '?' on is dropped. It needs "//" and
// a '/' after the host, which every address here has.
Place place_of(const std::string& address) {
    const size_t host = address.find("//") + 2;
    const size_t path = address.find('/', host);
    const std::string rest = address.substr(path);
    return {address.substr(host, path - host), rest.substr(0, rest.find('?'))};
}

class FormattedPage2019 : public ::testing::Test {
protected:
    void SetUp() override {
        serve(kItem, fixture("taobao_formatted_gbk.html"), "text/html");
        serve(kSheet, fixture("mixed_forms.css"), "text/css");
        // The description arrives as a script variable whose two paragraphs are joined by a
        // backslash and CRLF.
        serve(kDescription,
              "var desc='<p><img src=\"//img.alicdn.com/imgextra/i1/3900119901/"
              "TB2fmtDesc1_!!3900119901.jpg\"></p>\\\r\n<p><img src=\"https://img.alicdn.com/"
              "imgextra/i2/3900119901/TB2fmtDesc2_!!3900119901.gif\"></p>';",
              "application/javascript");
        // The send city "广东广州" is split into province and city, in columns 4 and 5 of the record.
        serve(kSib, gbk("{\"data\":{\"deliveryFee\":{\"data\":{\"sendCity\":\"广东广州\"}}}}"),
              "application/json");
        for (const auto* list : {&kMainPictures, &kDescriptionPictures, &kSheetPictures}) {
            for (const std::string& address : *list) serve(address, picture(address), "image/jpeg");
        }
        ASSERT_TRUE(market.start());
        // The TLS front stands before the market, so https addresses are answered as well; its
        // routes are added to the market's own.
        front = std::make_unique<test_support::TlsFront>(market.port());
        ASSERT_TRUE(front->start());
        std::vector<std::string> routes = market.routes();
        for (const std::string& route : front->routes(market.hosts())) routes.push_back(route);
        set_connect_to(routes);
        // The test authority makes the front's certificate verify.
        set_extra_ca_file(test_support::test_authority_file());

        // Named by process id and test name, so runs in parallel do not share a folder.
        root = fs::temp_directory_path() /
               ("qinghe-formatted-" + std::to_string(test_support::process_id()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "B");
        controls.save_folder = root.string();
        controls.options[OptionBox::ExportDataPackage] = true;
        controls.options[OptionBox::ShowItemTitle] = false;
        controls.options[OptionBox::RemoveHyperlinks] = false;
        // Independent layout, so the CSV lands in the item folder.
        controls.independent_package = true;
        reset_data_package();
    }
    void TearDown() override {
        set_extra_ca_file("");
        set_connect_to({});
        reset_data_package();
        fs::remove_all(root);
    }
    void serve(const std::string& address, const std::string& body, const std::string& type) {
        const Place place = place_of(address);
        market.add(place.host, place.path, body, type);
    }
    // Drives the whole harvest for a batch of one address in folder B.
    void harvest() {
        BatchJob& job = window->job();
        job.current_address = kItem;
        job.batch_folder_name = "B";
        job.current_index = 1;
        job.address_count = 1;
        job.progress_tag = "1/1";
        harvest_item(*window);
    }

    demo::FakeMarket market;
    std::unique_ptr<test_support::TlsFront> front;
    test_support::RecordingWindow controls;
    std::shared_ptr<MainWindow> window = test_support::make_recording_main_window(controls);
    fs::path root;
};

TEST_F(FormattedPage2019, EveryPictureAndOneRecordOnOneLine) {
    harvest();
    // The item folder is named by the item id and a fixed suffix.
    const fs::path folder = root / "B" / qinghe::test_support::u8path("590001001001_青禾淘图");

    const std::vector<std::string> main_names = {"1.jpg", "2.jpg", "3.jpg"};
    for (size_t i = 0; i < kMainPictures.size(); ++i) {
        EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("主图及属性图") / main_names[i]),
                  picture(kMainPictures[i]))
            << main_names[i];
    }
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("宝贝描述") / "A0.jpg"),
              picture(kDescriptionPictures[0]));
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("宝贝描述") / "A1.gif"),
              picture(kDescriptionPictures[1]));

    // Sheet pictures are numbered in sheet order and keep their own extension.
    const std::vector<std::string> sheet_names = {"1.jpg", "2.jpg", "3.png", "4.png", "5.gif"};
    std::set<std::string> other_files;
    for (const auto& entry :
         fs::directory_iterator(folder / qinghe::test_support::u8path("其他图片")))
        other_files.insert(entry.path().filename().string());
    EXPECT_EQ(other_files, std::set<std::string>(sheet_names.begin(), sheet_names.end()));
    for (size_t i = 0; i < kSheetPictures.size(); ++i) {
        EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("其他图片") / sheet_names[i]),
                  picture(kSheetPictures[i]))
            << sheet_names[i];
    }
    // Named twice in each form, each picture is fetched once.
    EXPECT_EQ(market.request_count("img.alicdn.com", "/tps/i1/T1fmtOld.jpg"), 1);
    EXPECT_EQ(market.request_count("g.alicdn.com", "/tb/shop/2.1.0/css/img/tab.gif"), 1);
    // The style-sheet box lists the one sheet, followed by an empty line.
    EXPECT_EQ(controls.style_sheet_box, kSheet + "\r\n\r\n");

    // One record after the three header lines, none of its fields broken.
    const std::string csv =
        file_bytes(folder / qinghe::test_support::u8path("青禾淘图CSV独立数据包.csv"));
    const auto records = test_support::read_csv(csv);
    ASSERT_EQ(records.size(), 4u);
    const auto& row = records[3];
    ASSERT_EQ(row.size(), 58u);
    // Four line ends in the file: the line continuation in the description adds none.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);
    EXPECT_EQ(row[0], gbk("青禾手工头层牛皮短款钱包"));
    EXPECT_EQ(row[1], "50012010");
    EXPECT_EQ(row[4], gbk("广东"));
    EXPECT_EQ(row[5], gbk("广州"));
    EXPECT_EQ(row[7], "88.00");
    // Price and stock for each SKU: price:stock::property pairs;, with bare numbers.
    EXPECT_EQ(row[30], "96.00:12::20509:28315;1627207:28341;88.00:5::20509:28314;1627207:28341;");
    EXPECT_EQ(row[34], gbk("20509:28315:大号（加厚）;20509:28314:小号;1627207:28341:复古棕;"));
}

}  // namespace
}  // namespace qinghe
