#pragma once

#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/syntax.h"
#include "core/db/sqlite/translate/translator.h"

#include <vector>

namespace nexor::db::sqlite {

struct BlockContext {
    const OracleCatalog &catalog;
    bool triggerBody = false;
};

struct BlockStatements {
    std::vector<SqliteStatement> statements;
    bool writesCatalogTable = false;
};

// Refuses PL/SQL that this engine cannot run (IF, loops, DECLARE, EXCEPTION, assignments,
// COMMIT, ...) in one statement of a block or of a procedure body.
void refuseUnsupportedPlSql(NodeSpan statement);

// One statement of a block or of a procedure body: DML, a call of a stored procedure
// (expanded into its own statements, recursively), RAISE_APPLICATION_ERROR,
// DBMS_SESSION.SET_CONTEXT or NULL. Other PL/SQL (IF, loops, assignments, ...) is refused.
void translateBlockStatement(NodeSpan statement, const BlockContext &context, int routineDepth, BlockStatements &out);

// The statements of "BEGIN ...; ...; END [name] [;]" where nodes[0] is BEGIN; end receives
// the index just after the block.
BlockStatements translateBlockBody(NodeSpan nodes, const BlockContext &context, size_t &end);

// An anonymous block as a whole statement: several statements, run in order as one unit.
Translation translateAnonymousBlock(NodeSpan nodes, const OracleCatalog &catalog);

// CALL procedure(arguments).
Translation translateCall(NodeSpan nodes, const OracleCatalog &catalog);

} // namespace nexor::db::sqlite
