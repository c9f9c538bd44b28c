#pragma once

#include <QString>
#include <QStringView>

namespace nexor::db {
class Field;
}

namespace nexor::patch {

// The text of a field of the current row, as Field::asString gives it, without copying: a text
// is seen where the row holds it, and an integral number is written into the caller's buffer,
// reusing its capacity. The view lives as long as the buffer and the record are left alone.
QStringView fieldText(const db::Field &field, QString &buffer);

} // namespace nexor::patch
