/*
 * Tests save_picture against a loopback HTTP server whose single route answers by file stem:
 * "empty" with no content, "flaky" with 503 on its first request only, "missing" with status 404
 * but a JPEG body, "page" with an HTML login page, and any other stem with JPEG bytes. Each test
 * builds a PictureSave aimed at a fresh temporary folder, calls save_picture on a recording main
 * window, then drains the window thread to read the "files:" and "counter:" events. It also checks
 * the bytes on disk, the shared count, the server's fetch counter and, in one test, the outcome
 * records and a stop.
 */
#include "harvest/save_picture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demo/loopback_server.h"
#include "support/recording_window.h"
#include "support/short_retries.h"
#include "support/test_platform.h"

namespace qinghe {
namespace {

namespace fs = std::filesystem;

// What the server sends for a picture: JPEG bytes ending in a readable tag.
std::string jpeg(const std::string& tag) { return "\xFF\xD8\xFF\xE0" + tag; }

class SavePicture : public ::testing::Test {
protected:
    void SetUp() override {
        // The route captures the stem before ".jpg". The handler runs on the server's thread,
        // which is why both fetch counters are atomic.
        server.server().Get(
            R"(/(\w+)\.jpg)", [this](const httplib::Request& request, httplib::Response& response) {
                ++fetches;
                const std::string name = request.matches[1];
                // Returns without setting content, so the picture arrives empty.
                if (name == "empty") return;
                // The post-increment makes only the first request of the stem busy; any later
                // request falls through to the JPEG answer below.
                if (name == "flaky" && fetches_of_flaky++ == 0) {
                    response.status = 503;
                    response.set_content("busy", "text/plain");
                    return;
                }
                // No return here: a 404 still carries a JPEG body, so whether it fails depends on
                // http_error_fails.
                if (name == "missing") response.status = 404;
                if (name == "page") {
                    response.set_content("<html><body>login</body></html>", "text/html");
                    return;
                }
                response.set_content(jpeg("bytes of " + name), "image/jpeg");
            });
        ASSERT_TRUE(server.start());
        // One folder per test process: CTest runs the cases side by side.
        root = fs::temp_directory_path() /
               ("qinghe-save-picture-" + std::to_string(test_support::process_id()));
        fs::remove_all(root);
        fs::create_directories(root);
        // Set before any save, since the outcome records read in the retry test are grouped under
        // the job's current address.
        window->job().current_index = 1;
    }
    void TearDown() override { fs::remove_all(root); }

