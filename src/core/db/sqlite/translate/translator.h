#pragma once

#include "core/db/field_type.h"
#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/syntax.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace nexor::db::sqlite {

// One statement in SQLite's dialect. Bind parameters are written ?1, ?2, ...; parameters[i]
// is the name (as first written in the Oracle text) that ?(i+1) takes its value from.
struct SqliteStatement {
    QString sql;
    QStringList parameters;
};

// SET ROLE: the role to enable (empty for NONE) and the digest of the password given. The
// engine runs it itself: it is no SQL and gives no rows.
struct RoleChange {
    QString role;
    std::optional<QString> passwordDigest;
};

// The result of translating one Oracle statement. An anonymous block, a procedure call or
// DDL that needs several steps gives several statements, run in order.
struct Translation {
    std::vector<SqliteStatement> statements;
    bool block = false;           // run as one unit: stop at the first error
    bool changesCatalog = false;  // DDL or catalog writes: reload the catalog afterwards
    bool cacheable = true;        // false when the text carries a secret (SET ROLE ... IDENTIFIED BY)
    bool ownerOnly = false;       // DDL and TRUNCATE: refused to any user but the owner
    std::optional<RoleChange> roleChange;  // SET ROLE, instead of statements
    // A query's result columns typed by their expressions (Unknown where the expression does
    // not tell); empty when the select list has a '*'. A plain column keeps its declared type.
    std::vector<FieldType> columnTypes;
};

// Translates one Oracle statement. Throws DatabaseError naming the construct it does not
// support, and refuses text left after one complete statement.
Translation translateOracle(const QString &oracleSql, const OracleCatalog &catalog);

// The statement before an optional closing ';'; refuses anything after it, and nothing.
NodeSpan singleStatement(NodeSpan nodes);

// Refuses a statement that no translation takes, by its first word: transaction control
// written in SQL text, a statement of the dialect that is not supported, or no statement.
[[noreturn]] void refuseStatement(const SqlNode &first);

} // namespace nexor::db::sqlite
