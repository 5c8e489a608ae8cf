// Cookies from a Netscape cookies.txt file: which lines count, and that each
// cookie goes to the hosts its line names and to no other.
#include "base/cookie_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

#include "base/web.h"
#include "demo/loopback_server.h"

namespace qinghe {
namespace {

// Of the listed lines only three are kept. They are a plain cookie, a line marked #HttpOnly_, and
// one with an empty value. Refused lines include a header comment, a blank line, six or eight
// fields, a flag other than TRUE/FALSE, a path without a leading slash, a non-numeric expiry, a
// space in the domain, an empty name or one holding '=', a value holding ';', and a line commented
// out with "# ".
TEST(CookieFile, TakesTheSevenFieldLinesOnly) {
    const std::string text =
        "# Netscape HTTP Cookie File\r\n"
        "\r\n"
        ".taobao.com\tTRUE\t/\tFALSE\t0\tcookie2\tabc\r\n"
        "#HttpOnly_.tmall.com\tTRUE\t/\tTRUE\t1999999999\t_tb_token_\tx y\n"
        "item.taobao.com\tFALSE\t/item.htm\tFALSE\t0\tempty\t\n"
        ".taobao.com\tTRUE\t/\tFALSE\t0\tsix fields only\n"
        ".taobao.com\tYES\t/\tFALSE\t0\tbadflag\tv\n"
        ".taobao.com\tTRUE\tnoslash\tFALSE\t0\tbadpath\tv\n"
        ".taobao.com\tTRUE\t/\tFALSE\tsoon\tbadexpiry\tv\n"
        "tao bao.com\tTRUE\t/\tFALSE\t0\tbaddomain\tv\n"
        ".taobao.com\tTRUE\t/\tFALSE\t0\t\tnoname\n"
        ".taobao.com\tTRUE\t/\tFALSE\t0\ta=b\tv\n"
        ".taobao.com\tTRUE\t/\tFALSE\t0\tinjected\tv; admin=1\n"
        ".taobao.com\tTRUE\t/\tFALSE\t0\tseven\tfields\textra\n"
        "# .taobao.com\tTRUE\t/\tFALSE\t0\tcommented\tv\n";
    // Kept lines lose their CR LF or LF ending, but the #HttpOnly_ prefix stays part of the line.
    const std::vector<std::string> expected = {
        ".taobao.com\tTRUE\t/\tFALSE\t0\tcookie2\tabc",
        "#HttpOnly_.tmall.com\tTRUE\t/\tTRUE\t1999999999\t_tb_token_\tx y",
        "item.taobao.com\tFALSE\t/item.htm\tFALSE\t0\tempty\t",
    };
    EXPECT_EQ(netscape_cookie_lines(text), expected);
}

// A server that answers every request with the Cookie header it received,
// under any host name routed to it.
class CookieEcho : public ::testing::Test {
protected:
    // The handler echoes the Cookie header, so each fetch's body is exactly what the client sent.
    // set_connect_to points the four host names, each on port 80, at the loopback port, including
    // a look-alike that merely starts with cookie-a.example.
    void SetUp() override {
        server.server().Get(".*", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Cookie"), "text/plain");
        });
        ASSERT_TRUE(server.start());
        const std::string port = std::to_string(server.port());
        set_connect_to({"shop.cookie-a.example:80:127.0.0.1:" + port,
                        "item.cookie-a.example:80:127.0.0.1:" + port,
                        "cookie-b.example:80:127.0.0.1:" + port,
                        "cookie-a.example.evil:80:127.0.0.1:" + port});
    }
    // Undoes the host routing and closes idle connections, so a later test starts without them.
    void TearDown() override {
        set_connect_to({});
        close_idle_connections();
    }
    static std::string cookie_sent_to(const std::string& address) {
        return fetch_url_checked(address).body;
    }
    demo::LoopbackServer server;
};

TEST_F(CookieEcho, EachCookieGoesOnlyToTheHostsItNames) {
    // A leading dot with TRUE lets a cookie reach subdomains, while FALSE keeps it to the exact
    // host. The third cookie is further limited to paths under /private.
    const int added = add_cookie_lines({
        ".cookie-a.example\tTRUE\t/\tFALSE\t0\tshared\ts1",
        "item.cookie-a.example\tFALSE\t/\tFALSE\t0\tonly_item\ti1",
        "cookie-b.example\tFALSE\t/private\tFALSE\t0\tb_private\tp1",
    });
    EXPECT_EQ(added, 3);
    struct Case {
        const char* address;
        const char* cookie;
    } cases[] = {
        {"http://item.cookie-a.example/item.htm", "only_item=i1; shared=s1"},
        {"http://shop.cookie-a.example/", "shared=s1"},
        {"http://cookie-b.example/", ""},
        {"http://cookie-b.example/private/x", "b_private=p1"},
        {"http://cookie-a.example.evil/", ""},
    };
    // item.cookie-a.example gets both of its cookies, and shop only the shared one. cookie-b's
    // root gets nothing because its cookie needs /private. The .evil host gets nothing even though
    // its name begins with cookie-a.example.
    for (const Case& c : cases) {
        std::string sent = cookie_sent_to(c.address);
        // libcurl orders cookies by path length, then by age; compare as sets.
        if (sent == "shared=s1; only_item=i1") sent = "only_item=i1; shared=s1";
        EXPECT_EQ(sent, c.cookie) << c.address;
    }
}

// A path that does not exist, a file holding only the header comment, and an empty name must each
// return false. Each must also reset count from -1 to 0 and fill the error text.
TEST(CookieFile, AFileThatCannotBeReadOrHoldsNoCookieIsRefused) {
    // A random suffix keeps the folder apart from one left by another run.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("qinghe-cookies-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "empty.txt") << "# Netscape HTTP Cookie File\n";
    for (const std::string& file :
         {(folder / "missing.txt").string(), (folder / "empty.txt").string(), std::string()}) {
        int count = -1;
        std::string error;
        EXPECT_FALSE(load_cookie_file(file, count, error)) << file;
        EXPECT_EQ(count, 0);
        EXPECT_FALSE(error.empty());
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qinghe
