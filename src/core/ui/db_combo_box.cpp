/*
 * Binds a non-editable combo box to a text field. showField selects the item whose text matches
 * the field exactly, case included; a user pick through activated only marks the box modified and
 * runs the change handler, and updateRecord writes the current text into the field later, on exit
 * through handleFocusOut or from the DataBound post callback.
 */
#include "core/ui/db_combo_box.h"

#include "core/db/field.h"
#include "core/ui/event_guard.h"
#include "core/ui/field_link.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace nexor::ui {

DbComboBox::DbComboBox(QWidget *parent)
    : QComboBox(parent), DataBound(this, [this] { showField(); }, [this] { updateRecord(); }) {
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this] { userPicked(); });
}

void DbComboBox::setItems(const QStringList &items) {
    clear();
    addItems(items);
    showField();
}

QStringList DbComboBox::items() const {
    QStringList result;
    for (int i = 0; i < count(); ++i) result << itemText(i);
    return result;
}

void DbComboBox::showField() {
    const db::Field *bound = field();
    // findText gives -1 when no item matches, so the box then shows no item.
    setCurrentIndex(bound ? findText(bound->asString(), Qt::MatchExactly | Qt::MatchCaseSensitive) : -1);
    m_modified = false;
}

void DbComboBox::userPicked() {
    m_modified = true;
    if (std::function<void()> handler = m_onChange) runGuarded(this, handler);
}

void DbComboBox::updateRecord() {
    if (!m_modified) return;
    // The flag is cleared even when no field is writable.
    if (db::Field *bound = m_link->fieldForWrite()) bound->setAsString(currentText());
    m_modified = false;
}

void DbComboBox::focusInEvent(QFocusEvent *event) {
    QComboBox::focusInEvent(event);
    handleFocusIn();
}

void DbComboBox::focusOutEvent(QFocusEvent *event) {
    QComboBox::focusOutEvent(event);
    handleFocusOut(this, event, [this] { updateRecord(); });
}

void DbComboBox::keyPressEvent(QKeyEvent *event) {
    if (handleKeyDown(this, event)) return;
    event->accept();
    QComboBox::keyPressEvent(event);
}

} // namespace nexor::ui
