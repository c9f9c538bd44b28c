#include "core/db/sqlite/translate/catalog.h"

#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/prepared_statement.h"
#include "core/db/sqlite/translate/declared_type.h"
#include "core/db/sqlite/translate/syntax.h"

#include <sqlite3.h>

namespace nexor::db::sqlite {

// The schema is the text before the first dot, so "HR.PKG.PROC" adds "HR"; a name with no dot, or
// one that starts with a dot, adds nothing.
void OracleCatalog::addSchemaOf(const QString &upperQualifiedName) {
    const qsizetype dot = upperQualifiedName.indexOf(u'.');
    if (dot > 0) m_schemas.insert(upperQualifiedName.left(dot));
}

void OracleCatalog::addSequence(const QString &upperQualifiedName) {
    m_sequences.insert(upperQualifiedName);
    addSchemaOf(upperQualifiedName);
}

void OracleCatalog::addTemporaryTable(const QString &upperQualifiedName) {
    m_temporaryTables.insert(upperQualifiedName);
    addSchemaOf(upperQualifiedName);
}

void OracleCatalog::addRoutine(const OracleRoutine &routine) {
    m_routines.insert(routine.name, routine);
    addSchemaOf(routine.name);
}

void OracleCatalog::addColumn(const QString &upperQualifiedTable, const QString &upperColumn, FieldType type) {
    TableColumns &columns = m_columns[upperQualifiedTable];
    columns.names.insert(upperColumn);
    columns.types.insert(upperColumn, type);
    addSchemaOf(upperQualifiedTable);
}

// Answers from three places in turn: the fixed DUAL entry, the cache, then the database. A table
// the database cannot describe is cached as an empty entry, so it is asked for only once and gets
// nullptr from then on; without a handle an unknown table gives nullptr and nothing is cached.
const OracleCatalog::TableColumns *OracleCatalog::tableColumns(const QString &qualifiedName) const {
    static const TableColumns dual{{QStringLiteral("DUMMY")}, {{QStringLiteral("DUMMY"), FieldType::Text}}, {}};
    const QString upper = qualifiedName.toUpper();
    if (upper == u"DUAL" || upper == u"SYS.DUAL") return &dual;
    if (auto it = m_columns.find(upper); it != m_columns.end()) return it->second.names.isEmpty() ? nullptr : &it->second;
    if (!m_db) return nullptr;
    TableColumns columns;
    const QByteArray sql = QStringLiteral("SELECT name, type FROM pragma_table_info(%1)").arg(sqlStringLiteral(upper)).toUtf8();
    try {
        forEachRow(m_db, sql.constData(), [&](sqlite3_stmt *row) {
            const QString name = columnText(row, 0).toUpper();
            columns.names.insert(name);
            const QString declaredType = columnText(row, 1);
            // The declared text gives both the field type and, through columnLimitOf, the limit
            // that INSERT and UPDATE values are fitted to.
            columns.types.insert(name, fieldTypeFromDeclaration(declaredType.toUtf8().constData()));
            columns.declared.push_back({name, columnLimitOf(declaredType)});
        });
    } catch (const DatabaseError &) {
        // Rows read before the error are dropped as well, and the empty entry is cached like a
        // missing table.
        columns = {};  // a view whose tables are gone cannot tell its columns
    }
    const TableColumns &stored = m_columns.emplace(upper, std::move(columns)).first->second;
    return stored.names.isEmpty() ? nullptr : &stored;
}

const QSet<QString> *OracleCatalog::columnsOf(const QString &qualifiedName) const {
    const TableColumns *columns = tableColumns(qualifiedName);
    return columns ? &columns->names : nullptr;
}

FieldType OracleCatalog::columnType(const QString &qualifiedName, const QString &upperColumn) const {
    const TableColumns *columns = tableColumns(qualifiedName);
    return columns ? columns->types.value(upperColumn, FieldType::Unknown) : FieldType::Unknown;
}

const std::vector<OracleCatalog::DeclaredColumn> *OracleCatalog::declaredColumns(const QString &qualifiedName) const {
    const TableColumns *columns = tableColumns(qualifiedName);
    return columns ? &columns->declared : nullptr;
}

// "NUMBER(15,2)" gives Number with precision 15 and scale 2, "VARCHAR2(100)" Text of 100 bytes,
// and a bare "NCHAR" Text of 1 character. A bare "VARCHAR2", a bare "NUMBER" or any other kind
// gives no limit. An argument that is not a plain integer reads as 0, and a zero length or
// precision also gives no limit.
ColumnLimit columnLimitOf(const QString &declaredType) {
    const QString upper = declaredType.toUpper();
    const qsizetype open = upper.indexOf(u'(');
    const QStringList words = upper.left(open < 0 ? upper.size() : open).split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) return {};
    QList<int> arguments;
    // Arguments are read only when the text ends with ')': the text between the parentheses is
    // split at commas, so "(15, 2)" gives 15 and 2.
    if (open >= 0 && upper.endsWith(u')'))
        for (const QString &argument : upper.mid(open + 1, upper.size() - open - 2).split(u','))
            arguments << argument.trimmed().toInt();
    const QString &kind = words.front();
    ColumnLimit limit;
    if (kind == u"VARCHAR2" || kind == u"VARCHAR" || kind == u"NVARCHAR2" || kind == u"CHAR" || kind == u"NCHAR" ||
        kind == u"CHARACTER") {
        if (arguments.size() > 1) return {};
        const bool fixed = kind == u"CHAR" || kind == u"NCHAR" || kind == u"CHARACTER";
        if (arguments.isEmpty() && !fixed) return {};
        limit.kind = ColumnLimit::Kind::Text;
        limit.length = arguments.isEmpty() ? 1 : arguments.front();
        // Counted in characters when the kind starts with N, or when CHAR is among several words
        // before the parenthesis, as in "CHAR VARYING(10)"; otherwise counted in bytes.
        limit.characters = kind.startsWith(u'N') || (words.size() > 1 && words.contains(QStringLiteral("CHAR")));
        return limit.length > 0 ? limit : ColumnLimit{};
    }
    if ((kind == u"NUMBER" || kind == u"NUMERIC" || kind == u"DECIMAL") && words.size() == 1 && !arguments.isEmpty() &&
        arguments.size() <= 2 && arguments.front() > 0) {
        limit.kind = ColumnLimit::Kind::Number;
        limit.precision = arguments.front();
        limit.scale = arguments.size() > 1 ? arguments[1] : 0;
        return limit;
    }
    return {};
}

