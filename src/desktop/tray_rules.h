// What the tray icon does with the mouse.
#pragma once

namespace qinghe::desktop {

enum class TrayEvent {
    LeftClick,
    DoubleClick,
    RightClick,  // the context click
};

enum class TrayAction {
    Nothing,
    HideWindow,
    BringWindowForward,
    BringWindowForwardAndShowMenu,  // the popup menu at tray_menu_origin()
};

// A double click toggles the window between hidden in the tray and shown in
// front; the right button brings it forward with the popup menu; a single
// left click does nothing, so that the first click of a double click does
// not flash the window.
TrayAction tray_action(TrayEvent event, bool window_visible);

}  // namespace qinghe::desktop
