#include "core/db/sqlite/translate/syntax.h"

#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/translate/sql_writer.h"

namespace nexor::db::sqlite {

namespace {

// True when the quoted run that opens at text[from] also closes (a doubled quote stays inside).
bool isClosed(const QString &text, qsizetype from, QChar quote) {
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
    switch (token.kind) {
    case SqlToken::String:
        if (!isClosed(token.text, 0, u'\'')) fail(Fault::QuotedStringNotTerminated);
        break;
    case SqlToken::QuotedIdentifier:
        if (!isClosed(token.text, 0, u'"')) fail(Fault::QuotedIdentifierNotTerminated);
        break;
    case SqlToken::Parameter:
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
    return group && !children.empty() && (children.front().isWord(u"SELECT") || children.front().isWord(u"WITH"));
}

SqlNodes parseSqlNodes(QStringView sql) {
    std::vector<SqlToken> tokens = tokenizeSql(sql);
    std::vector<SqlNodes> open(1);
    open.front().reserve(tokens.size());  // most statements keep most tokens at the top level
    std::vector<SqlToken> openers;
    for (SqlToken &token : tokens) {
        checkTerminated(token);
        if (token.isTrivia()) continue;
        if (token.isPunct(u'(')) {
            if (qsizetype(openers.size()) >= kMaxNesting) throwTooDeep();
            openers.push_back(std::move(token));
            open.emplace_back();
        } else if (token.isPunct(u')')) {
            if (openers.empty()) fail(Fault::UnbalancedParenthesis);
            SqlNode group{std::move(openers.back()), std::move(open.back()), true};
            openers.pop_back();
            open.pop_back();
            open.back().push_back(std::move(group));
        } else {
            const unsigned roles = token.kind == SqlToken::Identifier ? keywordRoles(token.text) : 0;
            open.back().push_back(SqlNode{std::move(token), {}, false, roles});
        }
    }
    if (!openers.empty()) fail(Fault::MissingRightParenthesis);
    return std::move(open.front());
}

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

qsizetype indexOfWord(NodeSpan nodes, QStringView word, qsizetype from) {
    for (qsizetype i = from; i < qsizetype(nodes.size()); ++i)
        if (nodes[i].isWord(word)) return i;
    return -1;
}

bool isWordPair(NodeSpan nodes, qsizetype i, QStringView first, QStringView second) {
    return i + 1 < qsizetype(nodes.size()) && nodes[i].isWord(first) && nodes[i + 1].isWord(second);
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
    return SqlNode{SqlToken{SqlToken::Punctuation, QStringLiteral("("), -1}, SqlNodes(nodes.begin(), nodes.end()), true};
}

SqlNode makeToken(SqlToken::Kind kind, const QString &text) {
    return SqlNode{SqlToken{kind, text, -1}, {}, false, kind == SqlToken::Identifier ? keywordRoles(text) : 0};
}

SqlNode makeNameToken(const QString &storedName) {
    QString quoted = storedName;
    return makeToken(SqlToken::QuotedIdentifier, u'"' + quoted.replace(u'"', QStringLiteral("\"\"")) + u'"');
}

} // namespace nexor::db::sqlite
