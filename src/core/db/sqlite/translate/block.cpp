/*
 * Translates a PL/SQL anonymous block, or a CALL, into a list of engine statements that run as one
 * unit. The body is split at semicolons. Each piece is either a bare NULL, which adds nothing, DML
 * handed to translateDml, or a procedure call. Three built-in procedures become a SELECT of a SQL
 * function, and output lines are dropped. A catalog procedure has its body bound to the arguments
 * and translated again, one routine level deeper. The result is a Translation marked as a block,
 * and it changes the catalog when any of its DML writes a catalog table.
 */
#include "core/db/sqlite/translate/block.h"

#include "core/db/sqlite/translate/dml.h"
#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/translate/expression.h"
#include "core/db/sqlite/translate/names.h"
#include "core/db/sqlite/translate/routines.h"

#include <QStringList>

namespace nexor::db::sqlite {

namespace {

bool isPlSqlOnly(const SqlNode &node) { return node.is(PlSqlOnly); }

// "SELECT f(arguments)" for the built-in procedures that become a SQL function.
void builtinProcedure(const QString &function, NodeSpan arguments, int count, const BlockContext &context,
                      int routineDepth, BlockStatements &out) {
    // The argument count must equal count. For example, RAISE_APPLICATION_ERROR(-20001, 'x')
    // splits into 2 parts. The emptiness test refuses a call with no arguments, whatever splitAt
    // gives for an empty span.
    if (qsizetype(splitAt(arguments, u',').size()) != count || arguments.empty())
        fail(Fault::WrongCallArguments, function);
    // Each statement collects its own parameter markers, so its names list only the markers it
    // binds.
    ParameterMarkers parameters;
    OracleScope scope{context.catalog, parameters, routineDepth, context.triggerBody};
    const QString sql = QStringLiteral("SELECT %1(%2)").arg(function, translateExpressionList(arguments, scope));
    out.statements.push_back({sql, parameters.names()});
}

void procedureCall(NodeSpan statement, const BlockContext &context, int routineDepth, BlockStatements &out) {
    QStringList parts;
    size_t i = 0;
    while (true) {
        if (i >= statement.size() || !statement[i].isName())
            throwSyntaxError(QStringLiteral("expected a procedure call at '%1'").arg(oracleText(statement)));
        parts << oracleName(statement[i].token);
        ++i;
        // A dot is taken only when something follows it. In "PKG." the dot stays, the loop ends,
        // and the check below refuses it.
        if (i + 1 < statement.size() && statement[i].isPunct(u'.')) ++i;
        else break;
    }
    // The argument group may be left out, so a call without parentheses has no arguments.
    const NodeSpan arguments = i < statement.size() && statement[i].group ? NodeSpan(statement[i].children) : NodeSpan();
    if (i < statement.size() && statement[i].group) ++i;
    if (i != statement.size())
        throwSyntaxError(QStringLiteral("unexpected '%1' after a procedure call").arg(oracleText(statement.subspan(i))));
    const QString name = parts.join(u'.');
    if (name == u"RAISE_APPLICATION_ERROR") return builtinProcedure(QStringLiteral("ORA_RAISE"), arguments, 2, context, routineDepth, out);
    if (name == u"DBMS_SESSION.SET_CONTEXT")
        return builtinProcedure(QStringLiteral("ORA_SET_CONTEXT"), arguments, 3, context, routineDepth, out);
    if (name == u"DBMS_OUTPUT.PUT_LINE") return;  // nobody reads the output buffer here

    const OracleRoutine *routine = context.catalog.routine(name);
    if (!routine) fail(Fault::UndeclaredIdentifier, name);
    if (routine->isFunction) fail(Fault::NotAProcedure, name);
    // The depth is checked before the body is bound. A routine that calls itself stops there
    // rather than expanding without end.
    checkRoutineDepth(*routine, routineDepth);
    const SqlNodes body = bindRoutineBody(*routine, arguments, context.catalog, nullptr, routineDepth);
    // Empty parts, such as the one after a closing semicolon, are skipped.
    for (NodeSpan part : splitAt(body, u';'))
        if (!part.empty()) translateBlockStatement(part, context, routineDepth + 1, out);
}

} // namespace

void translateBlockStatement(NodeSpan statement, const BlockContext &context, int routineDepth, BlockStatements &out) {
    if (statement.empty()) throwSyntaxError(QStringLiteral("an empty statement in a block"));
    const SqlNode &first = statement.front();
    if (first.isWord(u"NULL") && statement.size() == 1) return;
    if (first.isWord(u"INSERT") || first.isWord(u"UPDATE") || first.isWord(u"DELETE") || first.isWord(u"MERGE")) {
        ParameterMarkers parameters;
        OracleScope scope{context.catalog, parameters, routineDepth, context.triggerBody};
        const DmlTranslation dml = translateDml(statement, scope);
        out.statements.push_back({dml.sql, parameters.names()});
        // Once any statement writes a catalog table, the flag stays set for the whole block.
        out.writesCatalogTable = out.writesCatalogTable || dml.writesCatalogTable;
        return;
    }
    // Anything that is not DML must pass this refusal before it is read as a procedure call.
    refuseUnsupportedPlSql(statement);
    procedureCall(statement, context, routineDepth, out);
}

void refuseUnsupportedPlSql(NodeSpan statement) {
    if (statement.empty()) return;
    const SqlNode &first = statement.front();
    // A query inside a block gives rows it would have nowhere to put, so it is refused as a
    // missing INTO.
    if (first.isWord(u"SELECT") || first.isWord(u"WITH"))
        fail(Fault::IntoExpected);
    if (isPlSqlOnly(first)) throwUnsupported(QStringLiteral("The PL/SQL statement %1 inside a block").arg(first.token.text.toUpper()));
    for (const SqlNode &node : statement)
        if (node.isOperator(u":=")) throwUnsupported(QStringLiteral("An assignment (:=) inside a block"));
}

BlockStatements translateBlockBody(NodeSpan nodes, const BlockContext &context, size_t &end) {
    BlockStatements out;
    // The first node is skipped. END ends the block only when it starts a statement. For "BEGIN x
    // END", END is at 2 while start is 1, so the loop finds no end and fails. For "BEGIN x ; END
    // ;", end becomes 5.
    size_t start = 1;
    for (size_t i = 1; i < nodes.size(); ++i) {
        if (i == start && nodes[i].isWord(u"END")) {
            size_t j = i + 1;
            if (j < nodes.size() && nodes[j].isName()) ++j;  // END label
            if (j < nodes.size() && nodes[j].isPunct(u';')) ++j;
            end = j;
            return out;
        }
        if (nodes[i].isPunct(u';')) {
            translateBlockStatement(nodes.subspan(start, i - start), context, 0, out);
            start = i + 1;
        }
    }
    fail(Fault::BlockWithoutEnd);
}

namespace {

// A block runs as one unit; an empty one still runs a statement, so that it says it ran.
Translation blockTranslation(BlockStatements body) {
    // BEGIN NULL; END; arrives here with no statements, because NULL adds none.
    if (body.statements.empty()) body.statements.push_back({kNoOperation.toString(), {}});
    Translation translation;
    translation.statements = std::move(body.statements);
    translation.block = true;
    translation.changesCatalog = body.writesCatalogTable;
    return translation;
}

} // namespace

Translation translateAnonymousBlock(NodeSpan nodes, const OracleCatalog &catalog) {
    size_t end = 0;
    BlockStatements body = translateBlockBody(nodes, BlockContext{catalog}, end);
    // After END and its semicolon, any remaining text is refused.
    if (end != nodes.size()) fail(Fault::TextAfterStatement);
    return blockTranslation(std::move(body));
}

Translation translateCall(NodeSpan nodes, const OracleCatalog &catalog) {
    BlockStatements body;
    // The CALL keyword is dropped. The rest goes down the same path as one block statement and
    // runs as a block.
    translateBlockStatement(nodes.subspan(1), BlockContext{catalog}, 0, body);
    return blockTranslation(std::move(body));
}

} // namespace nexor::db::sqlite
