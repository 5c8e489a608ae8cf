// qinghe-taotu-cli --cookies: an item page that the marketplace serves only
// with the seller's login cookie is harvested when the cookies.txt file
// holds it, and the cookie is never written back to the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "demo/fake_market.h"
#include "demo/loopback_server.h"
#include "support/file_bytes.h"
#include "support/native_names.h"
#include "support/test_platform.h"

namespace {

namespace fs = std::filesystem;
using qinghe::demo::FakeMarket;
using qinghe::demo::LoopbackServer;
using qinghe::test_support::file_bytes;

// The cookie file's `.taobao.com` line, in Netscape form, turns into exactly this header value.
// The gate only needs it as a substring, but the first test demands the whole header equal it, so
// no other cookie may go along.
constexpr char kLoginCookie[] = "cookie2=seller-session";

// The demo's Taobao item behind a gate that wants the login cookie; every
// other host of the demo marketplace serves as usual.
class CliCookies : public ::testing::Test {
protected:
    // A fatal ASSERT here skips the test body, so a test never runs against a half-built market or
    // gate.
    void SetUp() override {
        root = qinghe::test_support::make_temporary_folder("qinghe-cookies");
        ASSERT_FALSE(root.empty());
        fs::create_directory(root / "save");
        qinghe::demo::add_demo_items(market);
        ASSERT_TRUE(market.start());
        // Keeps the market's own item bytes so the gate can serve them unchanged; the pictures the
        // page names still come from the market through its routes.
        item_page = market.body("item.taobao.com", "/item.htm");
        // What the marketplace sends a visitor without the login cookie.
        login_page =
            file_bytes(fs::path(QINGHE_FIXTURES_DIR) / "real/blocked_taobao_login_redirect.html");
        ASSERT_FALSE(login_page.empty());
        // The handler runs on the server's threads, so every read of cookies_seen by a test takes
        // the same mutex.
        gate.server().Get("/item.htm",
                          [this](const httplib::Request& request, httplib::Response& response) {
                              // With no Cookie header this is the empty string, which the second
                              // test expects for every request.
                              const std::string cookie = request.get_header_value("Cookie");
                              {
                                  std::lock_guard lock(mutex);
                                  cookies_seen.push_back(cookie);
                              }
                              // A substring match, so extra cookies would still open the gate; the
                              // first test catches extras by comparing the whole header.
                              if (cookie.find(kLoginCookie) != std::string::npos)
                                  response.set_content(item_page, "text/html; charset=gbk");
                              else
                                  response.set_content(login_page, "text/html; charset=utf-8");
                          });
        ASSERT_TRUE(gate.start());
        routes.push_back("item.taobao.com:80:127.0.0.1:" + std::to_string(gate.port()));
        for (const std::string& route : market.routes()) {
            if (route.rfind("item.taobao.com:", 0) != 0) routes.push_back(route);
        }
        // Id 1001 here is the id main_picture expects in the item folder's name.
        std::ofstream(root / "list.txt", std::ios::binary)
            << "http://item.taobao.com/item.htm?id=1001\n";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Takes args by value so the routes can be appended to a copy, each as a `--connect-to` pair.
    int run(std::vector<std::string> args) {
        for (const std::string& r : routes) {
            args.push_back("--connect-to");
            args.push_back(r);
        }
        // Creates or truncates an empty stdin file, so the program reads nothing from standard
        // input.
        std::ofstream(root / "stdin", std::ios::binary).flush();
        return qinghe::test_support::run_program(QINGHE_CLI_PATH, args, root, root / "stdin",
                                                 root / "stdout", root / "stderr");
    }

    // Looks only in the first entry of the save folder, which the tests leave holding just the
    // batch folder; with no batch it returns an empty path, which does not exist.
    fs::path main_picture() const {
        for (const auto& batch : fs::directory_iterator(root / "save"))
            return batch.path() / qinghe::test_support::u8path("1001_青禾淘图") /
                   qinghe::test_support::u8path("主图及属性图") / "1.jpg";
        return {};
    }

    FakeMarket market;
    LoopbackServer gate;
    std::string item_page;
    std::string login_page;
    std::mutex mutex;
    std::vector<std::string> cookies_seen;
    std::vector<std::string> routes;
    fs::path root;
};

// The file holds the login cookie for the item's domain and a different value for another domain;
// only the first may reach the gate.
TEST_F(CliCookies, APageThatWantsTheLoginCookieIsHarvestedWithIt) {
    const std::string cookie_file =
        "# Netscape HTTP Cookie File\n"
        ".taobao.com\tTRUE\t/\tFALSE\t0\tcookie2\tseller-session\n"
        ".tmall.com\tTRUE\t/\tFALSE\t0\tcookie2\tother-shop\n";
    std::ofstream(root / "cookies.txt", std::ios::binary) << cookie_file;
    const int status = run({"--cookies", (root / "cookies.txt").string(), "--no-export", "--save",
                            (root / "save").string(), (root / "list.txt").string()});
    EXPECT_EQ(status, 0) << file_bytes(root / "stderr");
    EXPECT_EQ(file_bytes(main_picture()),
              market.body("img01.taobaocdn.com", "/bao/uploaded/i1/1001/main1.jpg"));
    std::lock_guard lock(mutex);
    // Without this the loop below could pass having checked nothing.
    ASSERT_FALSE(cookies_seen.empty());
    for (const std::string& cookie : cookies_seen) EXPECT_EQ(cookie, kLoginCookie);
    // The file must come back byte for byte as written: the run neither adds nor rewrites cookies.
    EXPECT_EQ(file_bytes(root / "cookies.txt"), cookie_file);
}

// The only cookie is for another domain, so no Cookie header matches and the gate answers every
// request with the login page.
TEST_F(CliCookies, WithoutTheCookieOnlyTheLoginPageComes) {
    std::ofstream(root / "cookies.txt", std::ios::binary)
        << ".tmall.com\tTRUE\t/\tFALSE\t0\tcookie2\tseller-session\n";
    const int status = run({"--cookies", (root / "cookies.txt").string(), "--no-export", "--save",
                            (root / "save").string(), (root / "list.txt").string()});
    // Exit 1 here, unlike the 2 of the refused cookie files below.
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(fs::exists(main_picture()));
    std::lock_guard lock(mutex);
    // No assertion that requests came, so an empty list also passes.
    for (const std::string& cookie : cookies_seen) EXPECT_EQ(cookie, "");
}

// Two files are refused: one that does not exist, and one whose line is a bare name=value without
// the tab-separated fields.
TEST_F(CliCookies, AnUnusableCookieFileRefusesTheRun) {
    std::ofstream(root / "not-cookies.txt", std::ios::binary) << "cookie2=seller-session\n";
    for (const fs::path& file : {root / "missing.txt", root / "not-cookies.txt"}) {
        EXPECT_EQ(run({"--cookies", file.string(), "--save", (root / "save").string(),
                       (root / "list.txt").string()}),
                  2)
            << file;
        EXPECT_NE(file_bytes(root / "stderr").find("--cookies"), std::string::npos);
        // A refused run must leave the save folder empty.
        EXPECT_TRUE(fs::is_empty(root / "save"));
    }
}

}  // namespace
