// fetch_url over https against the fake marketplace behind the loopback TLS
// front, whose certificate a test-only authority signed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/web.h"
#include "demo/fake_market.h"
#include "support/test_platform.h"
#include "support/tls_front.h"

namespace qinghe {
namespace {

using demo::FakeMarket;
using test_support::TlsFront;

// Each test starts with the fake market serving one picture, the TLS front forwarding to it, and
// the process-wide connect routes and fetch limits pointed at both; TearDown puts those settings
// back.
class WebTls : public ::testing::Test {
protected:
    void SetUp() override {
        m_picture = demo::tiny_picture("jpg", "tls");
        // The picture is registered under one host and path, and every test fetches or counts
        // against that same pair.
        m_market.add("img.alicdn.com", "/imgextra/i1/TB2tls.jpg", m_picture, "image/jpeg");
        // An ASSERT in SetUp ends the test at once, so no test body runs against a market that did
        // not start.
        ASSERT_TRUE(m_market.start());
        // The front is built only after the market has started, because it is given the market's
        // port to forward to.
        m_front = std::make_unique<TlsFront>(m_market.port());
        ASSERT_TRUE(m_front->start());
        // The market's own routes and the front's routes for the market's hosts go into one list
        // and one call, so both the http and the https forms of the address reach loopback.
        std::vector<std::string> routes = m_market.routes();
        for (const std::string& r : m_front->routes(m_market.hosts())) routes.push_back(r);
        set_connect_to(routes);
        // Five-second connect and low-speed limits bound how long a refused or stalled handshake
        // can hold a test.
        FetchLimits limits;
        limits.connect_timeout_seconds = 5;
        limits.low_speed_seconds = 5;
        set_fetch_limits(limits);
    }
    // These settings are process-wide, so each is reset here; a test that expects the authority to
    // be untrusted would otherwise inherit an earlier test's authority file.
    void TearDown() override {
        set_extra_ca_file("");
        set_connect_to({});
        set_fetch_limits(FetchLimits{});
    }

    FakeMarket m_market;
    std::unique_ptr<TlsFront> m_front;
    std::string m_picture;
};

TEST_F(WebTls, FetchesAPictureOverHttpsWhenTheTestAuthorityIsTrusted) {
    set_extra_ca_file(test_support::test_authority_file());
    const FetchResult https = fetch_url_checked("https://img.alicdn.com/imgextra/i1/TB2tls.jpg");
    EXPECT_TRUE(https.complete);
    EXPECT_EQ(https.status, 200);
    EXPECT_EQ(https.body, m_picture);
    // The same market answers plain http beside it.
    EXPECT_EQ(fetch_url("http://img.alicdn.com/imgextra/i1/TB2tls.jpg"), m_picture);
    // A count of 2 shows that both the https and the http fetch reached the market.
    EXPECT_EQ(m_market.request_count("img.alicdn.com", "/imgextra/i1/TB2tls.jpg"), 2);
}

TEST_F(WebTls, TheCertificateIsRefusedWithoutTheTestAuthority) {
    // Some platforms accept a certificate from an unknown authority, so the test is skipped there
    // instead of failing.
    if (!test_support::rejects_unknown_server_certificates()) {
        GTEST_SKIP() << test_support::kUnknownCertificateSkip;
    }
    const FetchResult https = fetch_url_checked("https://img.alicdn.com/imgextra/i1/TB2tls.jpg");
    EXPECT_FALSE(https.complete);
    EXPECT_TRUE(https.body.empty());
    // Zero requests show the fetch was refused during the handshake, before any request reached
    // the market.
    EXPECT_EQ(m_market.request_count("img.alicdn.com", "/imgextra/i1/TB2tls.jpg"), 0);
}

TEST_F(WebTls, AHostTheCertificateDoesNotNameIsRefused) {
    // Verification stays on with the extra authority: the name is checked too.
    set_extra_ca_file(test_support::test_authority_file());
    // The market serves the new host, but only the front is routed for it, and its certificate
    // does not name it.
    m_market.add("pics.example.org", "/a.jpg", m_picture, "image/jpeg");
    set_connect_to(m_front->routes({"pics.example.org"}));
    EXPECT_TRUE(fetch_url("https://pics.example.org/a.jpg").empty());
    EXPECT_EQ(m_market.request_count("pics.example.org", "/a.jpg"), 0);
}

TEST_F(WebTls, AnUnreadableAuthorityFileFailsTheFetch) {
    set_extra_ca_file(std::string(QINGHE_FIXTURES_DIR) + "/tls/no-such-file.pem");
    // A missing authority file fails the https fetch, even though the market is up.
    EXPECT_FALSE(fetch_url_checked("https://img.alicdn.com/imgextra/i1/TB2tls.jpg").complete);
    // Plain http does not use it.
    EXPECT_EQ(fetch_url("http://img.alicdn.com/imgextra/i1/TB2tls.jpg"), m_picture);
}

}  // namespace
}  // namespace qinghe
