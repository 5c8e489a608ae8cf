#include "app/browser_link.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>

#include "app/desktop_window.h"
#include "app/qt_text.h"
#include "app/shell.h"
#include "base/browser_pages.h"
#include "base/cookie_file.h"
#include "base/gbk_text.h"
#include "base/instance_channel.h"
#include "base/marketplace_address.h"
#include "base/message.h"
#include "desktop/desktop_texts.h"
#include "engine/browser_handover.h"

namespace qinghe::app {

namespace {

const QString kCookieFilter = QStringLiteral("Cookie文件 (*.txt);;所有文件 (*)");
// The help page and its pictures, built into the program as Qt resources.
const QString kHelpResources = QStringLiteral(":/browser_help");
const QString kHelpFolder = QStringLiteral("浏览器助手");
const QString kHelpPage = QStringLiteral("browser_helper.html");

std::function<QString(QWidget*)>& cookie_file_picker() {
    static std::function<QString(QWidget*)> picker;
    return picker;
}

void take_page(DesktopWindow& window, const std::string& native_path) {
    if (!is_browser_page_path(native_path) || !QFile::exists(QString::fromStdString(native_path)))
        return;
    Text line;
    if (!path_to_text(QString::fromStdString(native_path), line)) return;
    take_handed_over_page(window.main_window(), line);
}

void take_addresses(DesktopWindow& window, const std::vector<std::string>& lines, bool extend) {
    std::vector<Text> addresses;
    for (const std::string& line : lines) {
        MarketItemId item;
        if (!read_item_address(line, item) || item_address(item) != line) return;
        addresses.push_back(line);
    }
    take_handed_over_addresses(window.main_window(), TextList(std::move(addresses)), extend);
}

}  // namespace

void receive_channel_message(DesktopWindow& window, const QByteArray& bytes) {
    ChannelMessage message;
    if (!parse_channel_message(std::string_view(bytes.constData(), bytes.size()), message)) return;
    switch (message.request) {
        case ChannelRequest::Activate: window.bring_forward(); break;
        case ChannelRequest::Page: take_page(window, message.lines.front()); break;
        case ChannelRequest::ReplaceAddresses: take_addresses(window, message.lines, false); break;
        case ChannelRequest::ExtendAddresses: take_addresses(window, message.lines, true); break;
    }
}

void import_cookie_file(DesktopWindow& window) {
    const QString file = cookie_file_picker() ? cookie_file_picker()(&window)
                                              : QFileDialog::getOpenFileName(
                                                    &window, from_utf8(desktop::kCookiePickerTitle),
                                                    QDir::homePath(), kCookieFilter);
    if (file.isEmpty()) return;
    int count = 0;
    std::string error;
    if (load_cookie_file(file.toStdString(), count, error))
        qinghe::show_message(gbk_text(desktop::cookies_taken_message(count)));
    else
        qinghe::show_message(gbk_text(desktop::kCookiesRefusedMessage));
}

QString open_browser_help(const QString& work_folder) {
    const QDir target(QDir(work_folder).filePath(kHelpFolder));
    QDir().mkpath(target.path());
    // Written anew each time, so that the page matches the program.
    QDirIterator resources(kHelpResources, QDirIterator::Subdirectories);
    while (resources.hasNext()) {
        const QString source = resources.next();
        if (resources.fileInfo().isDir()) continue;
        const QString relative = source.mid(kHelpResources.size() + 1);
        const QString destination = target.filePath(relative);
        QDir().mkpath(QFileInfo(destination).path());
        QFile::remove(destination);
        QFile::copy(source, destination);
        QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::ReadOther);
    }
    const QString page = target.filePath(kHelpPage);
    open_local_path(page);
    return page;
}

void set_cookie_file_picker(std::function<QString(QWidget*)> picker) {
    cookie_file_picker() = std::move(picker);
}

}  // namespace qinghe::app
