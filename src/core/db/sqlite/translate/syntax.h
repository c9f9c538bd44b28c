#pragma once

#include "core/db/sql_tokenizer.h"
#include "core/db/sqlite/translate/keywords.h"

#include <QString>
#include <QStringView>
#include <span>
#include <vector>

namespace nexor::db::sqlite {

// One significant token of a statement, or a parenthesized group that holds the nodes
// between its parentheses. Whitespace and comments are gone by now.
struct SqlNode {
    SqlToken token;                 // the token; for a group, its opening parenthesis
    std::vector<SqlNode> children;  // the group's content
    bool group = false;
    unsigned roles = 0;             // the word's roles from the keyword table

    // True for an unquoted word that plays the role (see keywords.h).
    bool is(KeywordRole role) const { return !group && (roles & role) != 0; }
    bool isWord(QStringView word) const { return !group && token.isWord(word); }
    bool isPunct(QChar c) const { return !group && token.isPunct(c); }
    bool isOperator(QStringView op) const { return !group && token.isOperator(op); }
    bool isIdentifier() const { return !group && token.kind == SqlToken::Identifier; }
    // An identifier or a quoted identifier.
    bool isName() const {
        return !group && (token.kind == SqlToken::Identifier || token.kind == SqlToken::QuotedIdentifier);
    }
    // The group "(+)" that marks the optional side of an Oracle outer join.
    bool isOuterJoinMarker() const {
        return group && children.size() == 1 && children.front().isOperator(u"+");
    }
    // A group whose content is a query: "(SELECT ...)" or "(WITH ...)".
    bool isSubquery() const;
};

using SqlNodes = std::vector<SqlNode>;
using NodeSpan = std::span<const SqlNode>;

// Tokenizes the text, drops whitespace and comments and nests parentheses.
// Unbalanced parentheses are an error.
SqlNodes parseSqlNodes(QStringView sql);

// Splits at the top-level punctuation character (',' or ';'); empty parts are kept.
std::vector<NodeSpan> splitAt(NodeSpan nodes, QChar punct);

// Index of the first top-level identifier spelled word at or after from, or -1.
qsizetype indexOfWord(NodeSpan nodes, QStringView word, qsizetype from = 0);

// True when nodes[i] and nodes[i + 1] are the two words (GROUP BY, ORDER BY, ...).
bool isWordPair(NodeSpan nodes, qsizetype i, QStringView first, QStringView second);

// The Oracle text of the nodes, re-assembled from their tokens (comments are gone).
QString oracleText(NodeSpan nodes);

// A group node around a copy of the nodes.
SqlNode makeGroup(NodeSpan nodes);
SqlNode makeToken(SqlToken::Kind kind, const QString &text);
// A quoted identifier that names exactly the stored name.
SqlNode makeNameToken(const QString &storedName);

} // namespace nexor::db::sqlite
