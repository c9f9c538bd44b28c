/*
 * Resolves names against the query levels of a translation: bind markers numbered by first use, a
 * guard on expression nesting, and column lookups that walk from the innermost query's tables out
 * through outer, asking the catalog about each stored table.
 */
#include "core/db/sqlite/translate/scope.h"

#include "core/db/sqlite/engine_errors.h"

namespace nexor::db::sqlite {

QString ParameterMarkers::marker(const QString &name) {
    // A linear search without regard to case, and a new name is appended, so numbering follows
    // first use: ID, then id, then NAME give ?1, ?1, ?2.
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_names.size() && index < 0; ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0) index = i;
    if (index < 0) {
        m_names.append(name);
        index = m_names.size() - 1;
    }
    return u'?' + QString::number(index + 1);
}

NestingLevel::NestingLevel(OracleScope &scope) : m_scope(scope) {
    // The count is raised before the check and lowered by hand on failure, because a constructor
    // that throws never runs its destructor.
    if (++m_scope.nesting > kMaxNesting) {
        --m_scope.nesting;
        throwTooDeep(kMaxNesting);
    }
}

FieldType columnTypeInScope(const QStringList &storedParts, const QueryLevel *level, const OracleCatalog &catalog) {
    if (storedParts.isEmpty() || storedParts.size() > 3) return FieldType::Unknown;
    const QString column = storedParts.back().toUpper();
    const QString reference = storedParts.size() >= 2 ? storedParts[storedParts.size() - 2] : QString();
    for (; level; level = level->outer) {
        // Subqueries are skipped. A bare name takes the first table whose type is known, while a
        // qualified one returns the first table with a matching reference, even if that type is
        // Unknown.
        for (const TableInScope &table : level->tables) {
            if (table.table.isEmpty()) continue;
            if (!reference.isEmpty() && table.reference.compare(reference, Qt::CaseInsensitive) != 0) continue;
            const FieldType type = catalog.columnType(table.table, column);
            if (type != FieldType::Unknown || !reference.isEmpty()) return type;
        }
    }
    return FieldType::Unknown;
}

std::optional<QString> tableOfColumn(const QString &column, const QueryLevel *level, const OracleCatalog &catalog) {
    const QString upper = column.toUpper();
    for (; level; level = level->outer) {
        std::vector<const TableInScope *> holders;
        bool unknownTables = false;
        for (const TableInScope &table : level->tables) {
            const QSet<QString> *columns = table.table.isEmpty() ? nullptr : catalog.columnsOf(table.table);
            // A subquery, or a table the catalog has no column set for, leaves the level unclear.
            // The search goes further out only when every table at that level is known.
            if (!columns) unknownTables = true;
            else if (columns->contains(upper)) holders.push_back(&table);
        }
        if (holders.size() > 1) fail(Fault::AmbiguousColumn, column);
        // A subquery beside the one table that has it could only have it too in a statement
        // Oracle refuses.
        if (holders.size() == 1) return holders.front()->reference;
        if (!unknownTables) continue;
        // A lone subquery is taken to have the column: if it has not, SQLite says so.
        if (level->tables.size() == 1 && !level->tables.front().reference.isEmpty()) return level->tables.front().reference;
        throwUnsupported(QStringLiteral("Finding the table of the bare column %1 among subqueries without an alias or "
                                        "beside other tables (qualify it)")
                             .arg(column));
    }
    return std::nullopt;
}

} // namespace nexor::db::sqlite
