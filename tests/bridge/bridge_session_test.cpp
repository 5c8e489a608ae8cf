// A run of the bridge on hostile and good input: every refused message gets
// an error answer, writes nothing and hands nothing over; a good page is kept
// byte for byte under a name made from its item and handed to the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "base/instance_channel.h"
#include "bridge/bridge_session.h"
#include "support/file_bytes.h"

namespace fs = std::filesystem;

namespace qinghe {
namespace {

// The value's 4 bytes are copied in host order, as a frame header; this lets a case claim a length
// that differs from the body that follows.
std::string length_prefix(uint32_t length) {
    std::string out(4, '\0');
    std::memcpy(out.data(), &length, 4);
    return out;
}

class BridgeRun : public ::testing::Test {
protected:
    void SetUp() override {
        // A random number and the test name in the folder name keep concurrent runs and different
        // tests from sharing a folder.
        root = fs::temp_directory_path() /
               ("qinghe-bridge-" + std::to_string(std::random_device{}()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing first clears whatever a collision left behind, so files_under_root starts
        // empty.
        fs::remove_all(root);
        fs::create_directories(root);
        // The page folder sits under root, so any file the bridge writes shows up in
        // files_under_root.
        surroundings.page_folder = (root / "pages").string();
        // While program_listens is false a delivery fails and is not recorded; otherwise the
        // message is kept in order in delivered.
        surroundings.deliver = [this](std::string_view message) {
            if (!program_listens) return false;
            delivered.emplace_back(message);
            return true;
        };
        // Each start attempt is counted and succeeds or fails as program_starts says; the stub
        // itself does not make the program listen.
        surroundings.start_program = [this] {
            ++starts;
            return program_starts;
        };
        // Counts waits, and when the count reaches listens_after_pauses the program starts
        // listening; the default of -1 is never reached because the count starts at 1, so the
        // program then never appears this way.
        surroundings.pause = [this](int) {
            if (++pauses == listens_after_pauses) program_listens = true;
        };
        // With the pause stub nothing actually sleeps; these numbers only set how many waits the
        // bridge makes before giving up.
        surroundings.start_wait_ms = 1000;
        surroundings.retry_ms = 100;
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the bridge on the input; the answers as JSON objects.
    std::vector<nlohmann::json> run(const std::string& input, int expected_status) {
        TextSource source(input);
        std::string output;
        // Every byte the bridge writes is appended to output, and its exit status must match the
        // case's.
        EXPECT_EQ(run_bridge(
                      source, [&](std::string_view bytes) { output += bytes; }, surroundings),
                  expected_status);
        std::vector<nlohmann::json> answers;
        TextSource answer_source(output);
        std::string body;
        // Answers are read back as frames until no whole frame remains; parse is called without a
        // no-throw flag, so a malformed answer throws and fails the test.
        while (read_frame(answer_source, body, kMaxBrowserMessageBytes) == FrameRead::Message)
            answers.push_back(nlohmann::json::parse(body));
        return answers;
    }

    // Directories are listed as well as files, so a folder created and left empty also counts as
    // something written.
    std::vector<fs::path> files_under_root() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            files.push_back(entry.path());
        return files;
    }

    fs::path root;
    BridgeSurroundings surroundings;
    std::vector<std::string> delivered;
    bool program_listens = true;
    bool program_starts = true;
    int listens_after_pauses = -1;
    int starts = 0;
    int pauses = 0;
};

TEST_F(BridgeRun, RefusesHostileInputWritingNothing) {
    const std::string page =
        R"({"type":"page","url":"https://item.taobao.com/item.htm?id=1","html":"<html></html>"})";
    struct Case {
        const char* what;
        std::string input;
        const char* error;
        int status;
    } cases[] = {
        {"length over the cap", length_prefix(kMaxBrowserMessageBytes + 1) + page, "too-large", 1},
        {"length of 4 GB", length_prefix(0xFFFFFFFFu), "too-large", 1},
        {"cut-off length", std::string("\x10\x00", 2), "cut-off", 1},
        {"cut-off body", length_prefix(static_cast<uint32_t>(page.size() + 10)) + page, "cut-off",
         1},
        {"zero length", length_prefix(0), "empty", 0},
        {"bad JSON", frame("{\"type\":"), "bad-json", 0},
        {"invalid UTF-8", frame("{\"type\":\"ping\",\"a\":\"\xFF\"}"), "not-utf8", 0},
        {"another host",
         frame(R"({"type":"page","url":"https://evil.example/item.htm?id=1","html":"x"})"),
         "bad-address", 0},
        {"file address", frame(R"({"type":"page","url":"file:///etc/passwd","html":"x"})"),
         "bad-address", 0},
        {"path in a field",
         frame(
             R"({"type":"page","url":"https://item.taobao.com/item.htm?id=1","html":"x","name":"../../.bashrc"})"),
         "unknown-field", 0},
        {"dot-dot in the id",
         frame(
             R"({"type":"page","url":"https://item.taobao.com/item.htm?id=..%2F..%2Fx","html":"x"})"),
         "bad-address", 0},
        {"path in a list",
         frame(
             R"({"type":"list","url":"https://shop1.taobao.com/","mode":"replace","items":["../../etc/passwd"]})"),
         "bad-address", 0},
    };
    // delivered is cleared for each case, and the bridge must give exactly one answer, with ok
    // false and the expected error.
    for (const Case& c : cases) {
        delivered.clear();
        const auto answers = run(c.input, c.status);
        ASSERT_EQ(answers.size(), 1u) << c.what;
        EXPECT_EQ(answers[0]["ok"], false) << c.what;
        EXPECT_EQ(answers[0]["error"], c.error) << c.what;
        EXPECT_TRUE(delivered.empty()) << c.what;
        EXPECT_TRUE(files_under_root().empty()) << c.what;
    }
    // Over all the cases the program is never started, so no refused message reaches the start
    // step.
    EXPECT_EQ(starts, 0);
}

TEST_F(BridgeRun, KeepsAPageUnderItsItemNameAndHandsItOver) {
    // The page declares a gbk charset but is kept exactly as sent, with no conversion.
    const std::string html = "<html><head><meta charset=\"gbk\"></head><body>连衣裙</body></html>";
    const std::string input =
        frame(
            R"({"type":"page","url":"https://detail.tmall.com/item.htm?spm=a&id=5566&skuId=1","html":)" +
            nlohmann::json(html).dump() + "}") +
        frame(R"({"type":"ping"})");
    const auto answers = run(input, 0);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["ok"], true);
    EXPECT_EQ(answers[0]["item"], "5566");
    EXPECT_EQ(answers[1]["program"], true);

    // The file name is the marketplace name and the item id; in the header, 0041 equals the 41
    // characters of the shortened address, which has dropped spm and skuId, and CRLF ends the
    // header line.
    const fs::path kept = root / "pages" / "tmall-5566.html";
    EXPECT_EQ(test_support::file_bytes(kept),
              "<!-- saved from url=(0041)https://detail.tmall.com/item.htm?id=5566 -->\r\n" + html);
    EXPECT_EQ(files_under_root().size(), 2u);  // the folder and the page
    ASSERT_EQ(delivered.size(), 2u);           // the page, then the ping's empty probe
    // A page is handed over as the word "page", a newline, the kept file's full path and a final
    // newline.
    EXPECT_EQ(delivered[0], "page\n" + kept.string() + "\n");
    EXPECT_EQ(delivered[1], "");
}

// The first delivery fails, so the bridge must start the program once and keep retrying until the
// third pause makes it listen.
TEST_F(BridgeRun, StartsTheProgramWhenNoneListensAndWaitsForIt) {
    program_listens = false;
    listens_after_pauses = 3;
    const auto answers = run(
        frame(
            R"({"type":"list","url":"https://shop1.taobao.com/search.htm","mode":"replace","items":["https://item.taobao.com/item.htm?id=7","https://detail.1688.com/offer/8.html"]})"),
        0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["ok"], true);
    EXPECT_EQ(answers[0]["count"], 2);
    EXPECT_EQ(starts, 1);
    ASSERT_EQ(delivered.size(), 1u);
    // A list is handed over as "addresses" and the mode on one line, then one item per line.
    EXPECT_EQ(delivered[0],
              "addresses replace\nhttps://item.taobao.com/item.htm?id=7\n"
              "https://detail.1688.com/offer/8.html\n");
}

// Neither delivery nor start succeeds: the list gets the no-program error and a user-facing
// message, and the ping reports that the program is absent.
TEST_F(BridgeRun, SaysSoWhenTheProgramCannotBeReached) {
    program_listens = false;
    program_starts = false;
    const auto answers = run(
        frame(
            R"({"type":"list","url":"https://shop1.taobao.com/","mode":"extend","items":["https://item.taobao.com/item.htm?id=7"]})") +
            frame(R"({"type":"ping"})"),
        0);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["error"], "no-program");
    EXPECT_EQ(answers[0]["message"], "未找到青禾淘图，请先安装并启动");
    EXPECT_EQ(answers[1]["program"], false);
    EXPECT_EQ(starts, 1);  // the ping starts nothing
}

}  // namespace
}  // namespace qinghe
