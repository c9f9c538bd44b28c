/*
 * Rewrites a lookup statement so that it is ordered by one column. clausesOf uses the SQL
 * tokenizer to find the top-level WHERE and ORDER BY. orderedByTitle keeps the text before ORDER
 * BY, with its WHERE condition trimmed, and appends an ORDER BY for the column that alternates
 * between ascending and descending on each call.
 */
#include "module/framework/lookups/title_ordering.h"

#include "core/db/sql_tokenizer.h"
#include "core/text.h"
#include "module/framework/lookups/lookup_search.h"

namespace nexor::patch {

namespace {

// Both endings carry a comment, so the next call can tell by a plain text search which direction
// it wrote last.
const QString kAscending = QStringLiteral(" ASC /* ORDER ASC */");
const QString kDescending = QStringLiteral(" DESC /* ORDER DESC */");

// Where the statement's own clauses stand: offsets of the WHERE word, of the ORDER word of
// ORDER BY, and just past each; -1 when the statement has none.
struct StatementClauses {
    qsizetype where = -1;
    qsizetype whereEnd = -1;
    qsizetype orderBy = -1;
};

StatementClauses clausesOf(const QString &text) {
    StatementClauses clauses;
    const db::SqlTokens tokens = db::tokenizeSql(text);
    int depth = 0;
    // The loop stops at the first top-level ORDER BY, so a WHERE after it is never sought.
    for (std::size_t i = 0; i < tokens.size() && clauses.orderBy < 0; ++i) {
        const db::SqlToken &token = tokens[i];
        // A '(' raises the depth before the check, so it and its contents are skipped; a stray ')'
        // at depth 0 is ignored.
        if (token.isPunct(u'(')) ++depth;
        else if (token.isPunct(u')') && depth > 0) --depth;
        if (depth != 0) continue;
        if (token.isWord(u"where") && clauses.where < 0) {
            clauses.where = token.offset;
            clauses.whereEnd = token.offset + token.text.size();
        } else if (token.isWord(u"order")) {
            std::size_t next = i + 1;
            while (next < tokens.size() && tokens[next].isTrivia()) ++next;
            if (next < tokens.size() && tokens[next].isWord(u"by")) clauses.orderBy = token.offset;
        }
    }
    return clauses;
}

// A text whose last token is a line comment would swallow what is appended to its line.
bool endsInLineComment(const QString &text) {
    const db::SqlTokens tokens = db::tokenizeSql(text);
    for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
        if (token->is(db::SqlToken::Whitespace)) continue;
        return token->is(db::SqlToken::LineComment);
    }
    return false;
}

} // namespace

QString orderedByTitle(const QString &text, const QString &fieldName) {
    const StatementClauses clauses = clausesOf(text);
    const qsizetype bodyEnd = clauses.orderBy >= 0 ? clauses.orderBy : text.size();

    QString ordered;
    if (clauses.where >= 0) {
        ordered = text.left(clauses.where);
        const QString condition = trimBlanks(QStringView(text).mid(clauses.whereEnd, bodyEnd - clauses.whereEnd));
        if (!condition.isEmpty()) ordered += QStringLiteral(" where ") + condition;
    } else {
        ordered = text.left(bodyEnd);
    }
    if (endsInLineComment(ordered)) ordered += QStringLiteral("\r\n");

    const QString quoted = quotedSqlIdentifier(fieldName);
    // The search is case-sensitive and looks for the lowercase form written below, so a second
    // call on its own output gives DESC and a third gives ASC again.
    const bool ascendingNow = text.contains(QStringLiteral(" order by ") + quoted + kAscending);
    return ordered + QStringLiteral(" order by ") + quoted + (ascendingNow ? kDescending : kAscending);
}

} // namespace nexor::patch
