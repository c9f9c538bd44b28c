/*
 * A label bound to a field, showing its text as plain text, never rich text, and empty when no
 * field is bound.
 */
#include "core/ui/db_text.h"

#include "core/db/field.h"
#include "core/ui/field_link.h"

namespace nexor::ui {

DbText::DbText(QWidget *parent) : QLabel(parent), DataBound(this, [this] { showField(); }, [] {}) {
    setTextFormat(Qt::PlainText);
}

void DbText::showField() {
    const db::Field *bound = field();
    setText(bound ? bound->asString() : QString());
}

} // namespace nexor::ui
