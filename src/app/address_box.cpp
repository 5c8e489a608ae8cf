/*
 * Wraps Qt's plain text edit as the address box. Text crosses between QString and the core's Text
 * through to_text and to_qstring. The focus handlers pass the current text through the rules of
 * desktop/address_box_rules.h and write it back only when a rule changes it. The context menu is
 * Qt's standard menu plus what the extension hook adds, and a double click empties the box.
 */
#include "app/address_box.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QScrollBar>

#include "app/qt_text.h"
#include "desktop/address_box_rules.h"

namespace qinghe::app {

AddressBox::AddressBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Drops are taken by the window so that they work while the box is
    // disabled during a batch.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    set_text(desktop::address_placeholder());
}

Text AddressBox::text() const { return to_text(toPlainText()); }

void AddressBox::set_text(const Text& text) { setPlainText(to_qstring(text)); }

void AddressBox::append_text(const Text& text) {
    moveCursor(QTextCursor::End);
    insertPlainText(to_qstring(text));
    ensureCursorVisible();
}

// Writing only on a change keeps the caret and the undo history, which setPlainText would reset.
void AddressBox::focusInEvent(QFocusEvent* event) {
    const Text current = text();
    const Text after = desktop::address_text_on_focus_in(current);
    if (after != current) set_text(after);
    QPlainTextEdit::focusInEvent(event);
}

void AddressBox::focusOutEvent(QFocusEvent* event) {
    const Text current = text();
    const Text after = desktop::address_text_on_focus_out(current);
    if (after != current) set_text(after);
    QPlainTextEdit::focusOutEvent(event);
}

QMenu* AddressBox::build_context_menu() {
    QMenu* menu = createStandardContextMenu();
    if (m_extend_menu) {
        menu->addSeparator();
        m_extend_menu(menu);
    }
    return menu;
}

void AddressBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = build_context_menu();
    // popup returns at once, so the menu frees itself when it closes instead of being deleted
    // here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

// The base class is not called, so a double click clears the whole box instead of selecting a
// word.
void AddressBox::mouseDoubleClickEvent(QMouseEvent* event) {
    clear();
    event->accept();
}

}  // namespace qinghe::app
