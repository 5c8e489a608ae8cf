/*
 * Answers each framed message from the browser extension: run_bridge reads frames, answer_message
 * checks each body with read_bridge_request, and the page and list paths pass their result to the
 * desktop program through BridgeSurroundings. A page is first written into the page folder and
 * only its file path travels over the channel; a list travels as one item address per line. Every
 * outside effect goes through the surroundings' functions, and a refused message reaches none of
 * them.
 */
#include "bridge/bridge_session.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "base/browser_pages.h"
#include "base/instance_channel.h"
#include "base/user_places.h"

namespace qinghe {

namespace {

using nlohmann::json;

constexpr char kDesktopProgram[] = "qinghe-taotu";

// Texts the extension shows as they come.
constexpr char kSent[] = "已发送";
constexpr char kListSent[] = "宝贝地址已发送";
constexpr char kNoProgram[] = "未找到青禾淘图，请先安装并启动";
constexpr char kNotStored[] = "页面无法保存到青禾淘图的工作文件夹";
constexpr char kRefused[] = "青禾淘图不接受这条消息";

std::string error_answer(std::string_view word, const char* message) {
    return json{{"ok", false}, {"error", word}, {"message", message}}.dump();
}

// A browser's "saved from" line, so that the page names its own address
// wherever it is read later.
std::string saved_from_line(const std::string& address) {
    std::string length = std::to_string(address.size());
    // Pads the length to at least four digits: a 37-byte address gives (0037), while a 12345-byte
    // one keeps all five digits.
    length.insert(0, length.size() < 4 ? 4 - length.size() : 0, '0');
    return "<!-- saved from url=(" + length + ")" + address + " -->\r\n";
}

// Delivers the message, starting the desktop program once when none runs
// and trying until it listens or the wait is over.
bool hand_over(const std::string& message, BridgeSurroundings& s) {
    if (s.deliver(message)) return true;
    // The program is started at most once per hand-over; a missing start_program counts as a
    // failed start.
    if (!s.start_program || !s.start_program()) return false;
    // With the defaults of 20000 and 100 ms this makes up to 200 more tries, about 20 seconds of
    // waiting.
    for (int waited = 0; waited < s.start_wait_ms; waited += s.retry_ms) {
        s.pause(s.retry_ms);
        if (s.deliver(message)) return true;
    }
    return false;
}

std::string answer_page(const BridgeRequest& request, BridgeSurroundings& s) {
    if (s.page_folder.empty() || !make_private_folders(s.page_folder))
        return error_answer("not-stored", kNotStored);
    const std::string address = item_address(request.item);
    const std::string path = native_child(s.page_folder, browser_page_file_name(request.item));
    // The saved-from line goes before the html, so the stored file names the item address even
    // though only its path is sent on.
    if (!write_native_file(path, saved_from_line(address) + request.html))
        return error_answer("not-stored", kNotStored);
    if (!hand_over(encode_channel_message({ChannelRequest::Page, {path}}), s))
        return error_answer("no-program", kNoProgram);
    return json{{"ok", true}, {"message", kSent}, {"item", request.item.id}}.dump();
}

std::string answer_list(const BridgeRequest& request, BridgeSurroundings& s) {
    ChannelMessage message{
        request.extend ? ChannelRequest::ExtendAddresses : ChannelRequest::ReplaceAddresses, {}};
    for (const MarketItemId& item : request.items) message.lines.push_back(item_address(item));
    if (!hand_over(encode_channel_message(message), s))
        return error_answer("no-program", kNoProgram);
    // count is the number of items after the request reader dropped duplicates, not the length of
    // the message's array.
    return json{{"ok", true}, {"message", kListSent}, {"count", request.items.size()}}.dump();
}

}  // namespace

BridgeSurroundings real_surroundings() {
    BridgeSurroundings s;
    s.page_folder = browser_page_folder();
    const std::string channel = instance_channel_name();
    // The channel name is looked up once and copied into the closure, so every delivery uses the
    // same name.
    s.deliver = [channel](std::string_view message) {
        return send_to_running_copy(channel, message);
    };
    s.start_program = [] {
        const std::string folder = own_program_folder();
        return !folder.empty() &&
               start_detached_program(program_file(folder, kDesktopProgram), home_folder());
    };
    s.pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    return s;
}

std::string answer_message(std::string_view body, BridgeSurroundings& surroundings) {
    BridgeRequest request;
    const RequestError error = read_bridge_request(body, request);
    if (error != RequestError::None) return error_answer(request_error_word(error), kRefused);
    switch (request.kind) {
        case RequestKind::Ping: {
            // An empty connection is no message: the program only notices it.
            const bool running = surroundings.deliver("");
            // A ping never starts the desktop program; it only reports whether one already
            // listens.
            return json{{"ok", true}, {"program", running}}.dump();
        }
        case RequestKind::Page: return answer_page(request, surroundings);
        case RequestKind::List: return answer_list(request, surroundings);
    }
    return error_answer("unknown-type", kRefused);
}

int run_bridge(ByteSource& input, const std::function<void(std::string_view)>& write,
               BridgeSurroundings& surroundings) {
    std::string body;
    for (;;) {
        switch (read_frame(input, body, kMaxBrowserMessageBytes)) {
            case FrameRead::End: return 0;
            case FrameRead::Message: write(frame(answer_message(body, surroundings))); break;
            // An empty frame is answered but the run goes on, since its length prefix was read
            // whole and the input is still in step.
            case FrameRead::Empty: write(frame(error_answer("empty", kRefused))); break;
            case FrameRead::TooLarge: write(frame(error_answer("too-large", kRefused))); return 1;
            case FrameRead::CutOff: write(frame(error_answer("cut-off", kRefused))); return 1;
        }
    }
}

}  // namespace qinghe
