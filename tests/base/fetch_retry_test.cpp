/*
 * Tests how a fetch result is judged done, worth retrying or final, how long to wait before each
 * retry, and how fetch_with_retries drives the fetch and sleep functions it is given. The pure
 * checks use hand-built FetchResult values. Script stands in for both functions, replaying
 * scripted answers and recording every address asked and every wait. RealFetches runs a loopback
 * server whose routes each cause one kind of trouble, with lowered stall and body limits saved and
 * restored around each test. The last tests join real transfers to the retry loop, one of them
 * with real sleeps.
 */
#include "base/fetch_retry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "demo/loopback_server.h"
#include "support/test_platform.h"

namespace qinghe {
namespace {

using namespace std::chrono_literals;
using demo::LoopbackServer;

// The result counts as complete only when there is no error kind. Status and Retry-After seconds
// stay 0 unless given.
FetchResult failed_with(FetchError error, long status = 0, long retry_after = 0) {
    FetchResult r;
    r.complete = error == FetchError::None;
    r.error = error;
    r.status = status;
    r.retry_after_seconds = retry_after;
    return r;
}

// With no error, 408, 429 and the 5xx statuses are transient, while the other listed 4xx, an
// unfollowed 304 and 600 are permanent. Time-outs and broken transfers are transient whatever
// status had arrived, and every other error kind listed is permanent.
TEST(JudgeFetch, TellsTransientFromPermanentFailures) {
    struct Case {
        FetchError error;
        long status;
        FetchVerdict verdict;
    };
    const Case cases[] = {
        {FetchError::None, 200, FetchVerdict::Done},
        {FetchError::None, 204, FetchVerdict::Done},
        {FetchError::None, 408, FetchVerdict::Transient},
        {FetchError::None, 429, FetchVerdict::Transient},
        {FetchError::None, 500, FetchVerdict::Transient},
        {FetchError::None, 502, FetchVerdict::Transient},
        {FetchError::None, 503, FetchVerdict::Transient},
        {FetchError::None, 599, FetchVerdict::Transient},
        {FetchError::None, 400, FetchVerdict::Permanent},
        {FetchError::None, 403, FetchVerdict::Permanent},
        {FetchError::None, 404, FetchVerdict::Permanent},
        {FetchError::None, 410, FetchVerdict::Permanent},
        {FetchError::None, 451, FetchVerdict::Permanent},
        {FetchError::None, 304, FetchVerdict::Permanent},  // a redirect without a place to go
        {FetchError::None, 600, FetchVerdict::Permanent},
        {FetchError::TimedOut, 0, FetchVerdict::Transient},    // connect time-out
        {FetchError::TimedOut, 200, FetchVerdict::Transient},  // stalled in the body
        {FetchError::Broken, 0, FetchVerdict::Transient},
        {FetchError::Broken, 200, FetchVerdict::Transient},
        {FetchError::Broken, 404, FetchVerdict::Transient},  // the answer itself broke off
        {FetchError::NotSent, 0, FetchVerdict::Permanent},
        {FetchError::RedirectRefused, 302, FetchVerdict::Permanent},
        {FetchError::TooManyRedirects, 302, FetchVerdict::Permanent},
        {FetchError::NoConnection, 0, FetchVerdict::Permanent},
        {FetchError::BodyTooLarge, 200, FetchVerdict::Permanent},
        {FetchError::Other, 0, FetchVerdict::Permanent},
    };
    // The failing case is labelled with the error kind's number and the status.
    for (const Case& c : cases) {
        EXPECT_EQ(judge_fetch(failed_with(c.error, c.status)), c.verdict)
            << static_cast<int>(c.error) << " " << c.status;
    }
}

// A result with nothing set counts as permanent. A completed one is judged by its status alone.
TEST(JudgeFetch, ReadsResultsMadeWithoutAnErrorKind) {
    // Hand-made results (fakes of the fetch) say only whether the transfer
    // completed and its status.
    FetchResult answered;
    answered.body = "\xFF\xD8\xFF";
    answered.complete = true;
    answered.status = 200;
    EXPECT_EQ(judge_fetch(answered), FetchVerdict::Done);
    answered.status = 503;
    EXPECT_EQ(judge_fetch(answered), FetchVerdict::Transient);
    EXPECT_EQ(judge_fetch(FetchResult{}), FetchVerdict::Permanent);  // nothing came
}

// Without Retry-After, the wait starts at 1 s and doubles with each attempt: 1, 2 and 4 s for
// attempts 1 to 3. When the server sent Retry-After, its seconds are used, held to 30 s. Even
// 2147483647 seconds comes out as 30000 ms.
TEST(RetryWait, GrowsAndHonoursRetryAfterUpToTheCap) {
    const RetryPolicy policy;  // 1 s, doubled; Retry-After up to 30 s
    const FetchResult plain = failed_with(FetchError::None, 503);
    EXPECT_EQ(retry_wait(policy, 1, plain), 1000ms);
    EXPECT_EQ(retry_wait(policy, 2, plain), 2000ms);
    EXPECT_EQ(retry_wait(policy, 3, plain), 4000ms);
    EXPECT_EQ(retry_wait(policy, 1, failed_with(FetchError::None, 429, 5)), 5000ms);
    EXPECT_EQ(retry_wait(policy, 2, failed_with(FetchError::None, 503, 30)), 30000ms);
    EXPECT_EQ(retry_wait(policy, 1, failed_with(FetchError::None, 503, 86400)), 30000ms);
    EXPECT_EQ(retry_wait(policy, 1, failed_with(FetchError::None, 503, 2147483647)), 30000ms);
}

// A scripted fetch: answers in order, the last one again when they run out.
struct Script {
    // Holds the answers in the order they are to be returned.
    explicit Script(std::vector<FetchResult> scripted) : answers(std::move(scripted)) {}

