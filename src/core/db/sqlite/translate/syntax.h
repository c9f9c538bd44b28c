#pragma once

#include "core/db/sql_tokenizer.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>
#include <vector>

// The translator's first stage: the statement's tokens, classified once against the one
// keyword table and nested by parentheses; with the names and the SQL writer every later
// stage shares.
namespace nexor::db::sqlite {

// The roles a word of the dialect plays for the translator. A word may play several.
enum KeywordRole : unsigned {
    ExpressionWord = 1u << 0,  // grammar of expressions and conditions (AND, IS, CASE...): never an alias
    ClockWord = 1u << 1,       // SYSDATE and its kin: the database clock
    RefusedWord = 1u << 2,     // hierarchical queries, quantified comparisons, INTERVAL
    PseudoColumn = 1u << 3,    // looks like a column but is none (USER, ROWNUM, NULL...)
    ClauseWord = 1u << 4,      // may follow a table reference, so never its alias
    NonAliasLead = 1u << 5,    // a name right after it is never an alias
    Aggregate = 1u << 6,       // an aggregate function
    PlSqlOnly = 1u << 7,       // PL/SQL statements a block of plain statements cannot run
    PhysicalOption = 1u << 8,  // storage options of CREATE TABLE, meaningless to SQLite
    JoinWord = 1u << 9,        // opens a JOIN of a FROM clause (LEFT, INNER, JOIN...)
    FromListEnd = 1u << 10,    // a clause that ends a FROM list (WHERE, GROUP, UNION...)
    ReservedWord = 1u << 11,   // never a column's or a table's name wherever it stands in a query
    ColumnConstraint = 1u << 12,  // opens a column's constraint or default in CREATE TABLE
};

// The roles of a word (an unquoted identifier, compared without regard to case), from the
// one keyword table; 0 for any other word. The tokenizing stage asks once per word.
unsigned keywordRoles(QStringView word);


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

// True when IDENTIFIED BY stands anywhere in the nodes, inside parentheses too: a password
// follows, which no message may quote.
bool holdsPasswordClause(NodeSpan nodes);

// The Oracle text of the nodes, re-assembled from their tokens (comments are gone).
QString oracleText(NodeSpan nodes);

// A group node around a copy of the nodes.
SqlNode makeGroup(NodeSpan nodes);
SqlNode makeToken(SqlToken::Kind kind, const QString &text);
// A quoted identifier that names exactly the stored name.
SqlNode makeNameToken(const QString &storedName);


// Joins pieces of SQL with single blanks, leaving out the blank where it would only look
// odd: after "(" and ".", before ")", "," and ".". Operators are always separated, so
// "-" "-" never becomes a comment.
class SqlWriter {
public:
    SqlWriter &operator<<(const QString &piece);
    bool isEmpty() const { return m_text.isEmpty(); }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};


// The name Oracle stores for an identifier: unquoted ones in upper case, quoted ones as written.
QString oracleName(const SqlToken &nameToken);

// A name written for SQLite: plain when it is an upper-case ASCII word that SQLite does not
// reserve, otherwise in double quotes (so "$", "#", accents and keywords survive).
QString sqliteName(const QString &storedName);

// Shorthand for sqliteName(oracleName(token)).
QString sqliteName(const SqlToken &nameToken);

// The SQLite table (or index, or trigger) that holds an Oracle object named by its parts:
// schema.table is the one identifier "SCHEMA.TABLE".
QString sqliteObjectName(const QStringList &storedParts);

// A single-quoted SQL string literal.
QString sqlStringLiteral(const QString &text);

} // namespace nexor::db::sqlite