// Only the handle pointer is kept; later column questions run on that handle, so it has to stay
// open while the catalog is used.
OracleCatalog OracleCatalog::load(sqlite3 *db) {
    OracleCatalog catalog;
    catalog.m_db = db;
    // instr(name, '.') > 1 keeps tables and views whose names hold a dot after at least one
    // character; the text before the first dot becomes an upper-case schema.
    forEachRow(db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND instr(name, '.') > 1",
               [&](sqlite3_stmt *row) {
                   const QString name = columnText(row, 0);
                   catalog.addSchema(name.left(name.indexOf(u'.')).toUpper());
               });
    // Each ORA$ table is read only if it exists, so a database without one has no objects of that
    // kind.
    if (hasTable(db, "ORA$SEQUENCE"))
        forEachRow(db, "SELECT NAME FROM \"ORA$SEQUENCE\"", [&](sqlite3_stmt *row) { catalog.addSequence(columnText(row, 0)); });
    if (hasTable(db, "ORA$TEMPORARY_TABLE"))
        forEachRow(db, "SELECT NAME FROM \"ORA$TEMPORARY_TABLE\"",
                   [&](sqlite3_stmt *row) { catalog.addTemporaryTable(columnText(row, 0)); });
    if (hasTable(db, "ORA$ROUTINE"))
        forEachRow(db, "SELECT NAME, KIND, PARAMETERS, BODY FROM \"ORA$ROUTINE\"", [&](sqlite3_stmt *row) {
            OracleRoutine routine;
            routine.name = columnText(row, 0);
            routine.isFunction = columnText(row, 1) == u"FUNCTION";
            // SkipEmptyParts makes empty text give no parameters instead of one empty name.
            routine.parameters = columnText(row, 2).split(u',', Qt::SkipEmptyParts);
            routine.body = columnText(row, 3);
            catalog.addRoutine(routine);
        });
    return catalog;
}


// Names are searched one by one without regard to case and numbered from 1 in the order first
// seen, so :A, :b, :a get the dialect's markers for 1, 2 and 1.
QString ParameterMarkers::marker(const QString &name) {
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_names.size() && index < 0; ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0) index = i;
    if (index < 0) {
        m_names.append(name);
        index = m_names.size() - 1;
    }
    return m_dialect->marker(int(index + 1));
}

// The count is raised first and, once past kMaxNesting, lowered again before throwing, because the
// destructor does not run for an object whose constructor threw.
NestingLevel::NestingLevel(OracleScope &scope) : m_scope(scope) {
    if (++m_scope.nesting > kMaxNesting) {
        --m_scope.nesting;
        throwTooDeep(kMaxNesting);
    }
}

// The last part is the column, and the part before it, if any, is the reference matched against
// each table's alias or name: for ["E", "SAL"] only a table referenced as E is asked. A qualified
// name stops at the first matching table even when its type is Unknown. A bare name goes on until
// some stored table knows the column. Subqueries have no stored table and are passed over.
FieldType columnTypeInScope(const QStringList &storedParts, const QueryLevel *level, const OracleCatalog &catalog) {
    if (storedParts.isEmpty() || storedParts.size() > 3) return FieldType::Unknown;
    const QString column = storedParts.back().toUpper();
    const QString reference = storedParts.size() >= 2 ? storedParts[storedParts.size() - 2] : QString();
    for (; level; level = level->outer) {
        for (const TableInScope &table : level->tables) {
            if (table.table.isEmpty()) continue;
            if (!reference.isEmpty() && table.reference.compare(reference, Qt::CaseInsensitive) != 0) continue;
            const FieldType type = catalog.columnType(table.table, column);
            if (type != FieldType::Unknown || !reference.isEmpty()) return type;
        }
    }
    return FieldType::Unknown;
}

// Each level, innermost first, sorts its tables into those whose catalog columns hold the name and
// those the catalog cannot describe (subqueries or unknown tables). With no holder and every table
// known, the search moves to the enclosing query; nullopt means that no level had the column.
std::optional<QString> tableOfColumn(const QString &column, const QueryLevel *level, const OracleCatalog &catalog) {
    const QString upper = column.toUpper();
    for (; level; level = level->outer) {
        std::vector<const TableInScope *> holders;
        bool unknownTables = false;
        for (const TableInScope &table : level->tables) {
            const QSet<QString> *columns = table.table.isEmpty() ? nullptr : catalog.columnsOf(table.table);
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