    std::vector<FetchResult> answers;
    std::vector<std::string> asked;
    std::vector<std::chrono::milliseconds> waits;
    bool let_waits_finish = true;

    // Each call records the address and picks index min(calls so far, answers) − 1. For example,
    // with two answers, calls 1, 2 and 3 get indexes 0, 1 and 1.
    FetchFunction fetch() {
        return [this](std::string_view address) {
            asked.emplace_back(address);
            return answers.at(std::min(asked.size(), answers.size()) - 1);
        };
    }
    // Records each wait and returns let_waits_finish, where false stands for a wait cut short.
    SleepFunction sleep() {
        return [this](std::chrono::milliseconds wait) {
            waits.push_back(wait);
            return let_waits_finish;
        };
    }
};

// Under the default policy, a transient failure gets at most two more tries, after 1 s and 2 s. A
// permanent answer ends the loop at once, even after a retry. The returned status is that of the
// last answer, such as 503 after three tries.
TEST(FetchWithRetries, TriesATransientFailureAtMostTwiceMore) {
    const FetchResult ok = failed_with(FetchError::None, 200);
    const FetchResult busy = failed_with(FetchError::None, 503);
    struct Case {
        const char* what;
        std::vector<FetchResult> answers;
        int attempts;
        std::vector<std::chrono::milliseconds> waits;
        long final_status;
    };
    const Case cases[] = {
        {"first try succeeds", {ok}, 1, {}, 200},
        {"503 once", {busy, ok}, 2, {1000ms}, 200},
        {"time-out, then reset, then success",
         {failed_with(FetchError::TimedOut), failed_with(FetchError::Broken), ok},
         3,
         {1000ms, 2000ms},
         200},
        {"503 for ever", {busy}, 3, {1000ms, 2000ms}, 503},
        {"429 asking for 7 s", {failed_with(FetchError::None, 429, 7), ok}, 2, {7000ms}, 200},
        {"404", {failed_with(FetchError::None, 404)}, 1, {}, 404},
        {"403", {failed_with(FetchError::None, 403)}, 1, {}, 403},
        {"refused scheme", {failed_with(FetchError::RedirectRefused, 302)}, 1, {}, 302},
        {"body cap", {failed_with(FetchError::BodyTooLarge, 200)}, 1, {}, 200},
        {"503, then 404", {busy, failed_with(FetchError::None, 404)}, 2, {1000ms}, 404},
    };
    // A fresh Script for each case keeps recorded addresses and waits from carrying over.
    for (const Case& c : cases) {
        Script script(c.answers);
        // The address is only recorded by the script; the scripted answers alone decide the
        // outcome.
        const RetriedFetch got = fetch_with_retries("http://img.example/a.jpg", RetryPolicy{},
                                                    script.fetch(), script.sleep());
        EXPECT_EQ(got.attempts, c.attempts) << c.what;
        EXPECT_EQ(script.asked.size(), static_cast<size_t>(c.attempts)) << c.what;
        EXPECT_EQ(script.waits, c.waits) << c.what;
        EXPECT_EQ(got.result.status, c.final_status) << c.what;
    }
}

// When the sleep returns false, no second request is made, and the first 503 is what comes back.
TEST(FetchWithRetries, AWaitCutShortEndsTheTries) {
    Script script({failed_with(FetchError::None, 503)});
    script.let_waits_finish = false;
    const RetriedFetch got = fetch_with_retries("http://img.example/a.jpg", RetryPolicy{},
                                                script.fetch(), script.sleep());
    EXPECT_EQ(got.attempts, 1);
    EXPECT_EQ(script.waits.size(), 1u);
    EXPECT_EQ(got.result.status, 503);
}

// The overload without a policy reads the process-wide one. One extra attempt and a 5 ms first
// wait give two requests and a single 5 ms wait. The saved policy is put back right after the
// call.
TEST(FetchWithRetries, UsesTheProcessWidePolicy) {
    const RetryPolicy saved = retry_policy();
    RetryPolicy quick;
    quick.extra_attempts = 1;
    quick.first_wait = 5ms;
    set_retry_policy(quick);
    Script script({failed_with(FetchError::None, 500)});
    const RetriedFetch got =
        fetch_with_retries("http://img.example/a.jpg", script.fetch(), script.sleep());
    set_retry_policy(saved);
    EXPECT_EQ(got.attempts, 2);
    EXPECT_EQ(script.waits, (std::vector<std::chrono::milliseconds>{5ms}));
}

// Real transfers against the loopback: what the client reports for each kind
// of trouble, and the verdict on it.
class RealFetches : public ::testing::Test {
protected:
    // The stall limit drops to 1 s and the body cap to 1000 bytes, so /stall and /big trip them
    // quickly. The previous limits are kept for TearDown.
    void SetUp() override {
        m_saved = fetch_limits();
        FetchLimits limits = m_saved;
        limits.low_speed_seconds = 1;
        limits.max_body_bytes = 1000;
        set_fetch_limits(limits);
        httplib::Server& s = server.server();
        // /answer/N replies with status N and a small HTML page. Only 503 and 429 add Retry-After:
        // 3.
        s.Get("/answer/(\\d+)",
              [this](const httplib::Request& request, httplib::Response& response) {
                  count(request.path);
                  response.status = std::stoi(request.matches[1]);
                  if (response.status == 503 || response.status == 429) {
                      response.set_header("Retry-After", "3");
                  }
                  response.set_content("<html>status page</html>", "text/html");
              });
        // 503 with Retry-After on the first request, the picture from then on.
        s.Get("/flaky.jpg", [this](const httplib::Request& request, httplib::Response& response) {
            if (count(request.path) == 1) {
                response.status = 503;
                response.set_header("Retry-After", "2");
                response.set_content("busy", "text/plain");
            } else {
                response.set_content("\xFF\xD8\xFF\xE0 picture", "image/jpeg");
            }
        });
        // Redirects to a file: address, which the client reports as RedirectRefused with the 302
        // it got.
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/passwd");
        });
        // Redirects to itself, so following never ends until the redirect limit gives
        // TooManyRedirects.
        s.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/loop");
        });
        // Promises 500 bytes, sends 7, and then drops the connection, so the body arrives short.
        s.Get("/short", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(500, "image/jpeg",
                                          [](size_t, size_t, httplib::DataSink& sink) {
                                              sink.write("partial", 7);
                                              return false;  // drops the connection
                                          });
        });
        // Sends 5 bytes and then holds the connection open until the server stops, so the 1 s
        // low-speed limit ends the transfer.
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(500, "image/jpeg",
                                          [this](size_t offset, size_t, httplib::DataSink& sink) {
                                              if (offset == 0) return sink.write("first", 5);
                                              while (!server.stopping()) {
                                                  std::this_thread::sleep_for(20ms);
                                              }
                                              return false;
                                          });
        });
        // Sends 5000 bytes, more than the 1000-byte cap set above.
        s.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(5000, 'b'), "image/jpeg");
        });
        ASSERT_TRUE(server.start());
    }
    // The server stops first, which lets /stall's waiting loop end, and then the saved limits come
    // back.
    void TearDown() override {
        server.stop();
        set_fetch_limits(m_saved);
    }

    // Handlers run on the server's threads, so the counters are guarded by the mutex. count
    // returns the new total, 1 on a path's first request.
    int count(const std::string& path) {
        std::lock_guard lock(m_mutex);
        return ++m_requests[path];
    }
    int requests(const std::string& path) {
        std::lock_guard lock(m_mutex);
        return m_requests[path];
    }

    LoopbackServer server;

