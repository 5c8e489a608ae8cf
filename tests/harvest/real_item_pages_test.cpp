// Item pages of 2017-2020 and of 2023 on, served by the fake marketplace
// (over http and https) or read from disk as a browser saved them: the
// gallery and SKU pictures at full size and nothing else, the description
// fetched and made local, blocked pages reported and left without folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "base/web.h"
#include "demo/fake_market.h"
#include "harvest/harvest_item.h"
#include "support/file_bytes.h"
#include "support/gbk_literal.h"
#include "support/native_names.h"
#include "support/recording_window.h"
#include "support/test_platform.h"
#include "support/tls_front.h"

namespace qinghe {
namespace {

namespace fs = std::filesystem;
using demo::FakeMarket;
using test_support::file_bytes;
using test_support::gbk;
using test_support::RecordingWindow;
using test_support::TlsFront;

// Batch folder name that each harvest writes under. SetUp creates it below the save folder, and
// item_folder and the blocked-page test list it to see what a harvest left.
const std::string kBatch = "B";

// Reads a fixture's bytes from below QINGHE_FIXTURES_DIR, the directory the build passes in; names
// are relative, such as "real/" followed by a file name.
std::string fixture(const std::string& name) {
    return file_bytes(fs::path(QINGHE_FIXTURES_DIR) / name);
}

// Turns each %XX escape into the one byte its two hex digits give and copies every other
// character. A '%' is decoded only when two characters follow it. Example: "a%7Cb%5E" gives
// "a|b^".
std::string percent_decoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Moves onto the second hex digit; the loop's ++i then steps past it.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Key the fake market files bodies under, so a body served under one form of an address is found
// again from any form naming the same host and path.
struct Place {
    std::string host;
    std::string path;  // as the server sees it: no query, escapes decoded
};

// Cuts the text after the first "//" and splits it at the next '/' into host and path, then drops
// the query and decodes escapes. An address with host h.x and rest a%7Cb?id=1 gives host "h.x" and
// path "/a|b". The scheme is ignored, and the address needs a '/' after the host.
Place place_of(const std::string& address) {
    std::string rest = address.substr(address.find("//") + 2);
    size_t slash = rest.find('/');
    std::string path = rest.substr(slash);
    return {rest.substr(0, slash), percent_decoded(path.substr(0, path.find('?')))};
}

// Returns the first of .jpg, .png and .gif found anywhere in the address, checked in that order,
// else .jpg. It both names the expected saved files and picks the served picture's type, so an
// address ending "...Desc2_!!....png" gives ".png".
std::string extension_of(const std::string& address) {
    for (const char* extension : {".jpg", ".png", ".gif"}) {
        if (address.find(extension) != std::string::npos) return extension;
    }
    return ".jpg";
}

// One page to harvest, with every picture the harvest must save from it and nothing more. An empty
// address means the page is read from disk; an empty description address means no description is
// served and none is expected.
struct ItemPageCase {
    const char* fixture;                     // below tests/fixtures
    const char* address;                     // where it is served; empty: read from disk
    const char* content_type;                // of the served page
    std::vector<std::string> main_pictures;  // gallery, then SKU pictures
    // Where the description is served; the test serves it only when this is non-empty.
    const char* description_address;
    const char* description_answer;  // a fixture of tests/fixtures/real, or the answer itself
    // Expected description pictures in page order, named from first_description_name's number
    // upward.
    std::vector<std::string> description_pictures;
    const char* first_description_name;  // "A0.jpg" (Taobao, Tmall) or "A1.jpg" (1688)
};

// An inline description answer: its '<' makes the test serve it as given rather than read it as a
// fixture name. The first img holds the picture in data-src and a placeholder gif in src. Only the
// data-src picture and the second img's png are expected, so saving the gif, which
// serve_every_picture_of also serves, fails the case.
const char* const kTmallIceDescription =
    "<!DOCTYPE html><html><head><link rel=\"stylesheet\" href=\"//g.alicdn.com/desc/a.css\"></head>"
    "<body><div class=\"descV8-container\"><img data-src=\"//img.alicdn.com/imgextra/i1/2201168000001/"
    "O1CN01qhRobDesc1_!!2201168000001.jpg\" src=\"//g.alicdn.com/s.gif\">"
    "<p>激光导航</p><img src=\"https://img.alicdn.com/imgextra/i2/2201168000001/"
    "O1CN01qhRobDesc2_!!2201168000001.png\"></div></body></html>";

// A description answered as a script whose string holds escaped HTML. One img address has a scheme
// and one is scheme-relative, and both are expected, so the harvest has to read addresses out of
// the escaped text.
const char* const k1688OfferDescription =
    "var offer_details={\"content\":\"<p><img src=\\\"https://cbu01.alicdn.com/img/ibank/"
    "O1CN01qhMugDesc1_!!2209000000101-0-cib.jpg\\\" /></p><p>景德镇陶瓷</p><p><img src=\\\"//cbu01."
    "alicdn.com/img/ibank/O1CN01qhMugDesc2_!!2209000000101-0-cib.gif\\\" /></p>\"};";

// Built once on first call and shared afterwards. The instantiation below takes its size, and
// SavedPageTakesTheItemAddressFromThePage reads entry 3 by index, so inserting or reordering cases
// has to keep that entry in place.
const std::vector<ItemPageCase>& item_page_cases() {
    static const std::vector<ItemPageCase> cases = {
        {"real/taobao_item_served_gbk.html",
         "http://item.taobao.com/item.htm?id=588001001001",
         "text/html",
         {"https://gd2.alicdn.com/imgextra/i2/3900118801/TB2tbA_!!3900118801.jpg",
          "https://gd3.alicdn.com/imgextra/i3/3900118801/TB2tbB_!!3900118801.jpg",
          "https://gd1.alicdn.com/imgextra/i1/3900118801/TB2tbC_!!3900118801.png",
          "https://gd4.alicdn.com/imgextra/i4/3900118801/TB2tbD_!!3900118801.jpg"},
         // An http page takes the http branch of the protocol switch.
         "http://dsc.taobaocdn.com/i2/588/001/588001001001/"
         "TB1dQtb01.desc%7Cvar%5Edesc%3Bsign%5Eab12cd34%3Blang%5Egbk%3Bt%5E1577836800",
         "taobao_desc.js",
         {"https://img.alicdn.com/imgextra/i1/3900118801/TB2tbDesc1_!!3900118801.jpg",
          "https://img.alicdn.com/imgextra/i2/3900118801/TB2tbDesc2_!!3900118801.jpg",
          "http://img.alicdn.com/imgextra/i3/3900118801/TB2tbDesc3_!!3900118801.gif"},
         "A0.jpg"},
        {"real/tmall_item_served_utf8.html",
         "https://detail.tmall.com/item.htm?id=600002002001",
         "text/html;charset=utf-8",
         {"https://img.alicdn.com/imgextra/i1/2206655443/O1CN01tmA_!!2206655443.jpg",
          "https://img.alicdn.com/imgextra/i2/2206655443/O1CN01tmB_!!2206655443.jpg",
          "https://img.alicdn.com/imgextra/i3/2206655443/O1CN01tmC_!!2206655443.jpg",
          "https://img.alicdn.com/imgextra/i4/2206655443/O1CN01tmD_!!2206655443.png",
          "https://img.alicdn.com/imgextra/i1/2206655443/O1CN01tmE_!!2206655443.jpg"},
         "https://dscnew.taobao.com/i4/600/002/600002002001/"
         "TB1tmdesc01.desc%7Cvar%5Edesc%3Bsign%5Ecd34ef56%3Blang%5Egbk%3Bt%5E1577836800",
         "tmall_desc.js",
         {"https://img.alicdn.com/imgextra/i1/2206655443/O1CN01tmDesc1_!!2206655443.jpg",
          "https://img.alicdn.com/imgextra/i2/2206655443/O1CN01tmDesc2_!!2206655443.jpg",
          "https://img.alicdn.com/imgextra/i3/2206655443/O1CN01tmDesc3_!!2206655443.gif",
          "http://img.alicdn.com/imgextra/i4/2206655443/O1CN01tmDesc4_!!2206655443.png"},
         "A0.jpg"},
        {"real/ali1688_offer_served_gbk.html",
         "https://detail.1688.com/offer/610003003001.html",
         "text/html",
         {"https://cbu01.alicdn.com/img/ibank/2019/142/552/11844255241_2126953827.jpg",
          "https://cbu01.alicdn.com/img/ibank/2019/143/552/11844255242_2126953827.jpg",
          "https://cbu01.alicdn.com/img/ibank/2019/144/552/11844255243_2126953827.jpg"},
         "https://img.alicdn.com/tfscom/TB1d1688desc01",
         "ali1688_desc.js",
         {"https://cbu01.alicdn.com/img/ibank/2019/150/552/11844255250_2126953827.jpg",
          "https://cbu01.alicdn.com/img/ibank/2019/151/552/11844255251_2126953827.jpg",
          "http://cbu01.alicdn.com/img/ibank/2019/152/552/11844255252_2126953827.jpg"},
         "A1.jpg"},
        {"real/taobao_item_saved_utf8.html",
         "",
         "",
         {"https://gd2.alicdn.com/imgextra/i1/2200711111/O1CN01sdA_!!2200711111.jpg",
          "https://gd2.alicdn.com/imgextra/i2/2200711111/O1CN01sdB_!!2200711111.jpg",
          "https://gd2.alicdn.com/imgextra/i3/2200711111/O1CN01sdC_!!2200711111.jpg"},
         "https://desc.alicdn.com/i1/588/001/588001001002/"
         "TB1dQtb02.desc%7Cvar%5Edesc%3Bsign%5Eef56ab78%3Blang%5Egbk%3Bt%5E1590969600",
         "taobao_saved_desc.js",
         {"https://img.alicdn.com/imgextra/i4/2200711111/O1CN01sdDesc1_!!2200711111.jpg",
          "https://img.alicdn.com/imgextra/i1/2200711111/O1CN01sdDesc2_!!2200711111.png"},
         "A0.jpg"},
        {"real/ali1688_offer_saved_utf8.html",
         "",
         "",
         {"https://cbu01.alicdn.com/img/ibank/2020/511/733/12000000011_987654321.jpg",
          "https://cbu01.alicdn.com/img/ibank/2020/512/733/12000000012_987654321.jpg"},
         "https://img.alicdn.com/tfscom/TB1d1688desc02",
         "ali1688_saved_desc.js",
         {"https://cbu01.alicdn.com/img/ibank/2020/520/733/12000000020_987654321.jpg"},
         "A1.jpg"},
        // Over http: the test certificate names no host as deep as market.m.taobao.com.
        {"embedded/tmall_ice_served.html",
         "http://detail.tmall.com/item.htm?id=700000300301",
         "text/html;charset=utf-8",
         {"https://img.alicdn.com/imgextra/i1/2201168000001/O1CN01qhRobA_!!2201168000001.jpg",
          "https://img.alicdn.com/imgextra/i2/2201168000001/O1CN01qhRobB_!!2201168000001.jpg",
          "https://img.alicdn.com/imgextra/i3/2201168000001/O1CN01qhRobC_!!2201168000001.jpg",
          "https://gw.alicdn.com/bao/uploaded/i1/2201168000001/O1CN01qhSkuWhite_!!2201168000001.jpg",
          "https://gw.alicdn.com/bao/uploaded/i2/2201168000001/O1CN01qhSkuBlack_!!2201168000001.jpg"},
         "http://market.m.taobao.com/app/detail-project/desc/index.html?id=700000300301",
         kTmallIceDescription,
         {"https://img.alicdn.com/imgextra/i1/2201168000001/O1CN01qhRobDesc1_!!2201168000001.jpg",
          "https://img.alicdn.com/imgextra/i2/2201168000001/O1CN01qhRobDesc2_!!2201168000001.png"},
         "A0.jpg"},
        {"embedded/taobao_ice_saved.html",
         "",
         "",
         {"https://img.alicdn.com/imgextra/i4/3900218802/O1CN01qhDressA_!!3900218802.jpg",
          "https://img.alicdn.com/imgextra/i1/3900218802/O1CN01qhDressB_!!3900218802.jpg",
          "https://img.alicdn.com/imgextra/i2/3900218802/O1CN01qhDressC_!!3900218802.png",
          "https://img.alicdn.com/imgextra/i3/3900218802/O1CN01qhDressD_!!3900218802.jpg",
          "https://gw.alicdn.com/bao/uploaded/i4/3900218802/O1CN01qhSkuBlue_!!3900218802.jpg",
          "https://gw.alicdn.com/bao/uploaded/i1/3900218802/O1CN01qhSkuCream_!!3900218802.jpg"},
         "",
         "",
         {},
         ""},
        {"embedded/ali1688_offer_served.html",
         "https://detail.1688.com/offer/710000000101.html",
         "text/html;charset=utf-8",
         {"https://cbu01.alicdn.com/img/ibank/O1CN01qhMugA_!!2209000000101-0-cib.jpg",
          "https://cbu01.alicdn.com/img/ibank/O1CN01qhMugB_!!2209000000101-0-cib.jpg",
          "https://cbu01.alicdn.com/img/ibank/O1CN01qhMugC_!!2209000000101-0-cib.png",
          "https://cbu01.alicdn.com/img/ibank/O1CN01qhMugD_!!2209000000101-0-cib.jpg",
          "https://cbu01.alicdn.com/img/ibank/O1CN01qhSkuBlue_!!2209000000101-0-cib.jpg",
          "https://cbu01.alicdn.com/img/ibank/O1CN01qhSkuGreen_!!2209000000101-0-cib.jpg",
          "https://cbu01.alicdn.com/img/ibank/O1CN01qhSkuPink_!!2209000000101-0-cib.jpg"},
         "https://itemcdn.tmall.com/1688offer/icoss71000000010100qh0a1b2c3d",
         k1688OfferDescription,
         {"https://cbu01.alicdn.com/img/ibank/O1CN01qhMugDesc1_!!2209000000101-0-cib.jpg",
          "https://cbu01.alicdn.com/img/ibank/O1CN01qhMugDesc2_!!2209000000101-0-cib.gif"},
         "A1.jpg"},
        {"embedded/ali1688_logged_out_saved.html",
         "",
         "",
         {"https://cbu01.alicdn.com/img/ibank/O1CN01qhToyA_!!2209000000303-0-cib.jpg",
          "https://cbu01.alicdn.com/img/ibank/O1CN01qhToyB_!!2209000000303-0-cib.jpg",
          "https://cbu01.alicdn.com/img/ibank/O1CN01qhToyRed_!!2209000000303-0-cib.jpg",
          "https://cbu01.alicdn.com/img/ibank/O1CN01qhToyYellow_!!2209000000303-0-cib.jpg"},
         "",
         "",
         {},
         ""},
    };
    return cases;
}

// Each test adds the bodies it needs to the fake market, calls start, then harvests one line and
// inspects the save folder below its own temporary root.
class RealItemPages : public ::testing::Test {
public:
protected:
    // The root is named by process id and test name, so runs side by side never share it, and it
    // is removed first in case an earlier run left it behind. Four options are switched off here;
    // the blocked-page test turns the data package back on before start.
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("qinghe-real-" + std::to_string(test_support::process_id()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        save = root / "save";
        fs::create_directories(save / kBatch);
        // The harvest's save folder; item folders appear below save/B.
        controls.save_folder = save.string();
        controls.options[OptionBox::ExportDataPackage] = false;
        controls.options[OptionBox::DownloadOtherPictures] = false;
        controls.options[OptionBox::ShowItemTitle] = false;
        controls.options[OptionBox::RemoveHyperlinks] = false;
    }
    // Clears the connect-to routes and the extra CA file that start set, so the next test begins
    // without them, then deletes the root.
    void TearDown() override {
        set_connect_to({});
        set_extra_ca_file({});
        fs::remove_all(root);
    }

    // Serves a tiny picture at every address the text names (thumbnails,
    // recommended items, icons and trackers too), so that a harvest saving
    // more than the item's pictures is seen.
    void serve_every_picture_of(const std::string& text) {
        // Matches an optional http: or https:, then "//", a host ending in a dot and lowercase
        // letters, and a path up to a quote, whitespace, parenthesis, angle bracket or backslash.
        // In k1688OfferDescription the gif's path therefore ends before the escaped quote. Any
        // address counts, not only pictures.
        static const std::regex address(R"((https?:)?//([A-Za-z0-9.-]+\.[a-z]+)(/[^"'\s()<>\\]*))");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), address);
             it != std::sregex_iterator(); ++it) {
            // Rewritten to https only to give place_of a scheme. The key is host and path, so http
            // and https forms of one address share a body.
            Place place = place_of("https:" + it->str().substr(it->str().find("//")));
            // Only addresses without a body get the placeholder, so the pictures served first from
            // the case lists keep the bodies the saved files are compared against.
            if (market.body(place.host, place.path).empty()) {
                market.add(place.host, place.path,
                           demo::tiny_picture("jpg", place.host + place.path));
            }
        }
    }
    // Files the body under host and decoded path. The query is dropped, so "item.htm?id=..." and
    // any other query on that path get the same body.
    void serve(const std::string& address, const std::string& body, const std::string& type) {
        Place place = place_of(address);
        market.add(place.host, place.path, body, type);
    }
    // Starts the market, then a TLS front forwarding to its port. Both the market's own routes and
    // the front's routes for the market's hosts go to set_connect_to, with the test authority file
    // as an extra CA. A failing ASSERT here ends only start, not the calling test.
    void start() {
        ASSERT_TRUE(market.start());
        front = std::make_unique<TlsFront>(market.port());
        ASSERT_TRUE(front->start());
        std::vector<std::string> routes = market.routes();
        for (const std::string& route : front->routes(market.hosts())) routes.push_back(route);
        set_connect_to(routes);
        set_extra_ca_file(test_support::test_authority_file());
    }
    // Sets the job up as a one-address batch, item 1 of 1 with tag "1/1", which is the bracketed
    // "1/1" the blocked-page status begins with.
    void harvest(const std::string& line) {
        BatchJob& job = window->job();
        job.current_address = line;
        job.batch_folder_name = kBatch;
        job.current_index = 1;
        job.address_count = 1;
        job.progress_tag = "1/1";
        harvest_item(*window);
    }
    // What the market serves at the address, looked up the same way serve filed it; saved files
    // are compared with it byte for byte.
    std::string body(const std::string& address) const {
        Place place = place_of(address);
        return market.body(place.host, place.path);
    }
    // The one item folder the harvest made.
    fs::path item_folder() const {
        std::vector<fs::path> folders;
        for (const auto& entry : fs::directory_iterator(save / kBatch))
            folders.push_back(entry.path());
        EXPECT_EQ(folders.size(), 1u);
        return folders.empty() ? fs::path{} : folders.front();
    }
    // Names come back as UTF-8 so they compare with the UTF-8 literals of the expected sets. A
    // folder that does not exist gives an empty set, which a case without description pictures
    // expects.
    std::set<std::string> files_in(const fs::path& folder) const {
        std::set<std::string> names;
        if (!fs::exists(folder)) return names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(qinghe::test_support::utf8_string(entry.path().filename()));
        return names;
    }

    FakeMarket market;
    std::unique_ptr<TlsFront> front;
    RecordingWindow controls;
    // Built from controls in its initializer, which works because controls is declared, and so
    // constructed, before it.
    std::shared_ptr<MainWindow> window = make_recording_main_window(controls);
    fs::path root;
    fs::path save;
};

// The parameter is an index into item_page_cases.
class ItemPages : public RealItemPages, public ::testing::WithParamInterface<size_t> {};

// Each listed picture is served with its own body, and every other address in the page or
// description gets a placeholder. The item folder must then hold exactly the listed pictures,
// named by position, with the description page pointing at local copies.
TEST_P(ItemPages, GalleryAndSkuPicturesAtFullSizeAndTheDescriptionMadeLocal) {
    const ItemPageCase& c = item_page_cases()[GetParam()];
    const std::string page = fixture(c.fixture);
    ASSERT_FALSE(page.empty());
    // Both lists are served as image/jpeg whatever their extension; the body's kind comes from the
    // extension without its dot.
    for (const auto* list : {&c.main_pictures, &c.description_pictures}) {
        for (const std::string& address : *list) {
            serve(address, demo::tiny_picture(extension_of(address).substr(1), address),
                  "image/jpeg");
        }
    }
    serve_every_picture_of(page);
    std::string answer;
    // An empty description_address leaves the description unserved.
    if (*c.description_address) {
        // A text without '<' names a fixture below real/, so "taobao_desc.js" is read from disk,
        // while kTmallIceDescription is served as it stands.
        const bool is_fixture = std::string(c.description_answer).find('<') == std::string::npos;
        answer = is_fixture ? fixture(std::string("real/") + c.description_answer)
                            : c.description_answer;
        serve(c.description_address, answer, "application/javascript");
        // The description's own addresses get placeholders too, so a stray picture or stylesheet
        // saved from it shows up as an extra file.
        serve_every_picture_of(answer);
    }
    std::string line;
    // Served pages are harvested by address with their content type; the others by the fixture's
    // file path.
    if (*c.address) {
        serve(c.address, page, c.content_type);
        line = c.address;
    } else {
        line = (fs::path(QINGHE_FIXTURES_DIR) / c.fixture).string();
    }
    // Called only after every body has been added.
    start();
    harvest(line);

    const fs::path folder = item_folder();
    std::set<std::string> expected_main;
    for (size_t i = 0; i < c.main_pictures.size(); ++i) {
        // Main pictures are named by position from 1 with their own extension, gallery first, then
        // SKU. So the fourth picture of the second case, a png, is "4.png".
        const std::string name = std::to_string(i + 1) + extension_of(c.main_pictures[i]);
        expected_main.insert(name);
        EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("主图及属性图") / name),
                  body(c.main_pictures[i]))
            << name;
    }
    // Set equality fails on any extra file, such as a thumbnail or a recommended item's picture
    // served by serve_every_picture_of.
    EXPECT_EQ(files_in(folder / qinghe::test_support::u8path("主图及属性图")), expected_main);

