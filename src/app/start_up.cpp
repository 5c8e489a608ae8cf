/*
 * Prepares and runs the desktop program. run_program creates the Qt application, the DesktopWindow
 * and the InstanceGuard, then init_main_window walks the steps desktop::start_up_steps lists:
 * claiming the single instance, choosing the folders, starting the update check and showing the
 * tray icon. A failed claim ends start-up before the window shows. install_message_handler sends
 * show_message to the main window while it is open, and otherwise to a message box on the GUI
 * thread. Both exits of run_program close the main window and clear the handler inside the block
 * that owns the window and the application.
 */
#include "app/start_up.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QThread>

#include "app/browser_link.h"
#include "app/desktop_window.h"
#include "app/message_boxes.h"
#include "app/qt_text.h"
#include "app/single_instance.h"
#include "app/update_notice.h"
#include "base/gbk_text.h"
#include "base/message.h"
#include "base/web.h"
#include "desktop/desktop_texts.h"
#include "desktop/start_up_steps.h"

namespace qinghe::app {

// Fills only the instance name and the update address, so the work folder stays empty and
// init_main_window falls back to default_work_folder.
StartOptions program_start_options() {
    StartOptions options;
    options.instance_name = default_instance_name();
    options.update_address = from_utf8(desktop::kUpdateAddress);
    return options;
}

// Uses the application-data folder, or the home folder when Qt names none; mkpath creates it when
// missing, and its result is not checked.
QString default_work_folder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    QDir().mkpath(folder);
    return folder;
}

// Converts through std::string, which Qt reads and writes as UTF-8. desktop::default_save_folder
// receives the current, home and root folders and makes the choice.
QString default_save_folder(const QString& current_folder) {
    return QString::fromStdString(desktop::default_save_folder(current_folder.toStdString(),
                                                               QDir::homePath().toStdString(),
                                                               QDir::rootPath().toStdString()));
}

void install_message_handler(const std::shared_ptr<MainWindow>& window) {
    // Only a weak pointer is captured, so the handler never keeps the main window alive.
    std::weak_ptr<MainWindow> weak = window;
    set_message_handler([weak](const Text& text, int style, const Text& caption) -> int {
        if (auto target = weak.lock(); target && !target->is_closed())
            return target->show_message(text, style, caption);
        // A message box is shown only on the GUI thread; a worker thread with no open window gets
        // 1 back and nothing is shown.
        if (QThread::currentThread() == qApp->thread())
            return show_message_box(
                to_qstring(text),
                to_qstring(caption.empty() ? default_message_caption() : caption));
        return 1;
    });
}

// Runs the steps in the order start_up_steps gives. It returns false only when the claim fails,
// after the duplicate notice has gone out through the message handler.
bool init_main_window(DesktopWindow& window, InstanceGuard& guard, const StartOptions& options) {
    for (desktop::StartStep step : desktop::start_up_steps()) {
        switch (step) {
            case desktop::StartStep::ClaimSingleInstance:
                if (!guard.claim()) {
                    qinghe::show_message(gbk_text(desktop::kDuplicateMessage), 0,
                                         gbk_text(desktop::kDuplicateCaption));
                    return false;
                }
                // Connected only after a successful claim. options is captured by value because
                // the lambda outlives this call, and &window as context drops the connection when
                // the window goes.
                QObject::connect(&guard, &InstanceGuard::activation_requested, &window,
                                 [&window, options] {
                                     window.bring_forward();
                                     if (options.on_activation) options.on_activation();
                                 });
                // Pages and address lists from the browser bridge.
                QObject::connect(
                    &guard, &InstanceGuard::message_received, &window,
                    [&window](const QByteArray& bytes) { receive_channel_message(window, bytes); });
                break;
            case desktop::StartStep::BindDropTarget:
                break;  // the window itself takes the drops (see DesktopWindow)
            case desktop::StartStep::ChooseWorkFolder:
                // An empty work folder in the options means the default one.
                window.set_work_folder(options.work_folder.isEmpty() ? default_work_folder()
                                                                     : options.work_folder);
                break;
            case desktop::StartStep::CheckForUpdate:
                // The notice arrives later, from a worker thread.
                check_for_update(window.shared_main_window(), options.update_address);
                break;
            case desktop::StartStep::ChooseSaveFolder:
                // The save folder is derived from the process's current directory at the moment of
                // start-up.
                window.set_save_folder(default_save_folder(QDir::currentPath()));
                break;
            case desktop::StartStep::ShowTrayIcon: window.show_tray_icon(); break;
        }
    }
    return true;
}

int run_program(int argc, char** argv, const StartOptions& options) {
    int exit_code = 0;
    {
        QApplication app(argc, argv);  // the command line carries nothing for us
        QApplication::setApplicationName(QStringLiteral("qinghe-taotu"));
        // The window may sit hidden in the tray while a message box closes;
        // only closing the main window ends the program.
        QApplication::setQuitOnLastWindowClosed(false);

        set_connect_to_from_environment();
        // A copy, so that an empty instance name from the caller can be replaced by the per-user
        // default.
        StartOptions effective = options;
        if (effective.instance_name.isEmpty()) effective.instance_name = default_instance_name();
        DesktopWindow window;
        // Installed before the guard claims, so the duplicate-copy notice already goes through
        // this handler.
        install_message_handler(window.shared_main_window());
        // Declared after the window, so the guard is destroyed before it.
        InstanceGuard guard(effective.instance_name);
        if (!init_main_window(window, guard, effective)) {
            // Closing the window and clearing the handler keeps later messages from reaching a
            // window that is about to be destroyed. A duplicate start exits with code 0.
            window.main_window().close();
            set_message_handler({});
            return 0;
        }
        window.show();
        if (effective.on_started) effective.on_started(window);
        // Blocks until the event loop quits. Quitting on the last closed window is off, so a
        // hidden window does not end it.
        exit_code = QApplication::exec();
        window.main_window().close();
        set_message_handler({});
    }
    // Returned outside the block so the guard, the window and the application are destroyed first.
    return exit_code;
}

}  // namespace qinghe::app
