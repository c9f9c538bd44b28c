/*
 * Translates CREATE ROLE and SET ROLE. Both read the role name at index 2 and an optional password
 * clause from index 3. The password is cut from the statement text by token offsets and reduced by
 * rolePasswordDigest, so only the digest reaches the generated SQL. CREATE ROLE becomes a catalog
 * change that inserts the digest, wrapped in ORA_ROLE_HASH, into ORA$ROLE. SET ROLE becomes a
 * SELECT of ORA_SET_ROLE. Both translations are marked not cacheable.
 */
#include "core/db/sqlite/oracle_role.h"

#include "core/db/sqlite/oracle_catalog_tables.h"
#include "core/db/sqlite/oracle_ddl.h"
#include "core/db/sqlite/oracle_errors.h"
#include "core/db/sqlite/oracle_names.h"
#include "core/db/sqlite/oracle_role_password.h"

namespace nexor::db::sqlite {

namespace {

// The password as written after IDENTIFIED BY at nodes[i], up to the end of the statement.
// Messages here never quote it.
QString password(NodeSpan nodes, size_t i, const QString &sql) {
    if (i >= nodes.size()) throwSyntaxError(QStringLiteral("missing password after IDENTIFIED BY"));
    // A group anywhere in the rest is refused, so the password is only plain tokens.
    for (const SqlNode &node : nodes.subspan(i))
        if (node.group) throwSyntaxError(QStringLiteral("invalid password after IDENTIFIED BY"));
    const SqlToken &first = nodes[i].token;
    const SqlToken &last = nodes.back().token;
    // A lone quoted identifier gives its unquoted value. Anything else is the raw text from the
    // first token's start to the last token's end, so spacing and case stay as typed.
    if (i + 1 == nodes.size() && first.kind == SqlToken::QuotedIdentifier) return first.value();
    return sql.mid(first.offset, last.offset + last.text.size() - first.offset);
}

// The role name at nodes[i] and, after IDENTIFIED BY, the digest of its password (empty
// when there is none).
QString roleName(NodeSpan nodes, size_t i) {
    if (i >= nodes.size() || !nodes[i].isName()) throwSyntaxError(QStringLiteral("expected a role name"));
    return oracleName(nodes[i].token);
}

QString passwordDigest(NodeSpan nodes, size_t i, const QString &sql) {
    // No password is signalled by an empty result. That happens when the statement ends after the
    // name, or when exactly NOT IDENTIFIED closes it; any other text that is not IDENTIFIED BY is
    // a syntax error.
    if (i == nodes.size()) return QString();
    if (!isWordPair(nodes, qsizetype(i), u"IDENTIFIED", u"BY")) {
        if (isWordPair(nodes, qsizetype(i), u"NOT", u"IDENTIFIED") && i + 2 == nodes.size()) return QString();
        throwSyntaxError(QStringLiteral("expected IDENTIFIED BY after the role name"));
    }
    return rolePasswordDigest(password(nodes, i + 2, sql));
}

} // namespace

Translation translateCreateRole(NodeSpan statement, const QString &sql) {
    const QString role = roleName(statement, 2);
    const QString digest = passwordDigest(statement, 3, sql);
    Translation translation = catalogChange(
        {kCreateRoleTable.toString(),
         QStringLiteral("INSERT INTO \"ORA$ROLE\"(NAME, PASSWORD_HASH) VALUES (%1, %2)")
             .arg(sqlStringLiteral(role), digest.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("ORA_ROLE_HASH(%1)").arg(sqlStringLiteral(digest)))});
    // A translation carrying a password digest is kept out of the cache.
    translation.cacheable = false;
    return translation;
}

Translation translateSetRole(NodeSpan statement, const QString &sql) {
    Translation translation;
    translation.cacheable = false;
    // Only exactly SET ROLE NONE clears the role, through ORA_SET_ROLE with two NULLs.
    if (statement.size() == 3 && statement[2].isWord(u"NONE")) {
        translation.statements.push_back({QStringLiteral("SELECT ORA_SET_ROLE(NULL, NULL)"), {}});
        return translation;
    }
    if (statement.size() > 2 && statement[2].isWord(u"ALL")) throwUnsupported(QStringLiteral("SET ROLE ALL"));
    const QString role = roleName(statement, 2);
    const QString digest = passwordDigest(statement, 3, sql);
    translation.statements.push_back({QStringLiteral("SELECT ORA_SET_ROLE(%1, %2)")
                                          .arg(sqlStringLiteral(role), digest.isEmpty() ? QStringLiteral("NULL") : sqlStringLiteral(digest)),
                                      {}});
    return translation;
}

} // namespace nexor::db::sqlite
