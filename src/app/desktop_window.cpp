/*
 * Builds the main window and connects it to the MainWindow model. The constructor hands the model
 * this widget and a wake hook, which queues a drain of the model's work onto the window thread
 * through the application object. Controls are created from the layout plans of
 * desktop::main_window_controls and stored in typed members by their Control tag. The
 * WindowControls methods that follow are thin getters and setters over those members. Closing the
 * window closes the model, flushes the Composite package and quits the application; the destructor
 * closes the model as well.
 */
#include "app/desktop_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDebug>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "app/address_box.h"
#include "app/artwork.h"
#include "app/clickable_label.h"
#include "app/message_boxes.h"
#include "app/qt_text.h"
#include "app/shell.h"
#include "base/message.h"
#include "desktop/desktop_texts.h"
#include "desktop/main_window_layout.h"
#include "engine/dispatcher.h"
#include "harvest/composite_package.h"

namespace qinghe::app {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kGrey(236, 236, 236);

// The base colour of an edit box in every state, disabled included.
void set_box_colour(QWidget* box, const QColor& colour) {
    QPalette p = box->palette();
    // All three groups are set, so a disabled box, such as the address box during a batch, keeps
    // this colour instead of Qt's disabled shade.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, colour);
    box->setPalette(p);
}

QColor colour_of(desktop::BoxColour colour) {
    // Default never gets here (build_controls checks for it); every colour but Grey is white.
    return colour == desktop::BoxColour::Grey ? kGrey : kWhite;
}

// Returns the same typed pointer, so a widget is made and placed in one expression.
template <typename W>
W* place(W* widget, const desktop::Rect& r) {
    widget->setGeometry(r.left, r.top, r.width, r.height);
    return widget;
}

}  // namespace

DesktopWindow::DesktopWindow(QWidget* parent) : QWidget(parent) {
    // The wake hook may run on any thread, also while this window is being
    // destroyed, so it reaches the queue through a weak pointer and the
    // application object, never through this widget.
    auto weak_box = std::make_shared<std::weak_ptr<MainWindow>>();
    // A child QObject: when the window's children are deleted, the QPointer below turns null, and
    // a queued call that arrives later does nothing.
    auto* self_guard = new QObject(this);  // dies with the window
    QPointer<QObject> guard(self_guard);
    // Each wake posts one queued call to the application object, so the drain always runs on the
    // window thread. weak_box is filled only after make_shared returns, so a wake during
    // construction finds it empty and is dropped.
    m_main_window = std::make_shared<MainWindow>(*this, [weak_box, guard, this] {
        QMetaObject::invokeMethod(
            qApp,
            [weak_box, guard, this] {
                auto window = weak_box->lock();
                // The drain needs three things: the model must still exist, the window must still
                // exist, and the model must not be closed. The model is closed from both the
                // destructor and closeEvent.
                if (window && guard && !window->is_closed()) drain_window_thread();
            },
            Qt::QueuedConnection);
    });
    *weak_box = m_main_window;

    setWindowTitle(from_utf8(desktop::kWindowTitle));
    setWindowIcon(program_icon());
    const desktop::WindowFrame frame = desktop::main_window_frame();
    // Fixed size: the window cannot be resized, and the controls' plans use absolute positions.
    setFixedSize(frame.width, frame.height);
    move(frame.left, frame.top);
    setAcceptDrops(true);

    // Controls come first, so that their members are set before the menu and the handlers are
    // added.
    build_controls();
    build_popup_menu();
    connect_handlers();
    // The first focus goes to the start button, so that the address box
    // shows its placeholder until the user clicks into it.
    m_start_button->setFocus(Qt::OtherFocusReason);
}

DesktopWindow::~DesktopWindow() {
    // From here on a worker that still runs reaches no widget.
    m_main_window->close();
}

void DesktopWindow::closeEvent(QCloseEvent* event) {
    // Order: the model is closed, the Composite file is flushed, the tray icon is hidden, and then
    // the whole application quits, not just this window.
    m_main_window->close();
    // A batch closed midway still leaves its complete Composite file.
    flush_composite_package();
    // The tray icon may be absent, hence the check.
    if (m_tray) m_tray->hide();
    event->accept();
    QApplication::quit();
}

void DesktopWindow::drain_window_thread() { m_drain.drain(*m_main_window); }

