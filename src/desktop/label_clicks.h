// What a left click on one of the window's clickable labels does. Right
// clicks on them reach the window and open the popup menu.
#pragma once

#include <string>

#include "desktop/main_window_layout.h"

namespace qinghe::desktop {

enum class ClickAction {
    Nothing,
    OpenAddress,    // ClickOutcome::address to the desktop's default handler
    OpenHelp,       // the help file
    ShowPopupMenu,  // at popup_menu_origin() of the mouse
};

struct ClickOutcome {
    ClickAction action = ClickAction::Nothing;
    std::string address;
    bool operator==(const ClickOutcome&) const = default;
};

// `hour` (0..23, local time) picks the support contact of the picture panel.
ClickOutcome label_left_click(Control control, int hour);

}  // namespace qinghe::desktop
