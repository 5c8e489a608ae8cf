// qinghe-taotu-cli over https: a private certificate authority trusted with
// --cacert, as curl's option of that name does, against the fake marketplace
// behind the tests' TLS front.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "demo/fake_market.h"
#include "support/file_bytes.h"
#include "support/native_names.h"
#include "support/terminal_output.h"
#include "support/test_platform.h"
#include "support/tls_front.h"

namespace {

namespace fs = std::filesystem;
using qinghe::demo::FakeMarket;
using qinghe::test_support::file_bytes;
using qinghe::test_support::TlsFront;

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The demo's Taobao item served at an https address, its gallery pictures
// named by https addresses; description and style sheet stay on http.
class CliHttps : public ::testing::Test {
protected:
    void SetUp() override {
        root = qinghe::test_support::make_temporary_folder("qinghe-https");
        ASSERT_FALSE(root.empty());
        fs::create_directory(root / "save");

        // The item page is added again under the same host and path with its gallery addresses
        // rewritten to https, so only those pictures need the TLS front.
        qinghe::demo::add_demo_items(market);
        const std::string page = market.body("item.taobao.com", "/item.htm");
        ASSERT_FALSE(page.empty());
        market.add("item.taobao.com", "/item.htm", replaced(page, "http://img0", "https://img0"),
                   "text/html; charset=gbk");
        ASSERT_TRUE(market.start());
        // The TLS front forwards to the market's port; its routes for every market host are
        // appended after the plain ones.
        front = std::make_unique<TlsFront>(market.port());
        ASSERT_TRUE(front->start());
        routes = market.routes();
        for (const std::string& r : front->routes(market.hosts())) routes.push_back(r);
        // The list's only address is the https item page.
        std::ofstream(root / "list.txt") << "https://item.taobao.com/item.htm?id=1001\n";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    Outcome run(std::vector<std::string> args) {
        for (const std::string& r : routes) {
            args.push_back("--connect-to");
            args.push_back(r);
        }
        std::ofstream(root / "stdin").close();
        Outcome outcome;
        outcome.status = qinghe::test_support::run_program(
            QINGHE_CLI_PATH, args, {}, root / "stdin", root / "stdout", root / "stderr");
        outcome.out = qinghe::test_support::terminal_output(file_bytes(root / "stdout"));
        outcome.err = qinghe::test_support::terminal_output(file_bytes(root / "stderr"));
        return outcome;
    }

    // Looks only in the first entry of the save folder; it is empty when no batch folder was made.
    fs::path item_folder() const {
        for (const auto& batch : fs::directory_iterator(root / "save")) {
            return batch.path() / qinghe::test_support::u8path("1001_青禾淘图");
        }
        return {};
    }

    // What the market serves for an "http://host/path" address.
    std::string body_of(const std::string& address) const {
        const std::string rest = address.substr(address.find("//") + 2);
        return market.body(rest.substr(0, rest.find('/')), rest.substr(rest.find('/')));
    }

    FakeMarket market;
    std::unique_ptr<TlsFront> front;
    std::vector<std::string> routes;
    fs::path root;
};

// Both gallery pictures come over https, while the style sheet picture comes over plain http.
TEST_F(CliHttps, HarvestsAnItemOverHttpsWithThePrivateAuthority) {
    const Outcome outcome =
        run({"--cacert", qinghe::test_support::test_authority_file(), "--save",
             (root / "save").string(), "--no-export", (root / "list.txt").string()});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const fs::path folder = item_folder();
    const auto& item = qinghe::demo::demo_items()[0];
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("主图及属性图") / "1.jpg"),
              market.body("img01.taobaocdn.com", "/bao/uploaded/i1/1001/main1.jpg"));
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("主图及属性图") / "2.png"),
              market.body("img02.taobaocdn.com", "/bao/uploaded/i2/1001/main2.png"));
    EXPECT_TRUE(fs::exists(folder / qinghe::test_support::u8path("宝贝描述") /
                           qinghe::test_support::u8path("详情.html")));
    EXPECT_EQ(file_bytes(folder / qinghe::test_support::u8path("其他图片") / "1.jpg"),
              body_of(item.style_sheet_pictures[0]));
    // At least one request for the item page got through the TLS front to the market.
    EXPECT_GE(market.request_count("item.taobao.com", "/item.htm"), 1);
}

// The exit status goes unchecked here; the test only requires that no item page request reached
// the market and that no picture was saved.
TEST_F(CliHttps, WithoutTheAuthorityTheServerIsNotTrusted) {
    run({"--save", (root / "save").string(), "--no-export", (root / "list.txt").string()});
    EXPECT_EQ(market.request_count("item.taobao.com", "/item.htm"), 0);
    const fs::path folder = item_folder();
    EXPECT_FALSE(fs::exists(folder / qinghe::test_support::u8path("主图及属性图") / "1.jpg"));
}

// Both a missing file and one that holds no certificate are refused with 2. The message names the
// flag and the file, and the save folder stays empty.
TEST_F(CliHttps, AnUnusableAuthorityFileIsRefused) {
    std::ofstream(root / "not-a-cert.pem") << "hello\n";
    for (const fs::path& file : {root / "no-such.pem", root / "not-a-cert.pem"}) {
        const Outcome outcome = run({"--cacert", file.string(), "--save", (root / "save").string(),
                                     (root / "list.txt").string()});
        EXPECT_EQ(outcome.status, 2) << file;
        EXPECT_NE(outcome.err.find("--cacert"), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find(file.string()), std::string::npos) << outcome.err;
        EXPECT_TRUE(fs::is_empty(root / "save"));
    }
    // No file got as far as a request, and the help lists the flag with its argument.
    EXPECT_EQ(market.request_count("item.taobao.com", "/item.htm"), 0);
    const Outcome help = run({"--help"});
    EXPECT_NE(help.out.find("--cacert FILE"), std::string::npos);
}

}  // namespace
