// Stop requests from the console: Ctrl+C, Ctrl+Break and closing the window
// (SetConsoleCtrlHandler). The handler runs on a thread of its own that the
// system starts, so setting the flag is all it does.
#include <windows.h>

#include "base/stop_signals.h"

namespace qinghe {

namespace {

std::atomic<bool> g_stop_requested{false};
// Set by the first request: a second one goes to the default handler, which
// ends the process at once.
std::atomic<bool> g_first_request_seen{false};

BOOL WINAPI note_stop_request(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            if (g_first_request_seen.exchange(true)) return FALSE;
            g_stop_requested.store(true);
            return TRUE;
        default: return FALSE;
    }
}

}  // namespace

StopOnSignals::StopOnSignals() {
    g_stop_requested = false;
    g_first_request_seen = false;
    SetConsoleCtrlHandler(note_stop_request, TRUE);
}

StopOnSignals::~StopOnSignals() { SetConsoleCtrlHandler(note_stop_request, FALSE); }

const std::atomic<bool>& StopOnSignals::flag() const { return g_stop_requested; }

}  // namespace qinghe