    std::set<std::string> expected_description;
    const std::string description_page =
        file_bytes(folder / qinghe::test_support::u8path("宝贝描述") /
                   qinghe::test_support::u8path("详情.html"));
    // "A0" or "A1"; a case without description pictures names none.
    const std::string_view first_name = c.first_description_name;
    // Only the digit after 'A' is read, so "A1.jpg" starts numbering at 1. An empty name gives 0,
    // and such cases list no pictures.
    const int first = first_name.size() > 1 ? first_name[1] - '0' : 0;
    for (size_t i = 0; i < c.description_pictures.size(); ++i) {
        // Example: the served offer case starts at 1 with a jpg and then a gif, so it expects
        // A1.jpg and A2.gif.
        const std::string name =
            "A" + std::to_string(first + i) + extension_of(c.description_pictures[i]);
        expected_description.insert(name);
        EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("宝贝描述") / name),
                  body(c.description_pictures[i]))
            << name;
        // The page has to link the local copy, with the link in the bytes gbk gives for it.
        EXPECT_NE(
            description_page.find(gbk(
                qinghe::test_support::file_link(folder / qinghe::test_support::u8path("宝贝描述") / name))),
            std::string::npos)
            << name;
        // The picture's decoded server path must also be gone, so a remote address with only its
        // host or scheme changed does not pass.
        EXPECT_EQ(description_page.find(place_of(c.description_pictures[i]).path),
                  std::string::npos)
            << name;
    }
    if (!c.description_pictures.empty()) expected_description.insert("详情.html");
    std::set<std::string> description_files =
        files_in(folder / qinghe::test_support::u8path("宝贝描述"));
    // The description page is taken out of both sets, so only picture files are compared; a case
    // without description pictures must leave nothing else in that folder.
    description_files.erase("详情.html");
    expected_description.erase("详情.html");
    EXPECT_EQ(description_files, expected_description);
}

