/*
 * Maps a tray mouse event, and for a double click the window's visibility, to the action the front
 * end carries out.
 */
#include "desktop/tray_rules.h"

namespace qinghe::desktop {

TrayAction tray_action(TrayEvent event, bool window_visible) {
    switch (event) {
        case TrayEvent::DoubleClick:
            return window_visible ? TrayAction::HideWindow : TrayAction::BringWindowForward;
        case TrayEvent::RightClick: return TrayAction::BringWindowForwardAndShowMenu;
        case TrayEvent::LeftClick: return TrayAction::Nothing;
    }
    // Reached only for a value outside the enum.
    return TrayAction::Nothing;
}

}  // namespace qinghe::desktop
