// The handlers of the main window: they carry the user's clicks, drops and
// menu choices to the rules of the desktop model and do what those decide.
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QUrl>

#include "app/address_box.h"
#include "app/artwork.h"
#include "app/browser_link.h"
#include "app/clickable_label.h"
#include "app/desktop_window.h"
#include "app/help_file.h"
#include "app/qt_text.h"
#include "app/shell.h"
#include "base/date_time.h"
#include "base/gbk_text.h"
#include "base/message.h"
#include "desktop/desktop_files.h"
#include "desktop/desktop_texts.h"
#include "desktop/drops.h"
#include "desktop/label_clicks.h"
#include "desktop/option_interlocks.h"
#include "desktop/start_up_steps.h"
#include "desktop/tray_rules.h"
#include "engine/dispatcher.h"

#if QINGHE_HAVE_SHOP_LINK_WINDOW
#include "app/shop_link_window.h"
#endif

namespace qinghe::app {

namespace {

// These convert between the desktop model's plain point and Qt's QPoint, so that the model's
// placement rules need no Qt types.
QPoint to_qpoint(desktop::Point p) { return {p.x, p.y}; }
desktop::Point to_point(QPoint p) { return {p.x(), p.y()}; }

}  // namespace

// The widget pointers must already be set by build_controls, since each connect and the viewport()
// call use them directly.
void DesktopWindow::connect_handlers() {
    // The loop takes each index from 0 to kOptionBoxCount-1 as an OptionBox, so those values must
    // be exactly the boxes that option_box returns.
    for (int i = 0; i < desktop::kOptionBoxCount; ++i) {
        const auto box = static_cast<OptionBox>(i);
        // clicked() fires for the user's clicks only, so a box changed by
        // the interlocks does not run them again.
        connect(option_box(box), &QCheckBox::clicked, this,
                [this, box] { on_option_clicked(box); });
    }
    // Anything typed or pasted into the style sheet box is removed at once. clear() raises
    // textChanged again; the isEmpty check makes that second call do nothing, so the handler does
    // not loop.
    connect(m_style_sheet_box, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_style_sheet_box->document()->isEmpty()) m_style_sheet_box->clear();
    });
    // The filter watches the viewport and not the box itself, because the viewport receives the
    // mouse events; eventFilter turns a double click there into clearing the list.
    m_file_list_box->viewport()->installEventFilter(this);

    connect(m_start_button, &QPushButton::clicked, this, [this] { start_batch(*m_main_window); });
    // The address box calls this while it builds its own context menu, so that menu gains the stop
    // and retry entries.
    m_address_box->set_menu_extension([this](QMenu* menu) { add_batch_menu_entries(menu); });
    // Esc stops a running batch while the window has the focus.
    auto* stop_key = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The QShortcut is a child of the window, so Qt deletes it with the window.
    connect(stop_key, &QShortcut::activated, this, [this] { request_stop(*m_main_window); });
    // Each timeout hands the engine one dispatch_next call; the engine starts, stops and sets the
    // period through set_dispatch_timer.
    connect(&m_dispatch_timer, &QTimer::timeout, this, [this] { dispatch_next(*m_main_window); });
    connect(m_browse_button, &QPushButton::clicked, this, &DesktopWindow::on_browse);
    connect(m_open_folder_button, &QPushButton::clicked, this, &DesktopWindow::on_open_folder);
    connect(m_shop_link_button, &QPushButton::clicked, this, &DesktopWindow::on_shop_links);

    using desktop::Control;
    // The table pairs each clickable label with its Control, so that one lambda shape passes the
    // right Control to on_label_clicked.
    const std::pair<ClickableLabel*, Control> labels[] = {
        {m_tips_panel, Control::TipsPanel},           {m_picture_panel, Control::PicturePanel},
        {m_counter_label, Control::CounterLabel},     {m_group_label, Control::GroupLabel},
        {m_support_link1, Control::SupportLink1},     {m_support_link2, Control::SupportLink2},
        {m_favourites_link, Control::FavouritesLink},
    };
    for (auto [label, control] : labels) {
        connect(label, &ClickableLabel::clicked, this,
                [this, control](Qt::MouseButton button, QPoint global_position) {
                    on_label_clicked(control, button, global_position);
                });
    }
}

// The current check marks and whether the package radios are enabled go into an OptionState,
// after_option_click applies the interlocks for the clicked box, and the result is written back.
// setChecked raises no clicked(), so the write-back does not call this handler again.
void DesktopWindow::on_option_clicked(OptionBox box) {
    desktop::OptionState state;
    for (int i = 0; i < desktop::kOptionBoxCount; ++i)
        state.checked[i] = option_box(static_cast<OptionBox>(i))->isChecked();
    state.package_kind_enabled = m_independent_radio->isEnabled();
    state = desktop::after_option_click(state, box);
    for (int i = 0; i < desktop::kOptionBoxCount; ++i)
        option_box(static_cast<OptionBox>(i))->setChecked(state.checked[i]);
    m_independent_radio->setEnabled(state.package_kind_enabled);
    // Both radios always take the same enabled state.
    m_composite_radio->setEnabled(state.package_kind_enabled);
}

