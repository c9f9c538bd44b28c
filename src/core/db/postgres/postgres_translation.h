#pragma once

#include "core/db/field_type.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace nexor::db::sqlite {
class OracleCatalog;
}

namespace nexor::db::postgres {

// One statement in PostgreSQL's dialect. Bind parameters are written $1, $2, ...;
// parameters[i] is the name (as first written in the Oracle text) that $(i+1) takes its
// value from. A name used several times in the Oracle text may reuse one $n. fixedValues are
// bound after them, as text ($(parameters.size() + 1), ...): values the translation itself
// sends apart from the text, such as a role's password.
struct PostgresStatement {
    QString sql;
    QStringList parameters;
    QVariantList fixedValues = {};
};

// The result of translating one Oracle statement for the server.
struct PostgresTranslation {
    std::vector<PostgresStatement> statements;  // run in order; usually exactly one
    bool block = false;           // several statements run as one unit: all or nothing
    bool changesCatalog = false;  // DDL: the driver reloads the catalog afterwards
    bool cacheable = true;        // false when the text carries a secret: never kept or prepared by name
    // The result columns typed by their expressions, Unknown where the expression does not
    // tell; empty: every column is typed from the result's type OIDs.
    std::vector<FieldType> columnTypes;
};

// Translates one Oracle statement into PostgreSQL SQL. catalog is what the session's
// database holds (schemas, sequences, routines with their parameter names), read from the
// server's own catalog; on a server catalog columnsOf() and columnType() cannot tell.
// Throws DatabaseError for what it cannot translate, and refuses text left after one
// complete statement.
PostgresTranslation translateForPostgres(const QString &oracleSql, const sqlite::OracleCatalog &catalog);

} // namespace nexor::db::postgres