private:
    FetchLimits m_saved;
    std::mutex m_mutex;
    std::map<std::string, int> m_requests;
};

// A loopback port on which nothing listens.
std::string closed_port_url() {
    return "http://127.0.0.1:" + std::to_string(test_support::unused_loopback_port()) + "/x.jpg";
}

// Each route maps to one error kind. An empty address or an ftp: scheme is never sent, and a
// closed port gives no connection with status 0. Short and stalled bodies keep the 200 they
// started with. complete holds only for FetchError::None, and Retry-After is nonzero only where
// the server sent it.
TEST_F(RealFetches, EachKindOfTroubleIsReportedAndJudged) {
    struct Case {
        std::string address;
        FetchError error;
        long status;
        long retry_after;
        FetchVerdict verdict;
    };
    const Case cases[] = {
        {server.url("/answer/200"), FetchError::None, 200, 0, FetchVerdict::Done},
        {server.url("/answer/404"), FetchError::None, 404, 0, FetchVerdict::Permanent},
        {server.url("/answer/403"), FetchError::None, 403, 0, FetchVerdict::Permanent},
        {server.url("/answer/503"), FetchError::None, 503, 3, FetchVerdict::Transient},
        {server.url("/answer/429"), FetchError::None, 429, 3, FetchVerdict::Transient},
        {server.url("/answer/408"), FetchError::None, 408, 0, FetchVerdict::Transient},
        {"", FetchError::NotSent, 0, 0, FetchVerdict::Permanent},
        {"ftp://127.0.0.1/x.jpg", FetchError::NotSent, 0, 0, FetchVerdict::Permanent},
        {server.url("/to-file"), FetchError::RedirectRefused, 302, 0, FetchVerdict::Permanent},
        {server.url("/loop"), FetchError::TooManyRedirects, 302, 0, FetchVerdict::Permanent},
        {closed_port_url(), FetchError::NoConnection, 0, 0, FetchVerdict::Permanent},
        {server.url("/short"), FetchError::Broken, 200, 0, FetchVerdict::Transient},
        {server.url("/stall"), FetchError::TimedOut, 200, 0, FetchVerdict::Transient},
        {server.url("/big"), FetchError::BodyTooLarge, 200, 0, FetchVerdict::Permanent},
    };
    for (const Case& c : cases) {
        const FetchResult r = fetch_url_checked(c.address);
        EXPECT_EQ(r.error, c.error) << c.address;
        EXPECT_EQ(r.complete, c.error == FetchError::None) << c.address;
        EXPECT_EQ(r.status, c.status) << c.address;
        EXPECT_EQ(r.retry_after_seconds, c.retry_after) << c.address;
        EXPECT_EQ(judge_fetch(r), c.verdict) << c.address;
    }
}

