// The desktop program's end of the channel on Windows: what a sender writes
// reaches the window whole, in one message; what no message may be (too
// large, empty) never does; a sender that stalls holds up nobody.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/instance_channel.h"
#include "win/channel_listener.h"

namespace qinghe::win {
namespace {

// A message-only window of the test's thread that keeps what the listener
// posts to it.
class Receiver {
public:
    Receiver() {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = DefWindowProcW;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"QingheChannelTest";
        RegisterClassW(&window_class);
        m_window = CreateWindowExW(0, window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                   nullptr, window_class.hInstance, nullptr);
    }
    ~Receiver() { DestroyWindow(m_window); }
    HWND window() const { return m_window; }

    // The messages that arrive within the time.
    std::vector<std::string> take(std::chrono::milliseconds within, size_t enough) {
        std::vector<std::string> got;
        const auto end = std::chrono::steady_clock::now() + within;
        while (got.size() < enough && std::chrono::steady_clock::now() < end) {
            MSG msg;
            while (PeekMessageW(&msg, m_window, kChannelMessage, kChannelMessage, PM_REMOVE)) {
                std::unique_ptr<std::string> bytes(reinterpret_cast<std::string*>(msg.lParam));
                got.push_back(*bytes);
            }
            Sleep(10);
        }
        return got;
    }

private:
    HWND m_window = nullptr;
};

std::wstring channel_name(const char* test) {
    return L"qinghe-listener-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::wstring(test, test + std::strlen(test));
}

std::string narrow_name(const std::wstring& name) { return std::string(name.begin(), name.end()); }

TEST(ChannelListener, MessagesArriveWholeAndInTheOrderSent) {
    Receiver receiver;
    const std::wstring name = channel_name("order");
    ASSERT_TRUE(start_channel_listener(name, receiver.window()));
    // A large page path list would never be this big; a message of several
    // pieces is what matters.
    const std::string big = "addresses replace\n" + std::string(300000, 'a') + "\n";
    const std::vector<std::string> sent = {"activate\n", big, "page\nC:\\x\\taobao-1.html\n"};
    for (const std::string& message : sent)
        ASSERT_TRUE(send_to_running_copy(narrow_name(name), message));
    EXPECT_EQ(receiver.take(std::chrono::seconds(10), sent.size()), sent);
}

TEST(ChannelListener, NothingArrivesForAnEmptyOrOversizedConnection) {
    Receiver receiver;
    const std::wstring name = channel_name("refused");
    ASSERT_TRUE(start_channel_listener(name, receiver.window()));
    EXPECT_TRUE(send_to_running_copy(narrow_name(name), ""));
    // Over the cap: the listener stops reading, so the send may fail.
    send_to_running_copy(narrow_name(name), std::string(kMaxChannelMessageBytes + 1, 'x'));
    ASSERT_TRUE(send_to_running_copy(narrow_name(name), "activate\n"));
    // Each sender is read on its own: whatever the others would give may come
    // a little after the one message that must.
    std::vector<std::string> got = receiver.take(std::chrono::seconds(10), 1);
    for (const std::string& late : receiver.take(std::chrono::seconds(1), 1)) got.push_back(late);
    EXPECT_EQ(got, std::vector<std::string>{"activate\n"});
}

TEST(ChannelListener, AStalledSenderHoldsUpNobody) {
    Receiver receiver;
    const std::wstring name = channel_name("stalled");
    ASSERT_TRUE(start_channel_listener(name, receiver.window()));
    const std::wstring path = L"\\\\.\\pipe\\" + name;
    HANDLE stalled =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(stalled, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(stalled, "page\n", 5, &written, nullptr);
    ASSERT_TRUE(send_to_running_copy(narrow_name(name), "activate\n"));
    EXPECT_EQ(receiver.take(std::chrono::seconds(5), 1), std::vector<std::string>{"activate\n"});
    CloseHandle(stalled);
}

TEST(ChannelListener, ANameThatIsTakenIsNotListenedOn) {
    Receiver receiver;
    const std::wstring name = channel_name("taken");
    const std::wstring path = L"\\\\.\\pipe\\" + name;
    HANDLE other =
        CreateNamedPipeW(path.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1, 0, 4096, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(start_channel_listener(name, receiver.window()));
    CloseHandle(other);
}

}  // namespace
}  // namespace qinghe::win
