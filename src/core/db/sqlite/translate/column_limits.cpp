/*
 * Wraps the values that INSERT and UPDATE write in calls to the SQL functions ORA_FIT_TEXT and
 * ORA_FIT_NUMBER, built from the limits the catalog read from each column's declared type.
 * targetColumns lines up the statement's target columns with their declarations. fittedValue wraps
 * one value expression. fittedRows wraps a whole query by renaming its columns through a CTE and
 * fitting each one.
 */
#include "core/db/sqlite/translate/column_limits.h"

#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/translate/syntax.h"

#include <algorithm>

namespace nexor::db::sqlite {

namespace {

// A column counts only when the catalog knows it and its declared type sets a length or precision.
bool limits(const OracleCatalog::DeclaredColumn *column) {
    return column && column->limit.kind != ColumnLimit::Kind::None;
}

} // namespace

// With a name list, each upper-case name is matched exactly against the declared names, and a
// nullptr stays in place for an unknown name, so entries keep the positions of the values. Without
// a list, every declared column is taken, or none when the table is unknown.
std::vector<const OracleCatalog::DeclaredColumn *> targetColumns(const OracleCatalog &catalog, const QString &table,
                                                                 const std::optional<QStringList> &upperNames) {
    std::vector<const OracleCatalog::DeclaredColumn *> targets;
    const std::vector<OracleCatalog::DeclaredColumn> *declared = catalog.declaredColumns(table);
    if (!upperNames) {
        if (declared)
            for (const OracleCatalog::DeclaredColumn &column : *declared) targets.push_back(&column);
        return targets;
    }
    for (const QString &name : *upperNames) {
        const OracleCatalog::DeclaredColumn *found = nullptr;
        if (declared)
            for (const OracleCatalog::DeclaredColumn &column : *declared)
                if (column.name == name) found = &column;
        targets.push_back(found);
    }
    return targets;
}

// A VARCHAR2(10) column gets ORA_FIT_TEXT(value, 10, 0, quoted TABLE.COLUMN as a string literal),
// and a NUMBER(15,2) column gets ORA_FIT_NUMBER(value, 15, 2).
QString fittedValue(const QString &valueSql, const OracleCatalog::DeclaredColumn *column, const QString &table) {
    if (!limits(column)) return valueSql;
    const ColumnLimit &limit = column->limit;
    // Joined, not arg()-ed: the value's text may hold '%1' inside a literal.
    if (limit.kind == ColumnLimit::Kind::Text)
        return QStringLiteral("ORA_FIT_TEXT(") + valueSql +
               QStringLiteral(", %1, %2, %3)")
                   .arg(limit.length)
                   .arg(limit.characters ? 1 : 0)
                   .arg(sqlStringLiteral(oracleQuotedName(table + u'.' + column->name)));
    return QStringLiteral("ORA_FIT_NUMBER(") + valueSql + QStringLiteral(", %1, %2)").arg(limit.precision).arg(limit.scale);
}

// With two columns, the second a VARCHAR2(5), this gives WITH "ORA$FIT"(C1, C2) AS (query) SELECT
// C1, ORA_FIT_TEXT(C2, 5, ...) FROM "ORA$FIT". The query must give one column per entry. The
// three-argument arg() substitutes in one pass, so a '%' inside the query text is not rescanned.
QString fittedRows(const QString &querySql, const std::vector<const OracleCatalog::DeclaredColumn *> &columns,
                   const QString &table) {
    if (std::none_of(columns.begin(), columns.end(), limits)) return querySql;
    QStringList names;
    QStringList values;
    for (size_t c = 0; c < columns.size(); ++c) {
        names << QStringLiteral("C%1").arg(c + 1);
        values << fittedValue(names.back(), columns[c], table);
    }
    return QStringLiteral("WITH \"ORA$FIT\"(%1) AS (%2) SELECT %3 FROM \"ORA$FIT\"")
        .arg(names.join(QStringLiteral(", ")), querySql, values.join(QStringLiteral(", ")));
}

} // namespace nexor::db::sqlite
