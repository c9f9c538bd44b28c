#include "core/ui/db_edit.h"

#include "core/db/field.h"
#include "core/ui/field_link.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace nexor::ui {

DbEdit::DbEdit(QWidget *parent)
    : QLineEdit(parent), m_link(new FieldLink(this, [this] { showField(); }, [this] { updateRecord(); })) {}

void DbEdit::setDataSource(db::DataSource *source) { m_link->setDataSource(source); }
db::DataSource *DbEdit::dataSource() const { return m_link->dataSource(); }
void DbEdit::setDataField(const QString &name) { m_link->setDataField(name); }
QString DbEdit::dataField() const { return m_link->dataField(); }
db::Field *DbEdit::field() const { return m_link->field(); }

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
