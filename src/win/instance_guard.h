// One copy of the program per user, on Windows.
//
// A named event decides which copy runs: the first copy creates it, and it
// goes when that process ends, also when it crashes. The running copy keeps
// its window handle in a per-user registry value; a second copy finds the
// window there and sends it the model's requests (WM_COPYDATA), letting it
// take the foreground.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "desktop/single_instance_rules.h"

namespace qinghe::win {

// The per-user name of the guard, made from the window title.
std::wstring default_instance_name();

class InstanceGuard {
public:
    explicit InstanceGuard(std::wstring name);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // True when this copy may run. False when another copy runs; that copy
    // has then been sent the requests.
    bool claim(const std::vector<desktop::InstanceRequest>& requests);
    // The running copy's window, for the next copies to find.
    void publish_window(HWND window);

private:
    bool send_to_running_copy(const std::vector<desktop::InstanceRequest>& requests);

    std::wstring m_name;
    HANDLE m_event = nullptr;
    HWND m_published = nullptr;
};

}  // namespace qinghe::win
