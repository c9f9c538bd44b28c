#pragma once

#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/syntax.h"
#include "core/db/sqlite/translate/translator.h"

#include <QString>
#include <QStringList>

namespace nexor::db::sqlite {

// CREATE (TABLE, INDEX, VIEW, SEQUENCE), DROP, TRUNCATE, GRANT and COMMENT: the owner's
// statements. The result changes the catalog; statements of several steps run as one unit.
Translation translateDdl(NodeSpan statement, const OracleCatalog &catalog);

// The stored parts of a schema object name (schema.object gives SCHEMA, OBJECT) read from
// nodes[i...]; i moves past the name.
QStringList readObjectName(NodeSpan nodes, size_t &i);

// A translation made of the given statements, none with parameters, that changes the catalog.
Translation catalogChange(const QStringList &statements);

// CREATE ROLE name [NOT IDENTIFIED | IDENTIFIED BY password]: a row of ORA$ROLE with a salted
// hash of the password. sql is the whole statement text, where the password is read from.
Translation translateCreateRole(NodeSpan statement, const QString &sql);

// SET ROLE name [IDENTIFIED BY password] | NONE: a role change that the engine runs itself
// (no SQL, no rows): it checks the password's digest and enables the role in the session
// context (USERENV, ROLES). No message it leads to holds the password, and it is never cached.
Translation translateSetRole(NodeSpan statement, const QString &sql);

} // namespace nexor::db::sqlite
