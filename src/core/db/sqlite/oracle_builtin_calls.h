#pragma once

#include "core/db/sqlite/oracle_syntax.h"

#include <QString>
#include <functional>
#include <optional>

namespace nexor::db::sqlite {

using ArgumentTranslator = std::function<QString(NodeSpan)>;

// Translates a call of an Oracle built-in function (DECODE, NVL, TO_CHAR, SUBSTR, ...) with
// the nodes inside its parentheses. Gives nothing for functions that SQLite takes as they
// are (COUNT, SUM, COALESCE, ...) and for names it does not know, which SQLite then reports.
std::optional<QString> translateBuiltinCall(const QString &upperName, NodeSpan arguments,
                                            const ArgumentTranslator &translate);

} // namespace nexor::db::sqlite
