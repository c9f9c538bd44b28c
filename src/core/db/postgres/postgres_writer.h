#pragma once

#include "core/db/postgres/postgres_translation.h"
#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/syntax.h"

#include <QString>
#include <QStringList>
#include <memory>

// What the stages of the PostgreSQL writer share: a scope written in the server's dialect,
// calls of stored routines and the statements of PL/SQL bodies.
namespace nexor::db::postgres {

// A scope for one output statement in PostgreSQL's dialect, with its own bind markers.
class PostgresScope {
public:
    explicit PostgresScope(const sqlite::OracleCatalog &catalog, bool triggerBody = false);
    PostgresScope(const PostgresScope &) = delete;
    PostgresScope &operator=(const PostgresScope &) = delete;

    sqlite::OracleScope &scope() { return m_scope; }
    QStringList parameters() const { return m_parameters.names(); }

private:
    sqlite::ParameterMarkers m_parameters;
    sqlite::OracleScope m_scope;
};

// The arguments of a call, positional or named ("name => value"), translated in the scope.
// textArguments: the positions (from 0) that the callee takes as text.
QString callArguments(sqlite::NodeSpan arguments, sqlite::OracleScope &scope, std::initializer_list<int> textArguments = {});

// One statement of a PL/SQL body (a block, a procedure, a function or a trigger): a call, DML,
// DBMS_SESSION.SET_CONTEXT, RAISE_APPLICATION_ERROR, RETURN expression (functions only) or
// NULL; plpgsql: true for the text inside a stored function (PERFORM, RETURN), false for a
// statement the driver runs (SELECT). Empty for NULL.
QString bodyStatement(sqlite::NodeSpan statement, sqlite::OracleScope &scope, bool plpgsql, bool function = false);

// The statements of "BEGIN ...; ...; END [name] [;]" from nodes[0] (BEGIN); end receives the
// index just after the block.
std::vector<sqlite::NodeSpan> blockStatements(sqlite::NodeSpan nodes, size_t &end);

// CREATE [OR REPLACE] FUNCTION, PROCEDURE or TRIGGER as plpgsql functions (and the trigger).
PostgresTranslation translateStoredCode(sqlite::NodeSpan nodes, const sqlite::OracleCatalog &catalog);

// CREATE TABLE, INDEX, SEQUENCE, VIEW, ROLE; GRANT, COMMENT, DROP, TRUNCATE.
PostgresTranslation translateDdl(sqlite::NodeSpan statement, const sqlite::OracleCatalog &catalog);

} // namespace nexor::db::postgres
