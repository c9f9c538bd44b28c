/*
 * Translates one Oracle statement into PostgreSQL statements for the server. translateForPostgres
 * parses the text, refuses a password clause outside SET ROLE and CREATE ROLE, and then
 * dispatches. A BEGIN block goes to translateBlock, stored code to translateStoredCode, and any
 * other single statement to translateStatement, which routes queries, DML, CALL, SET ROLE and DDL.
 * Each statement written here gets its own PostgresScope, so its bind markers and parameter names
 * are numbered from $1 on their own. bodyStatement and callArguments are shared with the
 * stored-code writer, so calls keep the same rules inside plpgsql bodies and in statements the
 * driver runs.
 */
#include "core/db/postgres/postgres_translation.h"

#include "core/db/postgres/postgres_dialect.h"
#include "core/db/postgres/postgres_writer.h"
#include "core/db/postgres/role_gate.h"
#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/translate/expression.h"
#include "core/db/sqlite/translate/query.h"
#include "core/db/sqlite/translate/routines.h"
#include "core/db/sqlite/translate/translator.h"

namespace nexor::db::postgres {

using namespace nexor::db::sqlite;

// m_parameters is built before m_scope, which holds it, because the header declares the two
// members in that order.
PostgresScope::PostgresScope(const OracleCatalog &catalog, bool triggerBody)
    : m_parameters(postgresDialect()), m_scope{catalog, m_parameters} {
    m_scope.triggerBody = triggerBody;
    // Shared expression and query translation reads this dialect to write PostgreSQL forms instead
    // of the embedded engine's.
    m_scope.dialect = &postgresDialect();
}

// Each comma-separated argument is translated in the scope and keeps its "name => " prefix.
// position counts every argument, named or not. With textArguments {1}, a second argument whose
// type is not Text is written as nexor_ora.text_of(value). An empty span yields an empty string,
// so the call is written with empty parentheses.
QString callArguments(NodeSpan arguments, OracleScope &scope, std::initializer_list<int> textArguments) {
    if (arguments.empty()) return {};
    QStringList written;
    int position = 0;
    for (NodeSpan argument : splitAt(arguments, u',')) {
        QString named;
        if (argument.size() > 2 && argument[0].isName() && argument[1].isOperator(u"=>")) {
            named = quotedName(oracleName(argument[0].token)) + QStringLiteral(" => ");
            argument = argument.subspan(2);
        }
        // A blank argument, as in f(a,,b), or a name with "=>" and nothing after it ends up here.
        if (argument.empty()) throwSyntaxError(QStringLiteral("missing expression in a list"));
        const TypedSql value = translateTypedExpression(argument, scope);
        const bool text = std::find(textArguments.begin(), textArguments.end(), position) != textArguments.end();
        written << named + (text && value.type != FieldType::Text ? QStringLiteral("nexor_ora.text_of(") + value.sql + u')' : value.sql);
        ++position;
    }
    return written.join(QStringLiteral(", "));
}

namespace {

// The routine a call statement names, its arguments' group (or nullptr) and the name as
// Oracle stores it.
struct CallStatement {
    QString name;
    const SqlNode *arguments = nullptr;
};

// Reads dotted name parts, then at most one parenthesised group, and rejects the statement if
// anything is left over. For pkg.proc(1), the name is both parts joined with '.' and arguments
// points at the group. Without a group, arguments stays nullptr.
std::optional<CallStatement> readCall(NodeSpan statement) {
    size_t i = 0;
    QStringList parts;
    while (i < statement.size() && statement[i].isName()) {
        parts << oracleName(statement[i].token);
        ++i;
        if (i < statement.size() && statement[i].isPunct(u'.')) ++i;
        else break;
    }
    if (parts.isEmpty()) return std::nullopt;
    CallStatement call{parts.join(u'.'), nullptr};
    if (i < statement.size() && statement[i].group) call.arguments = &statement[i++];
    if (i != statement.size()) return std::nullopt;
    return call;
}

// A call without parentheses gives an empty span, so callArguments writes no arguments.
NodeSpan childrenOf(const SqlNode *group) { return group ? NodeSpan(group->children) : NodeSpan(); }

} // namespace

QString bodyStatement(NodeSpan statement, OracleScope &scope, bool plpgsql, bool function) {
    // An empty string tells the caller there is nothing to run; translateBlock drops such
    // statements.
    if (statement.empty() || (statement.size() == 1 && statement.front().isWord(u"NULL"))) return {};
    const SqlNode &first = statement.front();
    if (first.isWord(u"RETURN")) {
        if (!function) throwUnsupported(QStringLiteral("RETURN outside a function"));
        return QStringLiteral("RETURN ") + translateExpression(statement.subspan(1), scope) + u';';
    }
    refuseUnsupportedPlSql(statement);
    const QString run = plpgsql ? QStringLiteral("PERFORM ") : QStringLiteral("SELECT ");
    const QString end = plpgsql ? QStringLiteral(";") : QString();
    // DML is written as a statement of its own with the terminator; it is not wrapped in PERFORM
    // or SELECT.
    if (first.isWord(u"INSERT") || first.isWord(u"UPDATE") || first.isWord(u"DELETE") || first.isWord(u"MERGE"))
        return translateDml(statement, scope).sql + end;
    if (first.isWord(u"SELECT")) throwUnsupported(QStringLiteral("SELECT without INTO in a block"));
    const std::optional<CallStatement> call = readCall(statement);
    if (!call) throwSyntaxError(QStringLiteral("unexpected '%1' in a block").arg(oracleText(statement)));
    // The two built-ins are matched before the catalog lookup, so they need no catalog entry.
    // SET_CONTEXT takes all three arguments as text; RAISE_APPLICATION_ERROR takes only its
    // message, at position 1.
    if (call->name == u"DBMS_SESSION.SET_CONTEXT")
        return run + QStringLiteral("nexor_ora.set_context(") + callArguments(childrenOf(call->arguments), scope, {0, 1, 2}) + u')' + end;
    if (call->name == u"RAISE_APPLICATION_ERROR")
        return run + QStringLiteral("nexor_ora.raise_application_error(") + callArguments(childrenOf(call->arguments), scope, {1}) + u')' + end;
    const OracleRoutine *routine = scope.catalog.routine(call->name);
    if (!routine) fail(Fault::UndeclaredIdentifier, call->name);
    if (routine->isFunction) fail(Fault::NotAProcedure, call->name);
    // The argument count must equal the routine's parameter count, and each named argument must
    // name one of its parameters. For a procedure with two parameters, p(1) fails. Empty
    // parentheses count as zero arguments, and no parentheses at all are accepted only when the
    // procedure has no parameters.
    if (call->arguments) {
        const std::vector<NodeSpan> arguments = call->arguments->children.empty() ? std::vector<NodeSpan>() : splitAt(call->arguments->children, u',');
        if (arguments.size() != size_t(routine->parameters.size())) fail(Fault::WrongCallArguments, routine->name);
        for (NodeSpan argument : arguments)
            if (argument.size() > 2 && argument[0].isName() && argument[1].isOperator(u"=>") &&
                !routine->parameters.contains(oracleName(argument[0].token)))
                fail(Fault::WrongCallArguments, routine->name);
    } else if (!routine->parameters.isEmpty()) {
        fail(Fault::WrongCallArguments, routine->name);
    }
    // run is PERFORM inside plpgsql and SELECT for a statement the driver runs, since a plain
    // SELECT cannot stand as a statement in a plpgsql body.
    return run + postgresDialect().routineName(routine->name) + u'(' + callArguments(childrenOf(call->arguments), scope) + u')' + end;
}

// depth counts CASE as well as BEGIN, so the END of a CASE does not close the block. close stays 0
// only when no matching END is found, because index 0 is the BEGIN itself.
std::vector<NodeSpan> blockStatements(NodeSpan nodes, size_t &end) {
    size_t close = 0;
    int depth = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].isWord(u"BEGIN") || nodes[i].isWord(u"CASE")) ++depth;
        else if (nodes[i].isWord(u"END") && --depth == 0) {
            close = i;
            break;
        }
    }
    if (close == 0) throwSyntaxError(QStringLiteral("BEGIN without END"));
    std::vector<NodeSpan> statements;
    for (NodeSpan statement : splitAt(nodes.subspan(1, close - 1), u';'))
        if (!statement.empty()) statements.push_back(statement);
    // For BEGIN a; b; END x; (nodes 0 to 8), close is 5 and the statements are a and b. end moves
    // from 6 past x to 7, and past ';' to 8.
    end = close + 1;
    if (end < nodes.size() && nodes[end].isName() && !nodes[end].isPunct(u';')) ++end;  // END name
    if (end < nodes.size() && nodes[end].isPunct(u';')) ++end;
    return statements;
}

