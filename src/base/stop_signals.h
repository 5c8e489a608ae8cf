// SIGINT and SIGTERM (on Windows: Ctrl+C, Ctrl+Break and closing the
// console) turned into a request to stop the batch (one file per platform:
// stop_signals_posix.cpp, stop_signals_windows.cpp).
//
// While a StopOnSignals lives, either signal only sets a flag that the
// terminal window's loop polls (setting a lock-free atomic is all a handler
// may safely do); the batch then stops as the desktop program's stop button
// stops it and writes its report. A second signal ends the process at once,
// for a transfer that will not let go.
#pragma once

#include <atomic>

namespace qinghe {

class StopOnSignals {
public:
    StopOnSignals();
    ~StopOnSignals();  // puts the earlier handlers back
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

    const std::atomic<bool>& flag() const;
};

}  // namespace qinghe
