#pragma once

#include "core/db/field_type.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <unordered_map>

struct sqlite3;

namespace nexor::db::sqlite {

// A package routine or stand-alone routine stored in the database (table ORA$ROUTINE).
// Its body is Oracle text: for a function the returned expression, for a procedure the
// statements it runs, separated by ';'. Parameters are referenced by name inside the body.
struct OracleRoutine {
    QString name;            // upper case, qualified: SCHEMA.PACKAGE.ROUTINE or SCHEMA.ROUTINE
    bool isFunction = false;
    QStringList parameters;  // upper case, in declaration order
    QString body;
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

} // namespace nexor::db::sqlite
