// One run of the bridge: the browser starts it, sends messages on standard
// input and reads the answers on standard output. Each page is kept in the
// page folder and handed to the desktop program with the address lists;
// every answer is one short JSON object.
#pragma once

#include <functional>
#include <string>

#include "bridge/bridge_request.h"
#include "bridge/native_messages.h"

namespace qinghe {

// What the bridge touches outside itself; tests replace each part.
struct BridgeSurroundings {
    std::string page_folder;  // native; where pages are kept (created when missing)
    // Hands a channel message to the running desktop program; false when
    // none listens.
    std::function<bool(std::string_view message)> deliver;
    // Starts the desktop program; false when it could not be started.
    std::function<bool()> start_program;
    // Waits between tries to reach a program that is just starting.
    std::function<void(int milliseconds)> pause;
    int start_wait_ms = 20000;
    int retry_ms = 100;
};

// The surroundings of a real run: the page folder of base/browser_pages.h,
// the channel of base/instance_channel.h, the desktop program beside the
// bridge's own file, started in the home folder.
BridgeSurroundings real_surroundings();

// The answer to one message body (JSON, UTF-8). A refused message changes
// nothing outside the bridge.
std::string answer_message(std::string_view body, BridgeSurroundings& surroundings);

// Reads frames until the input ends, writing one answer frame for each.
// A frame that is too large or cut off is answered with an error and ends
// the run, since the input is then out of step. write gets whole frames.
// Returns the process exit status: 0 after a clean end, 1 otherwise.
int run_bridge(ByteSource& input, const std::function<void(std::string_view)>& write,
               BridgeSurroundings& surroundings);

}  // namespace qinghe
