#pragma once

#include "core/db/sql_tokenizer.h"

#include <QString>
#include <QStringList>

namespace nexor::db::sqlite {

// The name Oracle stores for an identifier: unquoted ones in upper case, quoted ones as written.
QString oracleName(const SqlToken &nameToken);

// A name written for SQLite: plain when it is an upper-case ASCII word that SQLite does not
// reserve, otherwise in double quotes (so "$", "#", accents and keywords survive).
QString sqliteName(const QString &storedName);

// Shorthand for sqliteName(oracleName(token)).
QString sqliteName(const SqlToken &nameToken);

// The SQLite table (or index, or trigger) that holds an Oracle object named by its parts:
// schema.table is the one identifier "SCHEMA.TABLE".
QString sqliteObjectName(const QStringList &storedParts);

// A single-quoted SQL string literal.
QString sqlStringLiteral(const QString &text);

} // namespace nexor::db::sqlite
