#pragma once

#include "core/db/query.h"

#include <QString>
#include <optional>

namespace nexor::erp::demo {

// Gives the query its statement on the connection; the caller sets new values and runs it
// once per row, so that the statement is translated and prepared once.
void prepareStatement(db::Query &query, const QString &connectionName, const QString &sql);

// A value, or NULL when there is none.
void setIntegerOrNull(db::Param &param, std::optional<qint64> value);
void setStringOrNull(db::Param &param, const char *value);

} // namespace nexor::erp::demo