void DesktopWindow::build_controls() {
    using desktop::Control;
    using desktop::ControlRole;
    for (const desktop::ControlPlan& plan : desktop::main_window_controls()) {
        const QString caption = from_utf8(plan.caption);
        QWidget* widget = nullptr;
        switch (plan.role) {
            case ControlRole::AddressBox:
                // The address box is kept here; keep_control's default case skips it.
                m_address_box = place(new AddressBox(this), plan.rect);
                widget = m_address_box;
                break;
            case ControlRole::Label:
            case ControlRole::ClickLabel:
            case ControlRole::Hyperlink:
            // Four roles share ClickableLabel; only Hyperlink is turned into a link.
            case ControlRole::PicturePanel: {
                auto* label = place(new ClickableLabel(this), plan.rect);
                label->setText(caption);
                label->setWordWrap(plan.word_wrap);
                if (plan.role == ControlRole::Hyperlink) label->make_hyperlink();
                widget = label;
                break;
            }
            case ControlRole::CheckBox: {
                auto* box = place(new QCheckBox(caption, this), plan.rect);
                box->setChecked(plan.checked);
                widget = box;
                break;
            }
            case ControlRole::RadioButton: {
                // The two radio buttons share this window as parent, which
                // makes them one auto-exclusive group.
                auto* radio = place(new QRadioButton(caption, this), plan.rect);
                radio->setChecked(plan.checked);
                widget = radio;
                break;
            }
            case ControlRole::PushButton:
                widget = place(new QPushButton(caption, this), plan.rect);
                break;
            case ControlRole::FolderBox:
                // The folder box is a one-line edit whose caption is its starting text.
                widget = place(new QLineEdit(caption, this), plan.rect);
                break;
            case ControlRole::ListBox: {
                auto* box = place(new QPlainTextEdit(this), plan.rect);
                box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                if (plan.word_wrap) box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
                widget = box;
                break;
            }
            case ControlRole::ProgressBar: {
                auto* bar = place(new QProgressBar(this), plan.rect);
                // 0..100, the same range set_progress clamps to.
                bar->setRange(0, 100);
                bar->setValue(0);
                bar->setTextVisible(false);
                widget = bar;
                break;
            }
            case ControlRole::StatusLine:
                widget = place(new QLabel(caption, this), plan.rect);
                break;
        }
        // Settings shared by every role follow the switch.
        widget->setEnabled(plan.enabled);
        if (plan.colour != desktop::BoxColour::Default)
            set_box_colour(widget, colour_of(plan.colour));
        // A size of zero or less keeps the widget's default font.
        if (plan.font_pixel_size > 0) {
            QFont font = widget->font();
            font.setPixelSize(plan.font_pixel_size);
            widget->setFont(font);
        }
        keep_control(plan.control, widget);
    }

    // These lines need the plans to have made the tips panel, picture panel and counter label,
    // whose members keep_control filled.
    m_tips_panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture_panel->setPixmap(paint_support_picture());
    m_picture_panel->setScaledContents(true);
    m_picture_panel->setCursor(Qt::PointingHandCursor);
    m_counter_label->setText(to_qstring(kCounterRestingText));
    m_counter_label->setCursor(Qt::PointingHandCursor);
    // Single-shot: each start fires once, and set_dispatch_timer starts it again.
    m_dispatch_timer.setSingleShot(true);
}

void DesktopWindow::keep_control(desktop::Control control, QWidget* widget) {
    using desktop::Control;
    // Each static_cast assumes the plan gave that control the matching role, for example a label
    // role for TipsPanel and a push button for StartButton.
    switch (control) {
        case Control::TipsPanel: m_tips_panel = static_cast<ClickableLabel*>(widget); break;
        case Control::ShopLinkButton: m_shop_link_button = static_cast<QPushButton*>(widget); break;
        case Control::MainPicturesBox: m_main_pictures_box = static_cast<QCheckBox*>(widget); break;
        case Control::DetailPicturesBox:
            m_detail_pictures_box = static_cast<QCheckBox*>(widget);
            break;
        case Control::OtherPicturesBox:
            m_other_pictures_box = static_cast<QCheckBox*>(widget);
            break;
        case Control::SmartSaveBox: m_smart_save_box = static_cast<QCheckBox*>(widget); break;
        case Control::ShowTitleBox: m_show_title_box = static_cast<QCheckBox*>(widget); break;
        case Control::ExportPackageBox:
            m_export_package_box = static_cast<QCheckBox*>(widget);
            break;
        case Control::IndependentRadio:
            m_independent_radio = static_cast<QRadioButton*>(widget);
            break;
        case Control::CompositeRadio: m_composite_radio = static_cast<QRadioButton*>(widget); break;
        case Control::RemoveLinksBox: m_remove_links_box = static_cast<QCheckBox*>(widget); break;
        case Control::SaveFolderBox: m_save_folder_box = static_cast<QLineEdit*>(widget); break;
        case Control::BrowseButton: m_browse_button = static_cast<QPushButton*>(widget); break;
        case Control::OpenFolderButton:
            m_open_folder_button = static_cast<QPushButton*>(widget);
            break;
        case Control::PicturePanel: m_picture_panel = static_cast<ClickableLabel*>(widget); break;
        case Control::StyleSheetBox:
            m_style_sheet_box = static_cast<QPlainTextEdit*>(widget);
            break;
        case Control::FileListBox: m_file_list_box = static_cast<QPlainTextEdit*>(widget); break;
        case Control::StartButton: m_start_button = static_cast<QPushButton*>(widget); break;
        case Control::CounterLabel: m_counter_label = static_cast<ClickableLabel*>(widget); break;
        case Control::ProgressBar: m_progress_bar = static_cast<QProgressBar*>(widget); break;
        case Control::StatusLine: m_status_line = static_cast<QLabel*>(widget); break;
        case Control::GroupLabel: m_group_label = static_cast<ClickableLabel*>(widget); break;
        case Control::SupportLink1: m_support_link1 = static_cast<ClickableLabel*>(widget); break;
        case Control::SupportLink2: m_support_link2 = static_cast<ClickableLabel*>(widget); break;
        case Control::FavouritesLink:
            m_favourites_link = static_cast<ClickableLabel*>(widget);
            break;
        default: break;  // the address box is kept where it is made; labels are not kept
    }
}

