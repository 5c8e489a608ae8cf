// qinghe-taotu-bridge as the browser starts it: standard input and output,
// the extension's origin as the first argument, a home folder of its own.
// Hostile input ends in an error answer and a plain exit, never a crash, and
// leaves no file behind; a good page lands in the per-user page folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "base/browser_pages.h"
#include "bridge/native_messages.h"
#include "support/environment.h"
#include "support/file_bytes.h"
#include "support/native_names.h"
#include "support/test_platform.h"

namespace fs = std::filesystem;

namespace qinghe {
namespace {

class BridgeProgram : public ::testing::Test {
protected:
    void SetUp() override {
        root = test_support::make_temporary_folder("qinghe-bridge-program");
        ASSERT_FALSE(root.empty());
        fs::create_directories(root / "home");
        fs::create_directories(root / "tmp");
        // A home of its own (the per-user data folder on Windows), and a
        // private temporary folder where no copy of the desktop program
        // listens.
        const std::string home = test_support::utf8_string(root / "home");
        environment.set("HOME", home);
        environment.set("XDG_DATA_HOME", std::nullopt);
        environment.set("LOCALAPPDATA", home);
        environment.set("USERPROFILE", home);
        environment.set("TMPDIR", test_support::utf8_string(root / "tmp"));
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the program on the input; its exit status, answers in output.
    int run(const std::string& input) {
        std::ofstream(root / "input", std::ios::binary) << input;
        // No desktop program lies beside the bridge in the build tree.
        const int status = test_support::run_program(
            QINGHE_BRIDGE_PATH, {"chrome-extension://pcdhkhjdjkfgolcdhbifcbpnmpacajog/"}, root,
            root / "input", root / "output", root / "errors");
        output = test_support::file_bytes(root / "output");
        return status;
    }
    nlohmann::json first_answer() const {
        TextSource source(output);
        std::string body;
        if (read_frame(source, body, kMaxBrowserMessageBytes) != FrameRead::Message) return {};
        return nlohmann::json::parse(body, nullptr, false);
    }
    bool home_is_empty() const { return fs::is_empty(root / "home") && fs::is_empty(root / "tmp"); }

    test_support::ScopedEnvironment environment;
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
    // The per-user data folder of the home the bridge was given:
    // ~/.local/share/qinghe-taotu on POSIX, %LOCALAPPDATA%\qinghe-taotu on Windows.
    const fs::path folder = test_support::u8path(browser_page_folder());
    EXPECT_EQ(test_support::generic_utf8_string(folder.lexically_relative(root / "home")),
              test_support::generic_utf8_string(fs::path(QINGHE_PAGE_FOLDER_IN_HOME)));
    EXPECT_EQ(test_support::file_bytes(folder / "1688-42.html"),
              "<!-- saved from url=(0037)https://detail.1688.com/offer/42.html -->\r\n" + page);
}

}  // namespace
}  // namespace qinghe
