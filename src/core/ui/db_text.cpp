#include "core/ui/db_text.h"

#include "core/db/field.h"
#include "core/ui/field_link.h"

namespace nexor::ui {

DbText::DbText(QWidget *parent) : QLabel(parent), m_link(new FieldLink(this, [this] { showField(); }, [] {})) {
    setTextFormat(Qt::PlainText);
}

void DbText::setDataSource(db::DataSource *source) { m_link->setDataSource(source); }
db::DataSource *DbText::dataSource() const { return m_link->dataSource(); }
void DbText::setDataField(const QString &name) { m_link->setDataField(name); }
QString DbText::dataField() const { return m_link->dataField(); }
db::Field *DbText::field() const { return m_link->field(); }

void DbText::showField() {
    const db::Field *bound = field();
    setText(bound ? bound->asString() : QString());
}

} // namespace nexor::ui