void DesktopWindow::build_popup_menu() {
    m_popup_menu = new QMenu(from_utf8(desktop::kPopupMenuTitle), this);
    add_menu_entries(m_popup_menu, desktop::popup_menu_entries());
}

void DesktopWindow::add_menu_entries(QMenu* menu, const std::vector<desktop::MenuEntry>& entries) {
    for (const desktop::MenuEntry& entry : entries) {
        if (entry.is_separator()) {
            menu->addSeparator();
            continue;
        }
        // The lambda holds its own copy of the entry, so it stays valid after the entries vector
        // is gone.
        QAction* action = menu->addAction(from_utf8(entry.caption), this,
                                          [this, entry] { run_menu_entry(entry); });
        action->setEnabled(entry.enabled);
    }
}

// option_checked relies on the box for each of these seven values having been made by
// build_controls.
QCheckBox* DesktopWindow::option_box(OptionBox box) const {
    switch (box) {
        case OptionBox::DownloadMainPictures: return m_main_pictures_box;
        case OptionBox::DownloadDetailPictures: return m_detail_pictures_box;
        case OptionBox::DownloadOtherPictures: return m_other_pictures_box;
        case OptionBox::SmartCategorySave: return m_smart_save_box;
        case OptionBox::ShowItemTitle: return m_show_title_box;
        case OptionBox::ExportDataPackage: return m_export_package_box;
        case OptionBox::RemoveHyperlinks: return m_remove_links_box;
    }
    return nullptr;
}

// WindowControls.

Text DesktopWindow::address_text() { return m_address_box->text(); }
void DesktopWindow::set_address_text(const Text& text) { m_address_box->set_text(text); }
void DesktopWindow::set_address_enabled(bool enabled) { m_address_box->setEnabled(enabled); }
bool DesktopWindow::option_checked(OptionBox box) { return option_box(box)->isChecked(); }
bool DesktopWindow::independent_package_selected() { return m_independent_radio->isChecked(); }

Text DesktopWindow::save_folder_text() {
    Text folder;
    path_to_text(m_save_folder_box->text(), folder);
    return folder;
}

void DesktopWindow::set_start_caption(const Text& caption) {
    m_start_button->setText(to_qstring(caption));
}
void DesktopWindow::set_start_enabled(bool enabled) { m_start_button->setEnabled(enabled); }
void DesktopWindow::set_status_text(const Text& text) { m_status_line->setText(to_qstring(text)); }
void DesktopWindow::set_progress(int position) {
    // Out-of-range positions are clamped: 130 shows as 100, and -5 as 0.
    m_progress_bar->setValue(std::clamp(position, 0, 100));
}
void DesktopWindow::set_counter_text(const Text& text) {
    m_counter_label->setText(to_qstring(text));
}

// Text goes at the end and the view scrolls to the caret, so the newest line stays in sight.
void DesktopWindow::append_file_list(const Text& text) {
    m_file_list_box->moveCursor(QTextCursor::End);
    m_file_list_box->insertPlainText(to_qstring(text));
    m_file_list_box->ensureCursorVisible();
}

void DesktopWindow::append_style_sheet_box(const Text& text) {
    // The box empties itself on every change, so what is appended does not stay.
    m_style_sheet_box->moveCursor(QTextCursor::End);
    m_style_sheet_box->insertPlainText(to_qstring(text));
}

void DesktopWindow::set_dispatch_timer(int period_ms) {
    if (period_ms <= 0) {
        m_dispatch_timer.stop();
        return;
    }
    // The same period on a running timer is left alone, because start would restart it; repeated
    // calls with, say, 500 ms would otherwise keep pushing the timeout back.
    if (m_dispatch_timer.isActive() && m_dispatch_timer.interval() == period_ms) return;
    m_dispatch_timer.start(period_ms);
}

// The style argument is ignored; an empty caption falls back to default_message_caption, and the
// message box's result is returned.
int DesktopWindow::show_message(const Text& text, int /*style*/, const Text& caption) {
    const QString shown_caption =
        caption.empty() ? to_qstring(default_message_caption()) : to_qstring(caption);
    return show_message_box(to_qstring(text), shown_caption);
}

// The signal lets connected slots react to the end of the batch.
void DesktopWindow::batch_finished() { emit batch_finished_signal(); }

// noquote prints the text without the quotes and escapes that qDebug adds to strings.
void DesktopWindow::log_error(const Text& text) { qWarning().noquote() << to_qstring(text); }

}  // namespace qinghe::app
