#pragma once

#include "core/db/field_type.h"
#include "core/db/sqlite/translate/dialect.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3;

// What the translator knows of the database (tables, columns, sequences, routines) and
// what one statement being translated sees of it (its tables, parameters, depth).
namespace nexor::db::sqlite {

// A package routine or stand-alone routine stored in the database (table ORA$ROUTINE).
// Its body is Oracle text: for a function the returned expression, for a procedure the
// statements it runs, separated by ';'. Parameters are referenced by name inside the body.
struct OracleRoutine {
    QString name;            // upper case, qualified: SCHEMA.PACKAGE.ROUTINE or SCHEMA.ROUTINE
    bool isFunction = false;
    QStringList parameters;  // upper case, in declaration order
    QString body;
    FieldType returns = FieldType::Unknown;  // a function's result, where the catalog tells it
};

// What the translator needs to know of the database: which names are schemas, sequences,
// global temporary tables and routines, and which columns a table has. Loaded from the
// database's own catalog, never written into the code.
class OracleCatalog {
public:
    bool isSchema(const QString &upperName) const { return m_schemas.contains(upperName); }
    bool isSequence(const QString &upperQualifiedName) const { return m_sequences.contains(upperQualifiedName); }
    bool isTemporaryTable(const QString &upperQualifiedName) const { return m_temporaryTables.contains(upperQualifiedName); }
    const OracleRoutine *routine(const QString &upperQualifiedName) const {
        auto it = m_routines.constFind(upperQualifiedName);
        return it == m_routines.constEnd() ? nullptr : &it.value();
    }
    // The columns of a table or view (DUAL included) in upper case, the name compared as SQLite
    // compares it; nullptr when there is no such table or it cannot tell. Read from the
    // database at the first question: few statements ever ask.
    const QSet<QString> *columnsOf(const QString &qualifiedName) const;
    // The declared type of a table's column (upper-case name); Unknown when it cannot tell.
    FieldType columnType(const QString &qualifiedName, const QString &upperColumn) const;

    void addSchema(const QString &upperName) { m_schemas.insert(upperName); }
    void addSequence(const QString &upperQualifiedName);
    void addTemporaryTable(const QString &upperQualifiedName);
    void addRoutine(const OracleRoutine &routine);
    // A column of a table, for a catalog that is not read from an SQLite handle.
    void addColumn(const QString &upperQualifiedTable, const QString &upperColumn, FieldType type);

    // Reads sqlite_master (tables named SCHEMA.TABLE reveal their schema), ORA$SEQUENCE,
    // ORA$TEMPORARY_TABLE and ORA$ROUTINE. Missing catalog tables mean none of their kind.
    static OracleCatalog load(sqlite3 *db);

private:
    void addSchemaOf(const QString &upperQualifiedName);

