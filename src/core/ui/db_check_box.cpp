/*
 * Binds a check box to a field by comparing the field's text with two configurable strings.
 * showField turns the field into the tick; a user click is caught in nextCheckState, which writes
 * the field instead of toggling, and the field's change then ticks the box through the DataBound
 * callback. The toggled signal drives the click handler whatever caused the toggle.
 */
#include "core/ui/db_check_box.h"

#include "core/db/field.h"
#include "core/ui/event_guard.h"
#include "core/ui/field_link.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace nexor::ui {

DbCheckBox::DbCheckBox(QWidget *parent) : DbCheckBox(QString(), parent) {}

DbCheckBox::DbCheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent), DataBound(this, [this] { showField(); }, [] {}) {
    connect(this, &QAbstractButton::toggled, this, [this] {
        // Runs a copy, so setting a new handler while it runs does not destroy the running one.
        if (std::function<void()> handler = m_onClick) runGuarded(this, handler);
    });
}

void DbCheckBox::setValueChecked(const QString &value) {
    m_valueChecked = value;
    showField();
}

void DbCheckBox::setValueUnchecked(const QString &value) {
    m_valueUnchecked = value;
    showField();
}

void DbCheckBox::showField() {
    const db::Field *bound = field();
    // A missing or null field shows unticked, as does any text other than the checked value.
    setChecked(bound && !bound->isNull() && bound->asString() == m_valueChecked);
}

void DbCheckBox::nextCheckState() {
    if (!m_link->field()) {
        QCheckBox::nextCheckState();
        return;
    }
    const bool tick = !isChecked();
    // The field's change brings the new state on display.
    runGuarded(this, [&] {
        if (db::Field *bound = m_link->fieldForWrite()) bound->setAsString(tick ? m_valueChecked : m_valueUnchecked);
    });
}

void DbCheckBox::focusInEvent(QFocusEvent *event) {
    QCheckBox::focusInEvent(event);
    handleFocusIn();
}

void DbCheckBox::focusOutEvent(QFocusEvent *event) {
    QCheckBox::focusOutEvent(event);
    handleFocusOut(this, event, [] {});
}

void DbCheckBox::keyPressEvent(QKeyEvent *event) {
    if (handleKeyDown(this, event)) return;
    event->accept();
    QCheckBox::keyPressEvent(event);
}

} // namespace nexor::ui
