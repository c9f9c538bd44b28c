/*
 * Binds a plain-text editor to a field. Since QPlainTextEdit reports every text change alike,
 * m_showing marks the changes showField makes, so only the user's edits set m_modified;
 * updateRecord then writes the text on exit or through the DataBound post callback.
 */
#include "core/ui/db_memo.h"

#include "core/db/field.h"
#include "core/ui/field_link.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace nexor::ui {

DbMemo::DbMemo(QWidget *parent)
    : QPlainTextEdit(parent), DataBound(this, [this] { showField(); }, [this] { updateRecord(); }) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged fires during setPlainText too; the m_showing check keeps a shown field from
        // counting as a user edit.
        if (!m_showing) m_modified = true;
    });
}

void DbMemo::showField() {
    const db::Field *bound = field();
    m_showing = true;
    setPlainText(bound ? bound->asString() : QString());
    m_showing = false;
    m_modified = false;
}

void DbMemo::updateRecord() {
    if (!m_modified) return;
    if (db::Field *bound = m_link->fieldForWrite()) bound->setAsString(toPlainText());
    m_modified = false;
}

void DbMemo::focusInEvent(QFocusEvent *event) {
    QPlainTextEdit::focusInEvent(event);
    handleFocusIn();
}

void DbMemo::focusOutEvent(QFocusEvent *event) {
    QPlainTextEdit::focusOutEvent(event);
    handleFocusOut(this, event, [this] { updateRecord(); });
}

void DbMemo::keyPressEvent(QKeyEvent *event) {
    if (handleKeyDown(this, event)) return;
    event->accept();
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace nexor::ui
