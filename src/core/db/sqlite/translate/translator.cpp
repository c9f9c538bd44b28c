/*
 * This is the entry point of translation. It parses the text into nodes and refuses a password
 * clause outside role statements, then dispatches on the first words to the block, stored-code,
 * query, DML, call, role or DDL translators. Queries and DML each get a fresh scope whose
 * parameter markers supply the statement's parameter list. A statement that no branch takes ends
 * in refuseStatement, which always throws.
 */
#include "core/db/sqlite/translate/translator.h"

#include "core/db/sqlite/translate/routines.h"
#include "core/db/sqlite/translate/ddl.h"
#include "core/db/sqlite/translate/query.h"
#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/translate/syntax.h"

namespace nexor::db::sqlite {

namespace {

// A password may follow IDENTIFIED BY only in SET ROLE and CREATE ROLE, whose messages never
// quote it. Anywhere else (a block, CALL, a routine or trigger body) the text is refused
// before anything could quote it, and a routine never keeps a password in its body.
void refusePasswordOutsideRoleStatement(NodeSpan nodes) {
    // Role statements are recognised by their first two words only, and they alone may carry
    // IDENTIFIED BY.
    if (isWordPair(nodes, 0, u"SET", u"ROLE") || isWordPair(nodes, 0, u"CREATE", u"ROLE")) return;
    if (holdsPasswordClause(nodes)) fail(Fault::PasswordOutsideRoleStatement);
}


// Builds a translation with one statement; block, cacheable and ownerOnly keep their defaults.
Translation single(const QString &sql, const QStringList &parameters, bool changesCatalog = false) {
    Translation translation;
    translation.statements.push_back({sql, parameters});
    translation.changesCatalog = changesCatalog;
    return translation;
}

Translation translateStatement(NodeSpan statement, const QString &text, const OracleCatalog &catalog) {
    const SqlNode &first = statement.front();
    // isSubquery also accepts a statement that opens with a parenthesized query, such as "(SELECT
    // ...) UNION ...".
    if (first.isWord(u"SELECT") || first.isWord(u"WITH") || first.isSubquery()) {
        ParameterMarkers parameters;
        std::vector<FieldType> types;
        OracleScope scope{catalog, parameters};
        // translateQuery fills the local types through this pointer, and they are moved into the
        // result afterwards.
        scope.resultTypes = &types;
        const QString sql = translateQuery(statement, scope);
        Translation translation = single(sql, parameters.names());
        translation.columnTypes = std::move(types);
        return translation;
    }
    if (first.isWord(u"INSERT") || first.isWord(u"UPDATE") || first.isWord(u"DELETE") || first.isWord(u"MERGE")) {
        ParameterMarkers parameters;
        OracleScope scope{catalog, parameters};
        const DmlTranslation dml = translateDml(statement, scope);
        // A DML statement that writes a catalog table sets changesCatalog, so the caller reloads
        // the catalog.
        return single(dml.sql, parameters.names(), dml.writesCatalogTable);
    }
    if (first.isWord(u"CALL")) return translateCall(statement, catalog);
    if (isWordPair(statement, 0, u"SET", u"ROLE")) return translateSetRole(statement, text);
    if (isWordPair(statement, 0, u"CREATE", u"ROLE")) return translateCreateRole(statement, text);
    for (QStringView word : {u"CREATE", u"DROP", u"ALTER", u"TRUNCATE", u"COMMENT", u"GRANT"})
        if (first.isWord(word)) return translateDdl(statement, catalog);
    // refuseStatement is [[noreturn]], so no return value is needed after it.
    refuseStatement(first);
}

} // namespace

void refuseStatement(const SqlNode &first) {
    for (QStringView word : {u"COMMIT", u"ROLLBACK", u"SAVEPOINT"})
        if (first.isWord(word)) throwUnsupported(QStringLiteral("%1 in SQL text (use the connection's transactions)").arg(word.toString()));
    // A word or quoted name that no branch takes is reported as an unsupported statement; anything
    // else, such as a number or an operator, is a syntax error.
    if (first.isIdentifier() || first.token.kind == SqlToken::QuotedIdentifier)
        throwUnsupported(QStringLiteral("The statement %1").arg(first.token.text.toUpper()));
    throwSyntaxError(QStringLiteral("a statement cannot begin with '%1'").arg(first.token.text));
}

NodeSpan singleStatement(NodeSpan nodes) {
    // For "SELECT 1 ;" the ';' is the last node and the first two nodes are returned. "SELECT 1 ;
    // X" fails with TextAfterStatement, and a lone ";" breaks at i == 0 and fails below as empty.
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].isPunct(u';')) continue;
        if (i + 1 != nodes.size()) fail(Fault::TextAfterStatement);
        if (i == 0) break;
        return nodes.first(i);
    }
    if (nodes.empty() || nodes.front().isPunct(u';')) fail(Fault::EmptyStatement);
    return nodes;
}

Translation translateOracle(const QString &oracleSql, const OracleCatalog &catalog) {
    const SqlNodes nodes = parseSqlNodes(oracleSql);
    if (nodes.empty()) fail(Fault::EmptyStatement);
    // This check runs on the whole node list before any dispatch, so it also covers blocks and
    // stored-code bodies, which never pass through singleStatement.
    refusePasswordOutsideRoleStatement(nodes);
    // Blocks and stored code take the whole node list, including the ';' inside them, so they
    // bypass singleStatement.
    if (nodes.front().isWord(u"BEGIN")) return translateAnonymousBlock(nodes, catalog);
    if (nodes.front().isWord(u"DECLARE")) throwUnsupported(QStringLiteral("A block with DECLARE"));
    if (isStoredCodeDefinition(nodes)) return translateStoredCode(nodes, catalog);
    return translateStatement(singleStatement(nodes), oracleSql, catalog);
}

} // namespace nexor::db::sqlite
