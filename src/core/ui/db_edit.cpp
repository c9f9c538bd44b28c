/*
 * Binds a line edit to a field, using QLineEdit's own modified flag as the pending-change marker:
 * setText in showField clears it, the user's typing sets it, and updateRecord writes the text only
 * while it is set, on exit or through the DataBound post callback.
 */
#include "core/ui/db_edit.h"

#include "core/db/field.h"
#include "core/ui/field_link.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace nexor::ui {

DbEdit::DbEdit(QWidget *parent)
    : QLineEdit(parent), DataBound(this, [this] { showField(); }, [this] { updateRecord(); }) {}

void DbEdit::showField() {
    const db::Field *bound = field();
    setText(bound ? bound->asString() : QString());  // clears the pending change
}

void DbEdit::updateRecord() {
    if (!isModified()) return;
    if (db::Field *bound = m_link->fieldForWrite()) bound->setAsString(text());
    setModified(false);
}

void DbEdit::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    handleFocusIn();
}

void DbEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    handleFocusOut(this, event, [this] { updateRecord(); });
}

void DbEdit::keyPressEvent(QKeyEvent *event) {
    if (handleKeyDown(this, event)) return;
    event->accept();
    QLineEdit::keyPressEvent(event);
}

} // namespace nexor::ui
