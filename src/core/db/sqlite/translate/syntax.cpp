/*
 * Turns Oracle SQL text into a tree of nodes in which each parenthesised run becomes one group
 * node, tagging unquoted words with the keyword roles merged from one table. Helpers then work on
 * that tree: they split at punctuation, find words, detect IDENTIFIED BY at any depth, and rebuild
 * text through SqlWriter's spacing. Other helpers make synthetic nodes and render stored names and
 * strings for SQLite, quoting only where needed.
 */
#include "core/db/sqlite/translate/syntax.h"

#include "core/db/sqlite/engine_errors.h"

#include <QHash>
#include <QString>
#include <sqlite3.h>

namespace nexor::db::sqlite {

namespace {

// One role entry. A word listed in several entries gets the bitwise OR of all their roles.
struct Keyword {
    const char *word;
    unsigned roles;
};

// Many words appear in several groups: for example, JOIN is a ClauseWord, NonAliasLead, JoinWord
// and ReservedWord, and the lookup merges all four.
constexpr Keyword kKeywords[] = {
    {"AND", ExpressionWord}, {"OR", ExpressionWord}, {"NOT", ExpressionWord}, {"IS", ExpressionWord},
    {"NULL", ExpressionWord | PseudoColumn}, {"LIKE", ExpressionWord}, {"ESCAPE", ExpressionWord},
    {"BETWEEN", ExpressionWord}, {"IN", ExpressionWord}, {"EXISTS", ExpressionWord},
    {"CASE", ExpressionWord | PlSqlOnly}, {"WHEN", ExpressionWord}, {"THEN", ExpressionWord}, {"ELSE", ExpressionWord},
    {"END", ExpressionWord}, {"DISTINCT", ExpressionWord}, {"ALL", ExpressionWord}, {"ASC", ExpressionWord},
    {"DESC", ExpressionWord}, {"AS", ExpressionWord},

    {"SYSDATE", ClockWord | PseudoColumn}, {"SYSTIMESTAMP", ClockWord | PseudoColumn},
    {"CURRENT_DATE", ClockWord | PseudoColumn}, {"CURRENT_TIMESTAMP", ClockWord | PseudoColumn},
    {"LOCALTIMESTAMP", ClockWord | PseudoColumn}, {"USER", PseudoColumn}, {"ROWNUM", PseudoColumn},

    {"PRIOR", RefusedWord}, {"LEVEL", RefusedWord | PseudoColumn}, {"CONNECT_BY_ROOT", RefusedWord},
    {"ANY", RefusedWord}, {"SOME", RefusedWord}, {"INTERVAL", RefusedWord},

    {"WHERE", ClauseWord | NonAliasLead}, {"GROUP", ClauseWord}, {"ORDER", ClauseWord}, {"HAVING", ClauseWord | NonAliasLead},
    {"CONNECT", ClauseWord}, {"START", ClauseWord}, {"UNION", ClauseWord}, {"INTERSECT", ClauseWord},
    {"MINUS", ClauseWord}, {"EXCEPT", ClauseWord}, {"JOIN", ClauseWord | NonAliasLead}, {"INNER", ClauseWord},
    {"LEFT", ClauseWord}, {"RIGHT", ClauseWord}, {"FULL", ClauseWord}, {"CROSS", ClauseWord},
    {"NATURAL", ClauseWord}, {"ON", ClauseWord | NonAliasLead}, {"USING", ClauseWord | NonAliasLead},
    {"SET", ClauseWord | NonAliasLead}, {"VALUES", ClauseWord | NonAliasLead}, {"FOR", ClauseWord | PlSqlOnly},
    {"SELECT", ClauseWord | NonAliasLead}, {"WITH", ClauseWord}, {"RETURNING", ClauseWord},
    {"PARTITION", ClauseWord}, {"SAMPLE", ClauseWord}, {"PIVOT", ClauseWord}, {"UNPIVOT", ClauseWord},
    {"MODEL", ClauseWord}, {"LOG", ClauseWord}, {"OUTER", ClauseWord},

    {"FROM", NonAliasLead}, {"BY", NonAliasLead}, {"INTO", NonAliasLead}, {"UPDATE", NonAliasLead},
    {"DELETE", NonAliasLead}, {"TABLE", NonAliasLead}, {"RETURN", NonAliasLead | PlSqlOnly},

    {"COUNT", Aggregate}, {"SUM", Aggregate}, {"AVG", Aggregate}, {"MIN", Aggregate}, {"MAX", Aggregate},
    {"STDDEV", Aggregate}, {"VARIANCE", Aggregate}, {"MEDIAN", Aggregate}, {"LISTAGG", Aggregate},

    {"BEGIN", PlSqlOnly}, {"DECLARE", PlSqlOnly}, {"IF", PlSqlOnly}, {"LOOP", PlSqlOnly}, {"WHILE", PlSqlOnly},
    {"EXIT", PlSqlOnly}, {"GOTO", PlSqlOnly}, {"COMMIT", PlSqlOnly}, {"ROLLBACK", PlSqlOnly},
    {"SAVEPOINT", PlSqlOnly}, {"EXECUTE", PlSqlOnly}, {"OPEN", PlSqlOnly}, {"FETCH", PlSqlOnly},
    {"CLOSE", PlSqlOnly}, {"RAISE", PlSqlOnly}, {"EXCEPTION", PlSqlOnly}, {"PRAGMA", PlSqlOnly},

    {"TABLESPACE", PhysicalOption}, {"STORAGE", PhysicalOption}, {"PCTFREE", PhysicalOption},
    {"PCTUSED", PhysicalOption}, {"INITRANS", PhysicalOption}, {"MAXTRANS", PhysicalOption},
    {"LOGGING", PhysicalOption}, {"NOLOGGING", PhysicalOption}, {"COMPRESS", PhysicalOption},
    {"NOCOMPRESS", PhysicalOption}, {"CACHE", PhysicalOption}, {"NOCACHE", PhysicalOption},
    {"PARALLEL", PhysicalOption}, {"NOPARALLEL", PhysicalOption}, {"MONITORING", PhysicalOption},
    {"NOMONITORING", PhysicalOption}, {"SEGMENT", PhysicalOption}, {"LOB", PhysicalOption},
    {"COMPUTE", PhysicalOption}, {"ONLINE", PhysicalOption}, {"ROWDEPENDENCIES", PhysicalOption},
    {"NOROWDEPENDENCIES", PhysicalOption},

    {"JOIN", JoinWord}, {"INNER", JoinWord}, {"LEFT", JoinWord}, {"RIGHT", JoinWord}, {"FULL", JoinWord},
    {"CROSS", JoinWord}, {"NATURAL", JoinWord},

    {"WHERE", FromListEnd}, {"GROUP", FromListEnd}, {"ORDER", FromListEnd}, {"HAVING", FromListEnd},
    {"CONNECT", FromListEnd}, {"START", FromListEnd}, {"UNION", FromListEnd}, {"INTERSECT", FromListEnd},
    {"MINUS", FromListEnd}, {"EXCEPT", FromListEnd}, {"FOR", FromListEnd}, {"RETURNING", FromListEnd}, {"LOG", FromListEnd},

    {"SELECT", ReservedWord}, {"FROM", ReservedWord}, {"WHERE", ReservedWord}, {"GROUP", ReservedWord},
    {"BY", ReservedWord}, {"ORDER", ReservedWord}, {"HAVING", ReservedWord}, {"UNION", ReservedWord},
    {"INTERSECT", ReservedWord}, {"MINUS", ReservedWord}, {"ON", ReservedWord}, {"WITH", ReservedWord},
    {"CONNECT", ReservedWord}, {"START", ReservedWord}, {"PRIOR", ReservedWord}, {"ROW", ReservedWord},
    {"ROWS", ReservedWord}, {"CURRENT", ReservedWord}, {"JOIN", ReservedWord}, {"INNER", ReservedWord},
    {"LEFT", ReservedWord}, {"RIGHT", ReservedWord}, {"FULL", ReservedWord}, {"CROSS", ReservedWord},
    {"NATURAL", ReservedWord}, {"OUTER", ReservedWord}, {"USING", ReservedWord}, {"ROWNUM", ReservedWord},
    {"LEVEL", ReservedWord}, {"USER", ReservedWord}, {"SYSDATE", ReservedWord}, {"SYSTIMESTAMP", ReservedWord},
    {"CURRENT_DATE", ReservedWord}, {"CURRENT_TIMESTAMP", ReservedWord}, {"LOCALTIMESTAMP", ReservedWord},

    {"CONSTRAINT", ColumnConstraint}, {"NOT", ColumnConstraint}, {"NULL", ColumnConstraint},
    {"DEFAULT", ColumnConstraint}, {"PRIMARY", ColumnConstraint}, {"UNIQUE", ColumnConstraint},
    {"CHECK", ColumnConstraint}, {"REFERENCES", ColumnConstraint}, {"ENABLE", ColumnConstraint},
    {"DISABLE", ColumnConstraint}, {"USING", ColumnConstraint}, {"GENERATED", ColumnConstraint},
    {"COLLATE", ColumnConstraint}, {"VISIBLE", ColumnConstraint}, {"INVISIBLE", ColumnConstraint},
};

} // namespace

unsigned keywordRoles(QStringView word) {
    // Built once, on first call, from kKeywords; words are stored in upper case, so lookup
    // upper-cases its input.
    static const QHash<QString, unsigned> table = [] {
        QHash<QString, unsigned> map;
        for (const Keyword &k : kKeywords) map[QString::fromLatin1(k.word)] |= k.roles;
        return map;
    }();
    // The longest listed word, such as NOROWDEPENDENCIES or CURRENT_TIMESTAMP, has 17 characters,
    // so this cutoff loses no keyword and spares the upper-case copy of long identifiers.
    if (word.size() > 20) return 0;
    return table.value(word.toString().toUpper(), 0);
}


namespace {

// True when the quoted run that opens at text[from] also closes (a doubled quote stays inside).
bool isClosed(const QString &text, qsizetype from, QChar quote) {
    // Scanning starts after the opening quote at text[from], and a doubled quote is stepped over.
    // The first single quote ends the run, which counts as closed only if it is the token's last
    // character: 'it''s' skips the pair at 3 and 4 and closes at its final index.
    for (qsizetype i = from + 1; i < text.size(); ++i) {
        if (text[i] != quote) continue;
        if (i + 1 < text.size() && text[i + 1] == quote) ++i;
        else return i == text.size() - 1;
    }
    return false;
}

// Text that never ends would silently swallow the rest of the statement. The messages
// quote nothing: the text could be a password.
void checkTerminated(const SqlToken &token) {
    // Each token is checked here, before trivia is dropped, so an unterminated comment fails too.
    switch (token.kind) {
    case SqlToken::String:
        if (!isClosed(token.text, 0, u'\'')) fail(Fault::QuotedStringNotTerminated);
        break;
    case SqlToken::QuotedIdentifier:
        if (!isClosed(token.text, 0, u'"')) fail(Fault::QuotedIdentifierNotTerminated);
        break;
    case SqlToken::Parameter:
        // A parameter such as :"x" has its quoted name starting at index 1.
        if (token.text.size() > 1 && token.text[1] == u'"' && !isClosed(token.text, 1, u'"'))
            fail(Fault::QuotedIdentifierNotTerminated);
        break;
    case SqlToken::BlockComment:
        if (token.text.size() < 4 || !token.text.endsWith(QStringLiteral("*/")))
            fail(Fault::CommentNotTerminated);
        break;
    default:
        break;
    }
}

} // namespace

bool SqlNode::isSubquery() const {
    // Only a group whose first child is SELECT or WITH counts; an empty group, or one starting
    // with anything else, is not a subquery.
    return group && !children.empty() && (children.front().isWord(u"SELECT") || children.front().isWord(u"WITH"));
}

// Builds a stack of child lists with open[0] as the top level. "(" pushes its token and a fresh
// list, and ")" pops both into a group node appended to the enclosing list: "a (b, (c))" gives [a,
// group[b, ",", group[c]]].
SqlNodes parseSqlNodes(QStringView sql) {
    std::vector<SqlToken> tokens = tokenizeSql(sql);
    std::vector<SqlNodes> open(1);
    open.front().reserve(tokens.size());  // most statements keep most tokens at the top level
    std::vector<SqlToken> openers;
    for (SqlToken &token : tokens) {
        checkTerminated(token);
        if (token.isTrivia()) continue;
        if (token.isPunct(u'(')) {
            // The depth is checked before pushing, so at most kMaxNesting groups are ever open at
            // once.
            if (qsizetype(openers.size()) >= kMaxNesting) throwTooDeep();
            openers.push_back(std::move(token));
            open.emplace_back();
        } else if (token.isPunct(u')')) {
            // A ")" with nothing open would otherwise pop the top-level list itself.
            if (openers.empty()) fail(Fault::UnbalancedParenthesis);
            SqlNode group{std::move(openers.back()), std::move(open.back()), true};
            openers.pop_back();
            open.pop_back();
            open.back().push_back(std::move(group));
        } else {
            // Only unquoted identifiers get roles, so a quoted "SELECT" is a plain name.
            const unsigned roles = token.kind == SqlToken::Identifier ? keywordRoles(token.text) : 0;
            open.back().push_back(SqlNode{std::move(token), {}, false, roles});
        }
    }
    if (!openers.empty()) fail(Fault::MissingRightParenthesis);
    return std::move(open.front());
}

// Groups are single nodes, so only top-level punctuation splits. A trailing separator yields an
// empty last part, and empty input yields one empty part: "a , b ," gives [a], [b], [].
std::vector<NodeSpan> splitAt(NodeSpan nodes, QChar punct) {
    std::vector<NodeSpan> parts;
    size_t start = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].isPunct(punct)) {
            parts.push_back(nodes.subspan(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(nodes.subspan(start));
    return parts;
}

// Looks only at the top level, from index from on, and returns -1 when the word is absent or from
// is past the end.
qsizetype indexOfWord(NodeSpan nodes, QStringView word, qsizetype from) {
    for (qsizetype i = from; i < qsizetype(nodes.size()); ++i)
        if (nodes[i].isWord(word)) return i;
    return -1;
}

bool isWordPair(NodeSpan nodes, qsizetype i, QStringView first, QStringView second) {
    return i + 1 < qsizetype(nodes.size()) && nodes[i].isWord(first) && nodes[i + 1].isWord(second);
}

bool holdsPasswordClause(NodeSpan nodes) {
    // Recurses into groups, so IDENTIFIED BY is found inside parentheses at any depth; a group
    // node itself is never tested as half of the pair.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].group ? holdsPasswordClause(nodes[i].children) : isWordPair(nodes, qsizetype(i), u"IDENTIFIED", u"BY")) return true;
    return false;
}

QString oracleText(NodeSpan nodes) {
    SqlWriter out;
    for (const SqlNode &node : nodes) {
        if (node.group)
            out << QStringLiteral("(") + oracleText(node.children) + QStringLiteral(")");
        else
            out << node.token.text;
    }
    return out.text();
}

SqlNode makeGroup(NodeSpan nodes) {
    // Copies the nodes into a synthetic group whose opener is a "(" punctuation token with -1 in
    // its third field.
    return SqlNode{SqlToken{SqlToken::Punctuation, QStringLiteral("("), -1}, SqlNodes(nodes.begin(), nodes.end()), true};
}

SqlNode makeToken(SqlToken::Kind kind, const QString &text) {
    // Roles are computed as the parser computes them, so a made token behaves like a parsed one.
    return SqlNode{SqlToken{kind, text, -1}, {}, false, kind == SqlToken::Identifier ? keywordRoles(text) : 0};
}

SqlNode makeNameToken(const QString &storedName) {
    QString quoted = storedName;
    // Embedded quotes are doubled, so the stored name a"b becomes the token "a""b".
    return makeToken(SqlToken::QuotedIdentifier, u'"' + quoted.replace(u'"', QStringLiteral("\"\"")) + u'"');
}


namespace {

// Blank rule: "(" then x gives "(x", x then "," gives "x,", and a then b gives "a b".
bool needsBlank(QChar last, QChar first) {
    if (last == u'(' || last == u'.') return false;
    if (first == u')' || first == u',' || first == u'.') return false;
    return true;
}

} // namespace

SqlWriter &SqlWriter::operator<<(const QString &piece) {
    if (piece.isEmpty()) return *this;
    if (!m_text.isEmpty() && needsBlank(m_text.back(), piece.front())) m_text += u' ';
    m_text += piece;
    return *this;
}


namespace {

bool isPlainSqliteWord(const QString &name) {
    // A name is plain only with upper-case ASCII letters, digits and underscores, no leading
    // digit, and when sqlite3_keyword_check reports no SQLite keyword. ORDERS stays bare, while
    // ORDER and Emp are quoted, which keeps lower-case letters exact.
    if (name.isEmpty() || name.front().isDigit()) return false;
    for (QChar c : name) {
        const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (!ok) return false;
    }
    const QByteArray latin = name.toLatin1();
    return sqlite3_keyword_check(latin.constData(), int(latin.size())) == 0;
}

} // namespace

QString oracleName(const SqlToken &nameToken) {
    // A quoted identifier keeps its case through the token's value(); an unquoted one is
    // upper-cased.
    return nameToken.kind == SqlToken::QuotedIdentifier ? nameToken.value() : nameToken.text.toUpper();
}

QString sqliteName(const QString &storedName) {
    // Names that fail the plain test are wrapped in double quotes with inner quotes doubled: ORDER
    // becomes "ORDER".
    if (isPlainSqliteWord(storedName)) return storedName;
    QString quoted = storedName;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString sqliteName(const SqlToken &nameToken) { return sqliteName(oracleName(nameToken)); }

// The parts join into a single identifier. Since "." is not plain, S and T become "S.T", one
// quoted name rather than schema and table.
QString sqliteObjectName(const QStringList &storedParts) { return sqliteName(storedParts.join(u'.')); }

QString sqlStringLiteral(const QString &text) {
    // Single quotes are doubled inside the literal: O'Brien becomes 'O''Brien'.
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

} // namespace nexor::db::sqlite