    // The folder keeps a trailing backslash and the file name equals the requested stem plus
    // ".jpg". The count points at the fixture's own counter, so a raise shows there.
    PictureSave request(const std::string& name) {
        PictureSave picture;
        picture.address = server.url("/" + name);
        picture.file_name = name;
        picture.folder = root.string() + "\\";
        picture.count = &count;
        return picture;
    }
    // Returns "(none)" when the file could not be opened, so a missing file compares unequal to
    // any real content.
    std::string file(const std::string& name) {
        std::ifstream in(root / name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return in ? out.str() : "(none)";
    }
    // The window thread is drained first, so events posted by save_picture are recorded before
    // they are read.
    std::vector<std::string> writes() {
        window->window_thread().drain();
        return fake.events;
    }

    demo::LoopbackServer server;
    std::atomic<int> fetches{0};
    std::atomic<int> fetches_of_flaky{0};
    fs::path root;
    test_support::RecordingWindow fake;
    std::shared_ptr<MainWindow> window = test_support::make_recording_main_window(fake);
    // Starts at 4, so a raise shows as 5 and a shown-only counter stays 4.
    int count = 4;
};

TEST_F(SavePicture, EachTransferRuleDecidesWhetherThePictureIsWrittenListedAndCounted) {
    struct Case {
        const char* name;
        FileListing listing;
        bool http_error_fails;
        Counting counting;
        PictureOutcome outcome;
        PictureFailure reason;
        std::string file;  // after the step
        bool listed;
        int count_after;  // -1: the label is left alone
    };
    // Read from the rows: BeforeCheck lists the address even when the save then fails. AfterFetch
    // with http_error_fails off saves the 404's JPEG body and counts it. Never with
    // http_error_fails on fails the 404 unlisted. ShowOnly saves b and writes the counter at 4
    // without raising it. Any failure leaves the counter event out.
    const Case cases[] = {
        {"a.jpg", FileListing::BeforeCheck, false, Counting::Raise, PictureOutcome::Saved,
         PictureFailure::None, jpeg("bytes of a"), true, 5},
        {"empty.jpg", FileListing::BeforeCheck, false, Counting::Raise, PictureOutcome::Failed,
         PictureFailure::Empty, "(none)", true, -1},
        {"missing.jpg", FileListing::AfterFetch, false, Counting::Raise, PictureOutcome::Saved,
         PictureFailure::None, jpeg("bytes of missing"), true, 5},
        {"missing.jpg", FileListing::Never, true, Counting::ShowOnly, PictureOutcome::Failed,
         PictureFailure::HttpError, "(none)", false, -1},
        {"b.jpg", FileListing::Never, true, Counting::ShowOnly, PictureOutcome::Saved,
         PictureFailure::None, jpeg("bytes of b"), false, 4},
        // A 200 answer holding a page is no picture, whatever the listing.
        {"page.jpg", FileListing::BeforeCheck, false, Counting::Raise, PictureOutcome::Failed,
         PictureFailure::NotAPicture, "(none)", true, -1},
        {"page.jpg", FileListing::Never, true, Counting::ShowOnly, PictureOutcome::Failed,
         PictureFailure::NotAPicture, "(none)", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " listing " +
                     std::to_string(static_cast<int>(c.listing)));
        // missing.jpg and page.jpg appear in two rows each, so the previous row's file is removed
        // to keep the second from meeting an existing file.
        fs::remove(root / c.name);
        fake.events.clear();
        count = 4;
        PictureSave picture = request(c.name);
        picture.listing = c.listing;
        picture.http_error_fails = c.http_error_fails;
        picture.counting = c.counting;

        const PictureResult result = save_picture(*window, picture);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(file(c.name), c.file);
        std::vector<std::string> expected;
        // A listed picture posts its address followed by CRLF; the counter event carries
        // download_counter_text of the new count.
        if (c.listed) expected.push_back("files:" + picture.address + "\r\n");
        if (c.count_after >= 0)
            expected.push_back("counter:" + download_counter_text(c.count_after));
        EXPECT_EQ(writes(), expected);
        // A row with -1 must leave the count at the 4 set above.
        EXPECT_EQ(count, c.count_after >= 0 ? c.count_after : 4);
    }
}

// An existing file, whether in the write folder or in checked_folder, and an empty file name all
// end the step before any request. AfterFetch turns the existing-file case into Skipped.
TEST_F(SavePicture, APictureThereAlreadyOrAnAddressNamingNoFileIsNotFetched) {
    std::ofstream(root / "kept.jpg") << "old";
    fs::create_directories(root / "checked");
    std::ofstream(root / "checked" / "elsewhere.jpg") << "old";

    PictureSave kept = request("kept.jpg");
    EXPECT_EQ(save_picture(*window, kept).reason, PictureFailure::Exists);
    // The test folder may differ from the folder written to.
    PictureSave elsewhere = request("elsewhere.jpg");
    // The checked folder ends in a backslash, like the write folder built by request.
    elsewhere.checked_folder = (root / "checked").string() + "\\";
    EXPECT_EQ(save_picture(*window, elsewhere).reason, PictureFailure::Exists);
    PictureSave listed_late = request("kept.jpg");
    listed_late.listing = FileListing::AfterFetch;
    EXPECT_EQ(save_picture(*window, listed_late).outcome, PictureOutcome::Skipped);
    PictureSave no_name = request("a.jpg");
    no_name.file_name.clear();  // what picture_file_name gives for an address naming no file
    EXPECT_EQ(save_picture(*window, no_name).reason, PictureFailure::NoFileName);

    EXPECT_EQ(fetches.load(), 0);
    EXPECT_EQ(file("kept.jpg"), "old");
    // The picture found in the checked folder is not copied into the write folder.
    EXPECT_EQ(file("elsewhere.jpg"), "(none)");
    // Listed before the check: the first, second and fourth; the third only
    // after a fetch, which did not happen.
    EXPECT_EQ(writes(), (std::vector<std::string>{"files:" + kept.address + "\r\n",
                                                  "files:" + elsewhere.address + "\r\n",
                                                  "files:" + no_name.address + "\r\n"}));
    EXPECT_EQ(count, 4);
}

TEST_F(SavePicture, OnlyATransientFailureIsTriedAgainAndTheOutcomeRecordsEachPicture) {
    // Kept alive for the whole test, through the flaky picture's second request.
    const test_support::ShortRetryWaits short_waits;
    // Makes there.jpg an existing file, so its case is skipped with no request.
    std::ofstream(root / "there.jpg") << "old";
    struct Case {
        const char* name;
        int fetches;  // requests the step made
        PictureState state;
        Failure failure;
    };
    // Only the 503 is retried: flaky takes two requests and ends saved, while the 404 and the HTML
    // page are fetched once and fail.
    const Case cases[] = {
        {"flaky.jpg", 2, PictureState::Saved, {}},
        {"missing.jpg", 1, PictureState::Failed, {FailureReason::HttpStatus, 404}},
        {"page.jpg", 1, PictureState::Failed, {FailureReason::NotAPicture}},
        {"there.jpg", 0, PictureState::Skipped, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per case, so each row counts only its own requests.
        fetches = 0;
        PictureSave picture = request(c.name);
        picture.http_error_fails = true;  // the package rule: a 404 fails even with a picture
        save_picture(*window, picture);
        EXPECT_EQ(fetches.load(), c.fetches);
    }
    EXPECT_EQ(file("flaky.jpg"), jpeg("bytes of flaky"));

    // All four saves fall under one address record, with pictures in call order, each holding its
    // address, full file path, state and failure, the 404 with its status code.
    const std::vector<AddressRecord> records = window->outcome().records();
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].pictures.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const PictureRecord& recorded = records[0].pictures[i];
        EXPECT_EQ(recorded.address, server.url(std::string("/") + cases[i].name));
        EXPECT_EQ(recorded.file, root.string() + "\\" + cases[i].name);
        EXPECT_EQ(recorded.result, cases[i].state);
        EXPECT_EQ(recorded.failure, cases[i].failure);
    }

    // A stop: the next picture is neither listed nor fetched nor recorded.
    window->request_stop();
    fetches = 0;
    fake.events.clear();
    EXPECT_EQ(save_picture(*window, request("later.jpg")).reason, PictureFailure::Stopped);
    EXPECT_EQ(fetches.load(), 0);
    EXPECT_EQ(writes(), std::vector<std::string>{});
    EXPECT_EQ(window->outcome().records()[0].pictures.size(), std::size(cases));
}

}  // namespace
}  // namespace qinghe
