// The desktop program's side of the browser extension: pages and address
// lists that the browser bridge hands over through the single-instance
// channel, the cookies of a browser's cookies.txt file, and the help page
// "浏览器助手".
#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

class QWidget;

namespace qinghe::app {

class DesktopWindow;

// Window thread: one message of the channel. A page of the bridge's page
// folder is harvested (engine/browser_handover.h); an address list of item
// addresses replaces or extends the address box. Anything else (a path
// outside the page folder, a missing page, an address of another form) is
// dropped unread.
void receive_channel_message(DesktopWindow& window, const QByteArray& bytes);

// The popup menu's "导入浏览器Cookie文件" (desktop/menus.h): asks for a
// cookies.txt file and adds its cookies for this run; says how many it took,
// or why none. Window thread.
void import_cookie_file(DesktopWindow& window);

// The popup menu's "浏览器助手": writes the help page with its pictures into
// the work folder (folder "浏览器助手") and opens it. Returns the page's
// native path.
QString open_browser_help(const QString& work_folder);

// The file picker of import_cookie_file; tests replace it. An empty function
// restores the desktop's.
void set_cookie_file_picker(std::function<QString(QWidget* parent)> picker);

}  // namespace qinghe::app