namespace {

PostgresTranslation single(const QString &sql, const QStringList &parameters = {}) {
    PostgresTranslation translation;
    translation.statements.push_back({sql, parameters});
    return translation;
}

// An anonymous block: its statements one by one, each with its own parameters.
PostgresTranslation translateBlock(NodeSpan nodes, const OracleCatalog &catalog) {
    // The block must be the whole text. Each statement gets a fresh scope, so its markers restart
    // at $1, and block makes the driver run the list all or nothing.
    size_t end = 0;
    const std::vector<NodeSpan> statements = blockStatements(nodes, end);
    if (end != nodes.size()) fail(Fault::TextAfterStatement);
    PostgresTranslation translation;
    translation.block = true;
    for (NodeSpan statement : statements) {
        PostgresScope scope(catalog);
        const QString sql = bodyStatement(statement, scope.scope(), false);
        if (!sql.isEmpty()) translation.statements.push_back({sql, scope.parameters()});
    }
    return translation;
}

// SET ROLE name [IDENTIFIED BY password] | NONE. The server decides whether the session's
// login holds the role, the database's gate whether the password is the role's
// (role_gate.h); the password is never written into the text the server receives.
PostgresTranslation translateSetRole(NodeSpan statement) {
    // statement[0] and statement[1] are SET and ROLE. NONE is taken only as the sole word after
    // them, and the IDENTIFIED BY form must have exactly six nodes.
    if (statement.size() < 3 || !statement[2].isName()) throwSyntaxError(QStringLiteral("SET ROLE needs a role"));
    if (statement.size() == 3 && statement[2].isWord(u"NONE")) return setRoleTranslation(QString(), std::nullopt);
    const bool identified = statement.size() == 6 && statement[3].isWord(u"IDENTIFIED") && statement[4].isWord(u"BY");
    if (statement.size() != 3 && !identified) throwUnsupported(QStringLiteral("This form of SET ROLE"));
    std::optional<QString> password;
    if (identified) {
        const SqlToken &token = statement[5].token;
        // A quoted password takes its value without the quotes; any other token is taken as
        // written.
        password = token.kind == SqlToken::QuotedIdentifier ? token.value() : token.text;
    }
    return setRoleTranslation(oracleName(statement[2].token), password);
}

PostgresTranslation translateStatement(NodeSpan statement, const OracleCatalog &catalog) {
    const SqlNode &first = statement.front();
    if (first.isWord(u"SELECT") || first.isWord(u"WITH") || first.isSubquery()) {
        // The query fills types through resultTypes while it is translated. The parameters are
        // read afterwards, because translation creates the markers.
        PostgresScope scope(catalog);
        std::vector<FieldType> types;
        scope.scope().resultTypes = &types;
        PostgresTranslation translation = single(translateQuery(statement, scope.scope()));
        translation.statements.front().parameters = scope.parameters();
        translation.columnTypes = std::move(types);
        return translation;
    }
    if (first.isWord(u"INSERT") || first.isWord(u"UPDATE") || first.isWord(u"DELETE") || first.isWord(u"MERGE")) {
        PostgresScope scope(catalog);
        const QString sql = translateDml(statement, scope.scope()).sql;
        return single(sql, scope.parameters());
    }
    if (first.isWord(u"CALL")) {
        PostgresScope scope(catalog);
        // The CALL keyword is dropped and the rest is written as a SELECT of the routine. block is
        // set so the driver runs it as one unit.
        PostgresTranslation translation = single(bodyStatement(statement.subspan(1), scope.scope(), false));
        translation.statements.front().parameters = scope.parameters();
        translation.block = true;
        return translation;
    }
    if (isWordPair(statement, 0, u"SET", u"ROLE")) return translateSetRole(statement);
    for (QStringView word : {u"CREATE", u"DROP", u"ALTER", u"TRUNCATE", u"COMMENT", u"GRANT"})
        if (first.isWord(word)) return postgres::translateDdl(statement, catalog);
    refuseStatement(first);
}

} // namespace

PostgresTranslation translateForPostgres(const QString &oracleSql, const OracleCatalog &catalog) {
    const SqlNodes nodes = parseSqlNodes(oracleSql);
    if (nodes.empty()) fail(Fault::EmptyStatement);
    // The password check comes before any dispatch, so a password clause reaches only the two role
    // statements.
    const bool roleStatement = isWordPair(nodes, 0, u"SET", u"ROLE") || isWordPair(nodes, 0, u"CREATE", u"ROLE");
    if (!roleStatement && holdsPasswordClause(nodes)) fail(Fault::PasswordOutsideRoleStatement);
    if (nodes.front().isWord(u"BEGIN")) return translateBlock(nodes, catalog);
    if (nodes.front().isWord(u"DECLARE")) throwUnsupported(QStringLiteral("A block with DECLARE"));
    // Stored-code definitions are checked before singleStatement, so their bodies' semicolons are
    // not taken as the end of the statement.
    if (isStoredCodeDefinition(nodes)) return postgres::translateStoredCode(nodes, catalog);
    return translateStatement(singleStatement(nodes), catalog);
}

} // namespace nexor::db::postgres