void DesktopWindow::on_label_clicked(desktop::Control control, Qt::MouseButton button,
                                     QPoint global_position) {
    // The right button reaches the window as a context menu event.
    if (button != Qt::LeftButton) return;
    // The outcome comes from the control and the current hour, so the same label can act
    // differently at different times of day.
    const desktop::ClickOutcome outcome = desktop::label_left_click(control, hour_of(now()));
    switch (outcome.action) {
        case desktop::ClickAction::OpenAddress: open_address(from_utf8(outcome.address)); break;
        case desktop::ClickAction::OpenHelp: open_help(); break;
        case desktop::ClickAction::ShowPopupMenu:
            // popup_menu_origin turns the click point into the menu's top-left corner; the two
            // conversions carry the point to the model and back.
            show_popup_menu_at(to_qpoint(desktop::popup_menu_origin(to_point(global_position))));
            break;
        case desktop::ClickAction::Nothing: break;
    }
}

void DesktopWindow::run_menu_entry(const desktop::MenuEntry& entry) {
    switch (entry.command) {
        case desktop::MenuCommand::OpenAddress: open_address(from_utf8(entry.address)); break;
        case desktop::MenuCommand::Help: open_help(); break;
        case desktop::MenuCommand::BrowserHelp: open_browser_help(work_folder()); break;
        case desktop::MenuCommand::ImportCookieFile: import_cookie_file(*this); break;
        // Quit goes through close(), so closeEvent still runs as it does when the window is closed
        // by hand.
        case desktop::MenuCommand::Quit: close(); break;
        case desktop::MenuCommand::StopDownload: request_stop(*m_main_window); break;
        case desktop::MenuCommand::RetryFailed: load_failed_addresses(); break;
        case desktop::MenuCommand::Separator: break;
    }
}

bool DesktopWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_file_list_box->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        m_file_list_box->clear();
        // Returning true consumes the double click, so the edit box does not also handle it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DesktopWindow::set_save_folder(const QString& native_folder) {
    // The text shown always uses the platform's native separators, whichever form the caller
    // passed.
    m_save_folder_box->setText(QDir::toNativeSeparators(native_folder));
}

void DesktopWindow::on_browse() {
    const QString folder =
        pick_folder(this, from_utf8(desktop::kFolderPickerTitle), m_save_folder_box->text());
    // An empty result from the picker leaves the box as it was.
    if (folder.isEmpty()) return;
    if (!desktop::gbk_can_hold(folder.toStdString())) {
        // The core keeps paths as GBK text; a name it cannot hold is refused
        // rather than mangled.
        qinghe::show_message(gbk_text(desktop::kUnusableFolderMessage));
        return;
    }
    set_save_folder(folder);
}

// Whatever the box holds is opened, whether it was typed or picked.
void DesktopWindow::on_open_folder() { open_local_path(m_save_folder_box->text()); }

void DesktopWindow::on_shop_links() {
#if QINGHE_HAVE_SHOP_LINK_WINDOW
    // The dialog is modal inside exec(); its callback replaces the address box's text with the
    // accepted links. Without the shop link window in the build, the button does nothing.
    ShopLinkWindow dialog([this](const Text& links) { m_address_box->set_text(links); }, this);
    dialog.exec();
#endif
}

void DesktopWindow::open_help() {
    // With no work folder set, the help is neither written nor opened.
    if (!m_work_folder.isEmpty()) write_and_open_help(m_work_folder);
}

void DesktopWindow::contextMenuEvent(QContextMenuEvent* event) {
    // A disabled address box (a batch runs) hands its right-clicks up to the
    // window; its own menu still opens there, so that the batch can be stopped.
    if (!m_address_box->isEnabled() && m_address_box->geometry().contains(event->pos())) {
        QMenu* menu = m_address_box->build_context_menu();
        // popup() returns at once, so the menu built for this one popup is freed by
        // WA_DeleteOnClose when it closes, not here.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        event->accept();
        return;
    }
    // Everywhere else in the window, a right-click opens the window's own popup menu.
    show_popup_menu_at(to_qpoint(desktop::popup_menu_origin(to_point(event->globalPos()))));
    event->accept();
}

void DesktopWindow::add_batch_menu_entries(QMenu* menu) {
    // Whether a batch runs and whether a failed list exists are asked afresh each time the menu is
    // built, so the entries match the moment.
    add_menu_entries(menu,
                     desktop::batch_menu_entries(batch_running(*m_main_window),
                                                 desktop::failed_list_exists(*m_main_window)));
}