// One run per case, with indices 0 through the case count minus one.
INSTANTIATE_TEST_SUITE_P(Fixtures, ItemPages,
                         ::testing::Range<size_t>(0, item_page_cases().size()));

// A page saved from the browser names its item: the folder takes the id, the
// record file the item address; a file:// line reads the same page.
TEST_F(RealItemPages, SavedPageTakesTheItemAddressFromThePage) {
    const std::string path =
        (fs::path(QINGHE_FIXTURES_DIR) / "real/taobao_item_saved_utf8.html").string();
    // Case 3 in item_page_cases is this same fixture, so its main pictures are the ones served
    // here.
    for (const std::string& address : item_page_cases()[3].main_pictures) {
        serve(address, demo::tiny_picture("jpg", address), "image/jpeg");
    }
    serve_every_picture_of(fixture("real/taobao_item_saved_utf8.html"));
    start();
    for (const std::string& line : {path, "file://" + path}) {
        SCOPED_TRACE(line);
        // Emptied between the two lines so the second harvest cannot pass on the first one's
        // folder.
        fs::remove_all(save / kBatch);
        fs::create_directories(save / kBatch);
        harvest(line);
        // The folder takes the item id 588001001002 from the page, since neither line holds it,
        // followed by a fixed suffix.
        const fs::path folder =
            save / kBatch / qinghe::test_support::u8path("588001001002_青禾淘图");
        // The record file holds the title in GBK, CRLF, then the item address read from the page,
        // with https.
        EXPECT_EQ(
            file_bytes(folder / qinghe::test_support::u8path("淘图记录.txt")),
            gbk("2020新款女士真丝连衣裙") + "\r\nhttps://item.taobao.com/item.htm?id=588001001002");
        // Three, the number of case 3's main pictures.
        EXPECT_EQ(files_in(folder / qinghe::test_support::u8path("主图及属性图")).size(), 3u);
    }
}

