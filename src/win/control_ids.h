// The child window identifiers of the main window's controls: one per
// desktop::Control, so that a control is found again by GetDlgItem (and by
// the tests' window probe from outside the process).
#pragma once

#include "desktop/main_window_layout.h"

namespace qinghe::win {

constexpr int kControlIdBase = 1000;

constexpr int control_id(desktop::Control control) {
    return kControlIdBase + static_cast<int>(control);
}

// The main window's class name.
constexpr wchar_t kMainWindowClass[] = L"QingheTaotuMainWindow";

}  // namespace qinghe::win
