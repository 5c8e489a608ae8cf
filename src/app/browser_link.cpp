/*
 * Connects the desktop window to the browser side. Channel bytes go as a view to
 * take_channel_message, together with the window's model and a callback that brings the window
 * forward. Cookie import asks a replaceable picker, or else Qt's file dialog, for a file and
 * reports through show_message. The help page is copied out of built-in resources into the work
 * folder and opened.
 */
#include "app/browser_link.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>

#include "app/desktop_window.h"
#include "app/qt_text.h"
#include "app/shell.h"
#include "base/cookie_file.h"
#include "base/gbk_text.h"
#include "base/message.h"
#include "desktop/desktop_texts.h"
#include "engine/browser_handover.h"

namespace qinghe::app {

namespace {

const QString kCookieFilter = from_utf8(desktop::kCookieFileFilterName) + " (*.txt);;" +
                              from_utf8(desktop::kAllFilesFilterName) + " (*)";
// The help page and its pictures, built into the program as Qt resources.
const QString kHelpResources = QStringLiteral(":/browser_help");

// A function-local static, so the picker exists at first use whatever the order of static
// initialisation; it stays empty until set_cookie_file_picker fills it.
std::function<QString(QWidget*)>& cookie_file_picker() {
    static std::function<QString(QWidget*)> picker;
    return picker;
}

}  // namespace

void receive_channel_message(DesktopWindow& window, const QByteArray& bytes) {
    take_channel_message(window.main_window(), std::string_view(bytes.constData(), bytes.size()),
                         [&window] { window.bring_forward(); });
}

void import_cookie_file(DesktopWindow& window) {
    const QString file = cookie_file_picker() ? cookie_file_picker()(&window)
                                              : QFileDialog::getOpenFileName(
                                                    &window, from_utf8(desktop::kCookiePickerTitle),
                                                    QDir::homePath(), kCookieFilter);
    // An empty path, as when the dialog is cancelled, ends here with no message.
    if (file.isEmpty()) return;
    int count = 0;
    std::string error;
    // The error text is not shown: any refusal gives the one fixed message.
    if (load_cookie_file(file.toStdString(), count, error))
        qinghe::show_message(gbk_text(desktop::cookies_taken_message(count)));
    else
        qinghe::show_message(gbk_text(desktop::kCookiesRefusedMessage));
}

QString open_browser_help(const QString& work_folder) {
    const QDir target(QDir(work_folder).filePath(from_utf8(desktop::kBrowserHelpFolderName)));
    QDir().mkpath(target.path());
    // Written anew each time, so that the page matches the program.
    QDirIterator resources(kHelpResources, QDirIterator::Subdirectories);
    while (resources.hasNext()) {
        const QString source = resources.next();
        if (resources.fileInfo().isDir()) continue;
        // Strips the resource root and its slash: ":/browser_help/img/a.png" becomes "img/a.png".
        const QString relative = source.mid(kHelpResources.size() + 1);
        const QString destination = target.filePath(relative);
        QDir().mkpath(QFileInfo(destination).path());
        // QFile::copy does not overwrite an existing file, so an older copy is removed first.
        QFile::remove(destination);
        QFile::copy(source, destination);
        QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::ReadOther);
    }
    const QString page = target.filePath(from_utf8(desktop::kBrowserHelpPage));
    open_local_path(page);
    return page;
}

void set_cookie_file_picker(std::function<QString(QWidget*)> picker) {
    cookie_file_picker() = std::move(picker);
}

}  // namespace qinghe::app
