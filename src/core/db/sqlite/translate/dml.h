#pragma once

#include "core/db/sqlite/translate/scope.h"
#include "core/db/sqlite/translate/syntax.h"

#include <QString>

namespace nexor::db::sqlite {

struct DmlTranslation {
    QString sql;
    bool writesCatalogTable = false;  // the target is one of the ORA$ tables
};

// A statement that harmlessly does nothing, for Oracle statements without effect here.
inline constexpr QStringView kNoOperation = u"SELECT NULL WHERE 0";

// Translates INSERT, UPDATE or DELETE. DELETE without FROM gets it; UPDATE DUAL does nothing.
DmlTranslation translateDml(NodeSpan statement, OracleScope &scope);

} // namespace nexor::db::sqlite