    QSet<QString> m_schemas;
    QSet<QString> m_sequences;
    QSet<QString> m_temporaryTables;
    QHash<QString, OracleRoutine> m_routines;
    sqlite3 *m_db = nullptr;
    struct TableColumns {
        QSet<QString> names;
        QHash<QString, FieldType> types;
    };
    const TableColumns *tableColumns(const QString &qualifiedName) const;
    mutable std::unordered_map<QString, TableColumns> m_columns;  // node-based: what columnsOf gave stays put
};


// The tables in which the database keeps what Oracle keeps in its dictionary. The
// catalog loader, the SQL functions and the ERP's own schema scripts rely on these shapes:
// ORA$ROUTINE.KIND is FUNCTION or PROCEDURE, PARAMETERS the upper-case names separated by
// commas (NULL or empty for none), BODY the Oracle text (the returned expression of a
// function, the ';'-terminated statements of a procedure). ORA$TEMPORARY_TABLE.DDL is the
// SQLite statement (CREATE TEMP TABLE IF NOT EXISTS ...) that gives a handle its own copy of
// the global temporary table NAME.
inline constexpr QStringView kCreateSequenceTable =
    u"CREATE TABLE IF NOT EXISTS \"ORA$SEQUENCE\"(NAME TEXT PRIMARY KEY, LAST_NUMBER INTEGER NOT NULL, "
    u"INCREMENT_BY INTEGER NOT NULL)";
inline constexpr QStringView kCreateRoutineTable =
    u"CREATE TABLE IF NOT EXISTS \"ORA$ROUTINE\"(NAME TEXT PRIMARY KEY, KIND TEXT, PARAMETERS TEXT, BODY TEXT)";
inline constexpr QStringView kCreateTemporaryTableTable =
    u"CREATE TABLE IF NOT EXISTS \"ORA$TEMPORARY_TABLE\"(NAME TEXT PRIMARY KEY, DDL TEXT NOT NULL)";
inline constexpr QStringView kCreateRoleTable =
    u"CREATE TABLE IF NOT EXISTS \"ORA$ROLE\"(NAME TEXT PRIMARY KEY, PASSWORD_HASH TEXT)";
// ORA$GRANT: PRIVILEGE (SELECT, INSERT, UPDATE or DELETE) on OBJECT (SCHEMA.TABLE, upper case)
// granted to GRANTEE (a user, a role or PUBLIC).
inline constexpr QStringView kCreateGrantTable =
    u"CREATE TABLE IF NOT EXISTS \"ORA$GRANT\"(GRANTEE TEXT NOT NULL, PRIVILEGE TEXT NOT NULL, OBJECT TEXT NOT NULL, "
    u"PRIMARY KEY (GRANTEE, PRIVILEGE, OBJECT))";


// The bind parameters of one SQLite statement: each Oracle name gets one "?n", the same
// name again (compared without regard to case) the same n.
class ParameterMarkers {
public:
    explicit ParameterMarkers(const SqlDialect &dialect = sqliteDialect()) : m_dialect(&dialect) {}
    QString marker(const QString &name);
    const QStringList &names() const { return m_names; }

private:
    const SqlDialect *m_dialect;
    QStringList m_names;
};

// A table of a FROM clause (or the target of UPDATE and DELETE) as its query's column names
// see it.
struct TableInScope {
    QString reference;  // what qualifies its columns: its alias or its name
    QString table;      // the stored table name (SCHEMA.TABLE); empty for a subquery
};

// The tables of one query being translated; a subquery's level leads to the levels of the
// queries around it.
struct QueryLevel {
    std::vector<TableInScope> tables;
    const QueryLevel *outer = nullptr;
};

// What the translation of one output statement works with.
class RoutineArguments;

struct OracleScope {
    const OracleCatalog &catalog;
    ParameterMarkers &parameters;
    int routineDepth = 0;                 // how many routine bodies we are inside
    bool triggerBody = false;             // :NEW and :OLD are row references, not parameters
    const QueryLevel *tables = nullptr;   // the innermost query's tables; nullptr outside any query
    int nesting = 0;                      // how deep the expression being translated is nested
    // Where the statement's own select list leaves the type of each result column; taken
    // (set to nullptr) by the first select list that answers for the statement.
    std::vector<FieldType> *resultTypes = nullptr;
    // Inside a function body expanded inline: what its parameters stand for.
    RoutineArguments *arguments = nullptr;
    // The engine the statement is written for.
    const SqlDialect *dialect = &sqliteDialect();
};

// Makes a query's tables the innermost level of the scope for as long as it lives.
class QueryLevelInScope {
public:
    explicit QueryLevelInScope(OracleScope &scope) : m_scope(scope), m_level{{}, scope.tables} { scope.tables = &m_level; }
    ~QueryLevelInScope() { m_scope.tables = m_level.outer; }
    QueryLevelInScope(const QueryLevelInScope &) = delete;
    QueryLevelInScope &operator=(const QueryLevelInScope &) = delete;

    void add(TableInScope table) { m_level.tables.push_back(std::move(table)); }

private:
    OracleScope &m_scope;
    QueryLevel m_level;
};

// The reference of the table that a bare column name finds, looking from the innermost
// query outwards as Oracle does; nullopt when no table in scope has such a column. Throws
// ORA-00918 when the nearest query that has it has it in two tables, and refuses when
// subqueries among that query's tables leave it unclear.
std::optional<QString> tableOfColumn(const QString &column, const QueryLevel *level, const OracleCatalog &catalog);

// Counts one level of parentheses or CASE for as long as it lives; refuses to go past
// kMaxNesting.
class NestingLevel {
public:
    explicit NestingLevel(OracleScope &scope);
    ~NestingLevel() { --m_scope.nesting; }
    NestingLevel(const NestingLevel &) = delete;
    NestingLevel &operator=(const NestingLevel &) = delete;

private:
    OracleScope &m_scope;
};

// The declared type of a column that a name (bare, alias.column or schema.table.column)
// reaches through the tables in scope; Unknown when no stored table in scope tells.
FieldType columnTypeInScope(const QStringList &storedParts, const QueryLevel *level, const OracleCatalog &catalog);

// Routine bodies may call routines; deeper nesting than this is taken for recursion.
inline constexpr int kMaxRoutineDepth = 16;

} // namespace nexor::db::sqlite
