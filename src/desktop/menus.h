// The entries of the window's popup menu (also the tray icon's) and of the
// batch entries added to the address box's own context menu, with what each
// one does and where the menus open.
//
// A new entry is one more row of a table and, when it does something other
// than opening an address, one more MenuCommand that each front end handles.
#pragma once

#include <string_view>
#include <vector>

namespace qinghe::desktop {

enum class MenuCommand {
    Separator,
    OpenAddress,       // hands MenuEntry::address to the desktop's default handler
    Help,              // writes the help file if missing and opens it
    BrowserHelp,       // writes the browser extension's help page anew and opens it
    ImportCookieFile,  // asks for a browser's cookies.txt and takes its cookies for this run
    Quit,              // closes the main window, which ends the program
    StopDownload,
    RetryFailed,  // puts the last batch's failed list into the address box
};

struct MenuEntry {
    MenuCommand command = MenuCommand::Separator;
    std::string_view caption;  // UTF-8; empty for a separator
    std::string_view address;  // OpenAddress only
    bool enabled = true;

    bool is_separator() const { return command == MenuCommand::Separator; }
};

// The popup menu, top to bottom.
const std::vector<MenuEntry>& popup_menu_entries();

// The entries added below a separator to the address box's context menu.
// "停止下载" works while a batch runs; "重试失败的地址" when no batch runs and
// the last batch left a failed list.
std::vector<MenuEntry> batch_menu_entries(bool batch_running, bool failed_list_exists);

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// The popup menu opened by a right click in the window or a left click on
// the group label: its top-left corner this far right of and below the mouse.
Point popup_menu_origin(Point mouse);
// Opened from the tray icon: its top-right corner a little left of and above
// the mouse, so that it stays on the screen near a tray at the bottom right.
Point tray_menu_origin(Point mouse, int menu_width);

}  // namespace qinghe::desktop
