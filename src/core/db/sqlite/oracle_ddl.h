#pragma once

#include "core/db/sqlite/oracle_catalog.h"
#include "core/db/sqlite/oracle_syntax.h"
#include "core/db/sqlite/oracle_translator.h"

#include <QStringList>

namespace nexor::db::sqlite {

// CREATE (TABLE, INDEX, VIEW, SEQUENCE), DROP, TRUNCATE and COMMENT. The result changes the
// catalog; statements of several steps run as one unit.
Translation translateDdl(NodeSpan statement, const OracleCatalog &catalog);

// The stored parts of a schema object name (schema.object gives SCHEMA, OBJECT) read from
// nodes[i...]; i moves past the name.
QStringList readObjectName(NodeSpan nodes, size_t &i);

// A translation made of the given statements, none with parameters, that changes the catalog.
Translation catalogChange(const QStringList &statements);

} // namespace nexor::db::sqlite
