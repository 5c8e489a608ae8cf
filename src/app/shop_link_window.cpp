/*
 * A modal dialog collects a shop's links through a ShopLinkSession and hands the accepted list to
 * a callback. Its widgets are created and placed from the desktop model's plan. A
 * WidgetShopControls adapter lets the session read and write those widgets, and a Bridge owns the
 * adapter and the session together. The session's wake, raised on the collector thread, posts a
 * queued drain back onto the window thread. Ending the dialog stops the collector, and destroying
 * it closes the session.
 */
#include "app/shop_link_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

#include "app/message_boxes.h"
#include "app/qt_text.h"
#include "base/message.h"
#include "desktop/shop_link_layout.h"
#include "shop/shop_link_session.h"

namespace qinghe {
namespace {

// Sets the geometry and returns the same pointer with its own type, so that a call can be chained.
template <typename W>
W* place(W* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, width, height);
    return widget;
}

// The window's widgets as the collectors see them; runs on the window thread.
class WidgetShopControls : public ShopControls {
public:
    // Only a reference is kept: the adapter lives inside the Bridge, which the window creates and
    // holds.
    explicit WidgetShopControls(ShopLinkWindow& window) : m_window(window) {}

    Text shop_address_text() override { return app::to_text(m_window.shop_address_box()->text()); }
    void set_shop_address_text(const Text& text) override {
        m_window.shop_address_box()->setText(app::to_qstring(text));
    }
    void set_fetch_enabled(bool enabled) override { m_window.fetch_button()->setEnabled(enabled); }
    void set_progress_visible(bool visible) override {
        m_window.progress_bar()->setVisible(visible);
    }
    void set_progress(int position) override { m_window.progress_bar()->setValue(position); }
    void set_link_count_text(const Text& text) override {
        m_window.link_count_label()->setText(app::to_qstring(text));
    }
    void append_shop_links(const Text& lines) override {
        // Caret to the end, insert, and keep the end in view.
        QPlainTextEdit* box = m_window.shop_link_box();
        QTextCursor cursor(box->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(app::to_qstring(lines));
        // Moving the scroll bar to its maximum keeps the newest lines in view even when the user
        // had scrolled up.
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    }
    void clear_shop_link_box() override { m_window.shop_link_box()->clear(); }
    void show_message(const Text& text) override {
        // Session messages always use the program's default caption.
        app::show_message_box(app::to_qstring(text), app::to_qstring(default_message_caption()));
    }

private:
    ShopLinkWindow& m_window;
};

}  // namespace

// controls is declared before session, so it is built first and the session receives a finished
// object; the session is destroyed before it.
struct ShopLinkWindow::Bridge {
    Bridge(ShopLinkWindow& window, std::function<void()> wake)
        : controls(window), session(controls, std::move(wake)) {}

    WidgetShopControls controls;
    ShopLinkSession session;
};

ShopLinkWindow::ShopLinkWindow(std::function<void(const Text& links)> accept_links, QWidget* parent)
    : QDialog(parent), m_accept_links(std::move(accept_links)) {
    using desktop::ShopControl;
    setWindowTitle(app::from_utf8(desktop::shop_link_window_title()));
    const desktop::DialogFrame frame = desktop::shop_link_window_frame();
    setFixedSize(frame.width, frame.height);

    // A widget is created for each planned control; the two caption labels are placed but not kept
    // in members.
    for (const desktop::ShopControlPlan& plan : desktop::shop_link_window_controls()) {
        const QString caption = app::from_utf8(plan.caption);
        QWidget* widget = nullptr;
        switch (plan.control) {
            case ShopControl::AddressBox: widget = m_address_box = new QLineEdit(this); break;
            case ShopControl::FetchButton:
                widget = m_fetch_button = new QPushButton(caption, this);
                break;
            case ShopControl::ExampleLabel:
                widget = m_example_label = new QLabel(caption, this);
                break;
            case ShopControl::ProgressBar:
                widget = m_progress_bar = new QProgressBar(this);
                m_progress_bar->setRange(0, 100);
                m_progress_bar->setValue(0);
                break;
            case ShopControl::CountLabel: widget = m_count_label = new QLabel(this); break;
            case ShopControl::ClearButton:
                widget = m_clear_button = new QPushButton(caption, this);
                break;
            case ShopControl::AcceptButton:
                widget = m_accept_button = new QPushButton(caption, this);
                break;
            case ShopControl::LinkBox: {
                m_link_box = new QPlainTextEdit(this);
                m_link_box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                m_link_box->setLineWrapMode(QPlainTextEdit::NoWrap);
                // The base colour is white in all three groups, so the box stays white when the
                // dialog is inactive or the box is disabled.
                QPalette palette = m_link_box->palette();
                for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                    palette.setColor(group, QPalette::Base, Qt::white);
                m_link_box->setPalette(palette);
                widget = m_link_box;
                break;
            }
            case ShopControl::AddressLabel:
            case ShopControl::LinksLabel: widget = new QLabel(caption, this); break;
        }
        place(widget, plan.rect.left, plan.rect.top, plan.rect.width, plan.rect.height);
        if (!plan.visible) widget->hide();
        if (!plan.enabled) widget->setEnabled(false);
    }
    // The buttons must not act as default buttons: Enter in the address box
    // would otherwise press "确定".
    for (QPushButton* button : {m_fetch_button, m_clear_button, m_accept_button}) {
        button->setAutoDefault(false);
    }

    // The wake comes from the collector thread under the session's lock and
    // never after close(), which the destructor calls first; so `this` is
    // alive whenever the queued drain is posted.
    m_bridge = std::make_shared<Bridge>(*this, [this] {
        // The queued call runs the drain on the dialog's own thread, not on the collector thread
        // that raised the wake.
        QMetaObject::invokeMethod(
            this, [this] { m_bridge->session.drain(); }, Qt::QueuedConnection);
    });

    connect(m_fetch_button, &QPushButton::clicked, this, &ShopLinkWindow::on_fetch);
    connect(m_clear_button, &QPushButton::clicked, this, &ShopLinkWindow::on_clear);
    connect(m_accept_button, &QPushButton::clicked, this, &ShopLinkWindow::on_accept);
}

ShopLinkWindow::~ShopLinkWindow() { m_bridge->session.close(); }

// accept(), reject() and Esc all end in done(), so the collector is stopped on every way out,
// before the result is set.
void ShopLinkWindow::done(int result) {
    m_bridge->session.stop_collector();
    QDialog::done(result);
}

void ShopLinkWindow::on_fetch() { m_bridge->session.collect_shop_links(); }

void ShopLinkWindow::on_clear() { m_bridge->session.clear_shop_links(); }

void ShopLinkWindow::on_accept() {
    Text links;
    // When the session refuses, the dialog stays open. Otherwise the links go to the callback, if
    // one was given, and the dialog closes.
    if (!m_bridge->session.accept_shop_links(links)) return;
    if (m_accept_links) m_accept_links(links);
    accept();
}

}  // namespace qinghe
