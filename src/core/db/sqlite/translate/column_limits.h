#pragma once

#include "core/db/sqlite/translate/catalog.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What INSERT and UPDATE write passes through the limits of its column, as the ERP's server
// keeps them: a text longer than its VARCHAR2 is ORA-12899, a number with more digits than
// its precision ORA-01438, and a number is rounded to its column's scale.
namespace nexor::db::sqlite {

// The target columns of a statement (the named ones, or every column in declaration order),
// each with its limit; an entry is nullptr where the catalog does not know the column.
std::vector<const OracleCatalog::DeclaredColumn *> targetColumns(const OracleCatalog &catalog, const QString &table,
                                                                 const std::optional<QStringList> &upperNames);

// The value's SQL as the column takes it: unchanged when the column sets no limit.
QString fittedValue(const QString &valueSql, const OracleCatalog::DeclaredColumn *column, const QString &table);

// The rows of a query (SQLite text) as the columns take them.
QString fittedRows(const QString &querySql, const std::vector<const OracleCatalog::DeclaredColumn *> &columns,
                   const QString &table);

} // namespace nexor::db::sqlite
