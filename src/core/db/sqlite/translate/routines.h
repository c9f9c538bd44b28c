#pragma once

#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/expression.h"
#include "core/db/sqlite/translate/syntax.h"
#include "core/db/sqlite/translate/translator.h"

#include <QString>
#include <optional>
#include <vector>

// Stored code: package functions expanded inline, procedures and triggers stored and
// created, and anonymous blocks of plain statements.
namespace nexor::db::sqlite {

// The arguments of a routine call, in parameter order, for its body translated in the
// caller's place. Each is read and translated as the caller reads it: a function's once,
// in the caller's scope, when its body first names the parameter (every name of it then
// stands for that translation); a procedure's in each statement of its body that names it,
// with that statement's parameters.
class RoutineArguments {
public:
    RoutineArguments(const OracleRoutine &routine, std::vector<SqlNodes> arguments, OracleScope &caller);
    // callerArguments: those of the procedure whose body makes the call, if any.
    RoutineArguments(const OracleRoutine &routine, std::vector<SqlNodes> arguments, bool triggerBody,
                     RoutineArguments *callerArguments);

    // The argument for a bare name of the body, or nullptr when the name is no parameter.
    // at: the scope where the body names it, whose nesting the argument continues.
    const TypedSql *find(const QString &upperName, const OracleScope &at);

private:
    const OracleRoutine &m_routine;
    std::vector<SqlNodes> m_arguments;
    std::vector<std::optional<TypedSql>> m_translated;
    OracleScope *m_caller = nullptr;  // a function's
    bool m_triggerBody = false;
    RoutineArguments *m_callerArguments = nullptr;
    std::optional<TypedSql> m_statementArgument;
};

// A package function call, expanded inline: "(" + its translated body expression + ")",
// typed as its body is.
TypedSql expandFunctionCall(const OracleRoutine &routine, NodeSpan callArguments, OracleScope &scope);

// True for CREATE [OR REPLACE] FUNCTION, PROCEDURE, TRIGGER or PACKAGE: text that carries
// its own ';' up to its END.
bool isStoredCodeDefinition(NodeSpan nodes);

// Stores a function or procedure in ORA$ROUTINE:
//   CREATE [OR REPLACE] FUNCTION schema.[package.]name [(p [IN] type, ...)] RETURN type
//       IS|AS BEGIN RETURN expression; END;
//   CREATE [OR REPLACE] PROCEDURE schema.[package.]name [(p [IN] type, ...)]
//       IS|AS BEGIN statement; ... END;
// or creates a row trigger:
//   CREATE [OR REPLACE] TRIGGER name BEFORE|AFTER INSERT|UPDATE [OF columns]|DELETE [OR ...]
//       ON table FOR EACH ROW [WHEN (condition)] BEGIN statement; ... END;
Translation translateStoredCode(NodeSpan nodes, const OracleCatalog &catalog);


struct BlockContext {
    const OracleCatalog &catalog;
    bool triggerBody = false;
    RoutineArguments *arguments = nullptr;  // in a procedure's body: what its parameters stand for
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
