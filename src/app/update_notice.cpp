/*
 * Passes the Qt-side update check to desktop::check_for_update as a std::string address. For a
 * newer version it supplies the action: a GBK message, then the home page.
 */
#include "app/update_notice.h"

#include "app/qt_text.h"
#include "app/shell.h"
#include "base/gbk_text.h"
#include "base/message.h"
#include "desktop/desktop_texts.h"
#include "desktop/update_check.h"
#include "window/main_window.h"

namespace qinghe::app {

void check_for_update(const std::shared_ptr<MainWindow>& window, const QString& address) {
    desktop::check_for_update(window, address.toStdString(), [] {
        qinghe::show_message(gbk_text(desktop::kUpdateMessage));
        open_address(from_utf8(desktop::kHomePage));
    });
}

}  // namespace qinghe::app
