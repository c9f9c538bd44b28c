#pragma once

#include "core/db/field_type.h"

namespace nexor::db::sqlite {

// The field type of a column from the type it was declared with, in Oracle's names or
// SQLite's (VARCHAR2, NUMBER, DATE, CLOB, INTEGER, TEXT...); Unknown for none.
FieldType fieldTypeFromDeclaration(const char *declaredType);

} // namespace nexor::db::sqlite