// The first answer is 503 with Retry-After 2, so the single wait is 2000 ms rather than the
// policy's 1 s. The second request gets the picture.
TEST_F(RealFetches, A503IsTriedOnceMoreAfterTheWaitTheServerAskedFor) {
    std::vector<std::chrono::milliseconds> waits;
    const RetriedFetch got =
        fetch_with_retries(server.url("/flaky.jpg"), RetryPolicy{}, fetch_url_checked,
                           [&](std::chrono::milliseconds wait) {
                               waits.push_back(wait);
                               return true;
                           });
    EXPECT_EQ(got.attempts, 2);
    EXPECT_EQ(requests("/flaky.jpg"), 2);
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{2000ms}));
    EXPECT_EQ(judge_fetch(got.result), FetchVerdict::Done);
    EXPECT_EQ(got.result.body, "\xFF\xD8\xFF\xE0 picture");
}

// A permanent status is never retried: one request, and the sleep function is never called.
TEST_F(RealFetches, A404IsRequestedExactlyOnce) {
    int waits = 0;
    const RetriedFetch got =
        fetch_with_retries(server.url("/answer/404"), RetryPolicy{}, fetch_url_checked,
                           [&](std::chrono::milliseconds) { return ++waits, true; });
    EXPECT_EQ(got.attempts, 1);
    EXPECT_EQ(requests("/answer/404"), 1);
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(got.result.status, 404);
}

// No sleep function is passed, yet the timing below shows real waits. The server's 3 s Retry-After
// is held to the 20 ms cap, so the two waits take at least 40 ms, and the whole run stays under 2
// s.
TEST_F(RealFetches, A503ForEverIsRequestedThreeTimesWithRealWaits) {
    RetryPolicy quick;
    quick.first_wait = 10ms;
    quick.longest_retry_after = 20ms;  // the server asks for 3 s
    const auto start = std::chrono::steady_clock::now();
    const RetriedFetch got =
        fetch_with_retries(server.url("/answer/503"), quick, fetch_url_checked, {});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(got.attempts, 3);
    EXPECT_EQ(requests("/answer/503"), 3);
    EXPECT_EQ(got.result.status, 503);
    EXPECT_GE(took, 40ms);
    EXPECT_LT(took, 2s);
}

}  // namespace
}  // namespace qinghe
