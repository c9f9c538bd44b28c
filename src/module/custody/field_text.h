#pragma once

#include <QString>
#include <QStringView>

namespace nexor::db {
class Field;
}

namespace nexor::patch {

// The text of a field of the current row, as Field::asString gives it. An integral number is
// written into the caller's buffer, reusing its capacity, so that reading numbers row after
// row allocates nothing; the view lives as long as the buffer is left alone.
QStringView fieldText(const db::Field &field, QString &buffer);

} // namespace nexor::patch
