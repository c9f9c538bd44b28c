#pragma once

#include "core/db/sqlite/translate/syntax.h"

#include <QString>

namespace nexor::db::sqlite {

// An Oracle data type as SQLite should declare it: the words in upper case with their
// numeric arguments, e.g. NUMBER(15,2), VARCHAR2(100) (BYTE and CHAR dropped), LONG RAW.
// The driver types its fields from these declared names, and SQLite derives the column's
// affinity from them (NUMBER numeric, VARCHAR2 text, BLOB none).
QString translateDataType(NodeSpan typeNodes);

} // namespace nexor::db::sqlite
