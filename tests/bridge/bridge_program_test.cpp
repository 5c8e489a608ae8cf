// qinghe-taotu-bridge as the browser starts it: standard input and output,
// the extension's origin as the first argument, a home folder of its own.
// Hostile input ends in an error answer and a plain exit, never a crash, and
// leaves no file behind; a good page lands in the per-user page folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "bridge/native_messages.h"
#include "support/file_bytes.h"

namespace fs = std::filesystem;

namespace qinghe {
namespace {

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class BridgeProgram : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("qinghe-bridge-program-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "home");
        fs::create_directories(root / "tmp");
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the program on the input; its exit status, answers in output.
    int run(const std::string& input) {
        std::ofstream(root / "input", std::ios::binary) << input;
        // No desktop program lies beside the bridge in the build tree, and no
        // copy listens in this private temporary folder.
        const std::string command =
            "env -u XDG_DATA_HOME HOME=" + quoted((root / "home").string()) +
            " TMPDIR=" + quoted((root / "tmp").string()) + " " + quoted(QINGHE_BRIDGE_PATH) +
            " chrome-extension://pcdhkhjdjkfgolcdhbifcbpnmpacajog/ < " +
            quoted((root / "input").string()) + " > " + quoted((root / "output").string());
        const int raw = std::system(command.c_str());
        output = test_support::file_bytes(root / "output");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    nlohmann::json first_answer() const {
        TextSource source(output);
        std::string body;
        if (read_frame(source, body, kMaxBrowserMessageBytes) != FrameRead::Message) return {};
        return nlohmann::json::parse(body, nullptr, false);
    }
    bool home_is_empty() const { return fs::is_empty(root / "home") && fs::is_empty(root / "tmp"); }

    fs::path root;
    std::string output;
};

TEST_F(BridgeProgram, HostileInputGetsAnErrorAndLeavesNothingBehind) {
    std::string over_cap(4, '\0');
    const uint32_t huge = 0x7FFFFFFF;
    std::memcpy(over_cap.data(), &huge, 4);
    const struct {
        const char* what;
        std::string input;
        const char* error;
        int status;
    } cases[] = {
        {"length over the cap", over_cap + "{}", "too-large", 1},
        {"cut-off message", frame(R"({"type":"ping"})").substr(0, 10), "cut-off", 1},
        {"bad JSON", frame("{{{"), "bad-json", 0},
        {"invalid UTF-8", frame("{\"type\":\"\xC0\x80\"}"), "not-utf8", 0},
        {"another host",
         frame(
             R"({"type":"page","url":"https://item.taobao.com.example/item.htm?id=1","html":"x"})"),
         "bad-address", 0},
        {"file address", frame(R"({"type":"page","url":"file:///etc/passwd","html":"x"})"),
         "bad-address", 0},
        {"dot-dot field",
         frame(
             R"({"type":"page","url":"https://item.taobao.com/item.htm?id=1","html":"x","dir":".."})"),
         "unknown-field", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.input), c.status) << c.what;
        EXPECT_EQ(first_answer()["error"], c.error) << c.what;
        EXPECT_TRUE(home_is_empty()) << c.what;
    }
}

TEST_F(BridgeProgram, KeepsAGoodPageInThePerUserPageFolder) {
    const std::string page = "<html><body>宝贝</body></html>";
    EXPECT_EQ(run(frame(R"({"type":"page","url":"https://detail.1688.com/offer/42.html","html":")" +
                        page + "\"}")),
              0);
    // No desktop program can be started from the build tree: the page is
    // kept all the same, and the answer says the program was not found.
    EXPECT_EQ(first_answer()["error"], "no-program");
    EXPECT_EQ(test_support::file_bytes(root /
                                       "home/.local/share/qinghe-taotu/browser-pages/1688-42.html"),
              "<!-- saved from url=(0037)https://detail.1688.com/offer/42.html -->\r\n" + page);
}

}  // namespace
}  // namespace qinghe