void DesktopWindow::load_failed_addresses() {
    const Text list = desktop::failed_addresses(*m_main_window, batch_running(*m_main_window));
    // An empty list leaves the box's current text in place.
    if (!list.empty()) m_address_box->set_text(list);
}

void DesktopWindow::show_popup_menu_at(QPoint top_left) { m_popup_menu->popup(top_left); }

// Drops are taken by the window, not by the address box, so that they still
// arrive while a batch has disabled the box.
bool DesktopWindow::drop_lands_on_address_box(QPoint position) const {
    return m_address_box->geometry().contains(position);
}

void DesktopWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Enter and move apply the same test. Ignoring the move outside the address box makes the drag
    // show as refused there.
    if (event->mimeData()->hasUrls() && drop_lands_on_address_box(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesktopWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls() && drop_lands_on_address_box(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesktopWindow::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls() || !drop_lands_on_address_box(event->position().toPoint())) {
        event->ignore();
        return;
    }
    std::vector<std::string> paths;
    // toLocalFile gives an empty string for a URL that is not a local file; dropped_text then
    // turns the list into the one text that drop_text acts on.
    for (const QUrl& url : event->mimeData()->urls())
        paths.push_back(url.toLocalFile().toStdString());
    event->acceptProposedAction();
    drop_text(QString::fromStdString(desktop::dropped_text(paths)));
}

void DesktopWindow::drop_text(const QString& dropped) {
    switch (desktop::drop_effect(dropped.toStdString())) {
        case desktop::DropEffect::ReplaceWithFileContent: {
            // For this effect, the dropped text is itself the path of the file that is read.
            QFile file(dropped);
            Bytes content;
            if (file.open(QIODevice::ReadOnly)) content = file.readAll().toStdString();
            // An unreadable file gives the empty text, which empties the box.
            m_address_box->set_text(desktop::dropped_list_text(content));
            m_address_box->setFocus(Qt::OtherFocusReason);
            break;
        }
        case desktop::DropEffect::AppendPathLine: {
            // The focus comes first: it removes the placeholder text. The
            // line is appended, so that the caret and the view end there.
            m_address_box->setFocus(Qt::OtherFocusReason);
            const Text before = m_address_box->text();
            const Text after = desktop::text_with_appended_line(before, to_text(dropped));
            // Only the new tail is appended. If text_with_appended_line turns "a" into "a\r\nb",
            // then "\r\nb" is appended. This relies on the result beginning with the old text.
            m_address_box->append_text(after.substr(before.size()));
            break;
        }
        case desktop::DropEffect::Nothing: break;
    }
}

bool DesktopWindow::show_tray_icon() {
    // The icon is created once; later calls only report whether it exists. Without a system tray,
    // nothing is created and the result is false.
    if (m_tray || !QSystemTrayIcon::isSystemTrayAvailable()) return m_tray != nullptr;
    m_tray = new QSystemTrayIcon(program_icon(), this);
    m_tray->setToolTip(from_utf8(desktop::kTrayTip));
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // The activated signal carries no position, so the cursor's position at that
                // moment stands for the click point.
                tray_activated(reason, QCursor::pos());
            });
    m_tray->show();
    return true;
}

void DesktopWindow::tray_activated(QSystemTrayIcon::ActivationReason reason,
                                   QPoint global_position) {
    // Any reason other than a double click or the context request, such as Trigger or MiddleClick,
    // counts as a left click. The action also depends on whether the window is now visible.
    desktop::TrayEvent event = desktop::TrayEvent::LeftClick;
    if (reason == QSystemTrayIcon::DoubleClick) event = desktop::TrayEvent::DoubleClick;
    if (reason == QSystemTrayIcon::Context) event = desktop::TrayEvent::RightClick;
    switch (desktop::tray_action(event, isVisible())) {
        case desktop::TrayAction::HideWindow: hide(); break;
        case desktop::TrayAction::BringWindowForward: bring_forward(); break;
        case desktop::TrayAction::BringWindowForwardAndShowMenu: {
            bring_forward();
            // The menu's size hint gives its width, so that tray_menu_origin can place the menu by
            // that width around the click point.
            const QSize size = m_popup_menu->sizeHint();
            show_popup_menu_at(
                to_qpoint(desktop::tray_menu_origin(to_point(global_position), size.width())));
            break;
        }
        case desktop::TrayAction::Nothing: break;
    }
}

void DesktopWindow::bring_forward() {
    // showNormal restores a minimized window, which show alone would leave minimized. raise and
    // activateWindow then put it on top and ask for the focus.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

}  // namespace qinghe::app
