// The browser bridge's reader: any bytes on its standard input give one
// well-formed answer per frame read, and nothing but a known channel message
// naming canonical item addresses ever reaches the desktop program.
#include <nlohmann/json.hpp>

#include "base/instance_channel.h"
#include "base/marketplace_address.h"
#include "bridge/bridge_session.h"
#include "fuzz/fuzz_input.h"

using namespace qinghe;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BridgeSurroundings surroundings;
    // No page folder: a good page is answered "not stored" without a write,
    // so the target touches no file.
    surroundings.page_folder.clear();
    size_t deliveries = 0;
    surroundings.deliver = [&](std::string_view message) {
        ++deliveries;
        if (message.empty()) return true;  // the ping's probe
        ChannelMessage read;
        QINGHE_FUZZ_CHECK(parse_channel_message(message, read));
        QINGHE_FUZZ_CHECK(read.request == ChannelRequest::ReplaceAddresses ||
                          read.request == ChannelRequest::ExtendAddresses);
        for (const std::string& line : read.lines) {
            MarketItemId item;
            QINGHE_FUZZ_CHECK(read_item_address(line, item) && item_address(item) == line);
        }
        return true;
    };
    surroundings.start_program = [] { return false; };
    surroundings.pause = [](int) {};

    TextSource input(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string output;
    size_t frames = 0;
    run_bridge(
        input,
        [&](std::string_view bytes) {
            output += bytes;
            ++frames;
        },
        surroundings);
    QINGHE_FUZZ_CHECK(frames <= size / 4 + 1);
    QINGHE_FUZZ_CHECK(deliveries <= frames);

    TextSource answers(output);
    std::string body;
    size_t answered = 0;
    while (read_frame(answers, body, kMaxBrowserMessageBytes) == FrameRead::Message) {
        const auto answer = nlohmann::json::parse(body, nullptr, false);
        QINGHE_FUZZ_CHECK(answer.is_object() && answer.contains("ok") && answer["ok"].is_boolean());
        ++answered;
    }
    QINGHE_FUZZ_CHECK(answered == frames);
    return 0;
}