// Answers in place of the item: reported, no folders, no row.
TEST_F(RealItemPages, BlockedPagesAreReportedAndLeaveNothing) {
    // Each fixture is served under its own path; the json one is served as text/html like the
    // rest.
    const char* const blocked[] = {
        "blocked_1688_security_x5.html",   "blocked_taobao_slider.html",
        "blocked_taobao_antispider.json",  "blocked_taobao_login_redirect.html",
        "blocked_tmall_sec_redirect.html", "blocked_taobao_punish.html"};
    for (const char* name : blocked) {
        serve(std::string("https://item.taobao.com/") + name, fixture(std::string("real/") + name),
              "text/html");
    }
    // Turned on so that even with the data package export enabled, a blocked page must write
    // nothing.
    controls.options[OptionBox::ExportDataPackage] = true;
    start();
    for (const char* name : blocked) {
        SCOPED_TRACE(name);
        // Cleared so each check sees only this harvest's status.
        controls.status.clear();
        // The query is dropped when bodies are filed, so this line reaches the body served under
        // the bare name.
        harvest(std::string("https://item.taobao.com/") + name + "?id=588001001009");
        EXPECT_EQ(controls.status,
                  gbk("（1/1）被网站拦截，请在浏览器中打开宝贝页面并另存为网页后拖入本软件"));
        // Neither an item folder nor any other file may appear.
        EXPECT_TRUE(fs::is_empty(save / kBatch));
    }
}

}  // namespace
}  // namespace qinghe
