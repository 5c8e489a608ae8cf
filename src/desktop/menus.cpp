/*
 * Holds the popup menu as a table built on the first call, builds the two batch entries fresh on
 * each call with their enabled state taken from the batch state, and works out where each menu
 * opens from the mouse point.
 */
#include "desktop/menus.h"

#include "desktop/desktop_texts.h"

namespace qinghe::desktop {

namespace {
constexpr int kPopupOffset = 3;
constexpr int kTrayPopupOffset = 5;

MenuEntry open(std::string_view caption, std::string_view address) {
    return {MenuCommand::OpenAddress, caption, address};
}
// A default entry: the Separator command with empty caption and address.
MenuEntry separator() { return {}; }
}  // namespace

const std::vector<MenuEntry>& popup_menu_entries() {
    static const std::vector<MenuEntry> entries = {
        open(kMenuOpenShop, kMakerShop),
        open(kMenuFavouriteShop, kMakerFavouritesPage),
        open(kMenuFavouriteSupportShop, kSupportFavouritesPage),
        separator(),
        open(kMenuHomePage, kHomePage),
        open(kMenuDownloadNew, kDownloadPage),
        separator(),
        {MenuCommand::Help, kMenuHelp, {}},
        {MenuCommand::BrowserHelp, kMenuBrowserHelp, {}},
        {MenuCommand::ImportCookieFile, kMenuImportCookies, {}},
        {MenuCommand::Quit, kMenuQuit, {}},
    };
    return entries;
}

// Example: a running batch enables Stop and disables Retry whatever the failed list; with no batch
// and a failed list, Stop is disabled and Retry enabled.
std::vector<MenuEntry> batch_menu_entries(bool batch_running, bool failed_list_exists) {
    return {
        {MenuCommand::StopDownload, kMenuStopDownload, {}, batch_running},
        {MenuCommand::RetryFailed, kMenuRetryFailed, {}, !batch_running && failed_list_exists},
    };
}

Point popup_menu_origin(Point mouse) { return {mouse.x + kPopupOffset, mouse.y + kPopupOffset}; }

// Example: mouse (1000, 700) and a menu 150 wide give (845, 695).
Point tray_menu_origin(Point mouse, int menu_width) {
    return {mouse.x - kTrayPopupOffset - menu_width, mouse.y - kTrayPopupOffset};
}

}  // namespace qinghe::desktop
