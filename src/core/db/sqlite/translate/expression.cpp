#include "core/db/sqlite/translate/expression.h"

#include "core/db/sqlite/functions/date_format.h"
#include "core/db/sqlite/sqlite_cursor.h"
#include "core/db/sqlite/translate/data_types.h"
#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/translate/names.h"
#include "core/db/sqlite/translate/query.h"
#include "core/db/sqlite/translate/routines.h"
#include "core/db/sqlite/translate/sql_writer.h"
#include "core/db/sqlite/translate/syntax.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

namespace nexor::db::sqlite {

using ArgumentTranslator = std::function<QString(NodeSpan)>;

// Translates a call of an Oracle built-in function (DECODE, NVL, TO_CHAR, SUBSTR, ...) with
// the nodes inside its parentheses. Gives nothing for functions that SQLite takes as they
// are (COUNT, SUM, COALESCE, ...) and for names it does not know, which SQLite then reports.
std::optional<QString> translateBuiltinCall(const QString &upperName, NodeSpan arguments,
                                            const ArgumentTranslator &translate);

namespace {

bool isComparison(const SqlNode &node) {
    static const QStringList ops{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<"),
                                 QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">=")};
    return !node.group && node.token.kind == SqlToken::Operator && ops.contains(node.token.text);
}

// Concatenation binds tighter than these, so they end the operands of a || chain.
bool isSegmentBoundary(const SqlNode &node) {
    return isComparison(node) || node.isPunct(u',') || (isExpressionKeyword(node) && !node.isWord(u"NULL"));
}

QString keyword(const SqlNode &node) { return node.token.text.toUpper(); }

// Index of the END that closes the CASE at nodes[caseIndex], nested CASEs skipped.
size_t caseEnd(NodeSpan nodes, size_t caseIndex) {
    int depth = 0;
    for (size_t i = caseIndex; i < nodes.size(); ++i) {
        if (nodes[i].isWord(u"CASE")) ++depth;
        else if (nodes[i].isWord(u"END") && --depth == 0) return i;
    }
    throwSyntaxError(QStringLiteral("CASE without END"));
}

// Function names are never keywords where they stand, so only odd characters need quotes.
QString sqliteFunctionName(const QString &upper) {
    for (QChar c : upper)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')) return sqliteName(upper);
    return upper;
}

// Operators of other dialects, named rather than passed on.
void refuseOperator(const SqlToken &token) {
    const QString &op = token.text;
    if (op == u"::") throwUnsupported(QStringLiteral("The operator '::'"));
    if (op == u":=") throwUnsupported(QStringLiteral("Assignment (:=) outside PL/SQL"));
    if (op == u"=>" || op == u"**" || op == u"@" || op == u"^" || op == u"~" || op == u"?")
        throwUnsupported(QStringLiteral("The operator '%1'").arg(op));
}

// What one Oracle function gives, as far as its name tells.
enum class ResultKind { Unknown, Text, Number, Date, FirstArgument, AnyArgument, Decode, Nvl2, Cast };

ResultKind resultKindOf(const QString &upperName) {
    static const QHash<QString, ResultKind> kinds = [] {
        QHash<QString, ResultKind> map;
        for (const char *name : {"TO_CHAR", "SUBSTR", "UPPER", "LOWER", "INITCAP", "LPAD", "RPAD", "LTRIM", "RTRIM", "TRIM",
                                 "REPLACE", "CONCAT", "CHR", "SYS_CONTEXT", "TRANSLATE", "LISTAGG", "RAWTOHEX"})
            map.insert(QString::fromLatin1(name), ResultKind::Text);
        for (const char *name : {"TO_DATE", "ADD_MONTHS", "LAST_DAY", "NEXT_DAY"}) map.insert(QString::fromLatin1(name), ResultKind::Date);
        for (const char *name : {"TO_NUMBER", "LENGTH", "INSTR", "MOD", "ABS", "CEIL", "FLOOR", "SIGN", "POWER", "SQRT",
                                 "EXP", "LN", "LOG", "COUNT", "SUM", "AVG", "ASCII", "EXTRACT", "MONTHS_BETWEEN",
                                 "ROW_NUMBER", "RANK", "DENSE_RANK", "STDDEV", "VARIANCE", "MEDIAN", "BITAND"})
            map.insert(QString::fromLatin1(name), ResultKind::Number);
        for (const char *name : {"NVL", "COALESCE", "GREATEST", "LEAST", "MIN", "MAX", "NULLIF"})
            map.insert(QString::fromLatin1(name), ResultKind::AnyArgument);
        for (const char *name : {"TRUNC", "ROUND"}) map.insert(QString::fromLatin1(name), ResultKind::FirstArgument);
        map.insert(QStringLiteral("DECODE"), ResultKind::Decode);
        map.insert(QStringLiteral("NVL2"), ResultKind::Nvl2);
        map.insert(QStringLiteral("CAST"), ResultKind::Cast);
        return map;
    }();
    return kinds.value(upperName, ResultKind::Unknown);
}

bool isNumber(FieldType type) { return type == FieldType::Integer || type == FieldType::Float; }

FieldType firstKnown(std::span<const FieldType> types) {
    for (FieldType type : types)
        if (type != FieldType::Unknown) return type;
    return FieldType::Unknown;
}

// The type of an Oracle + or - from the types of its operands: dates move by days, two
// dates differ by a number of days, everything else is converted to numbers.
FieldType additiveType(bool plus, FieldType left, FieldType right) {
    const bool leftDate = left == FieldType::DateTime;
    const bool rightDate = right == FieldType::DateTime;
    if (plus && (leftDate || rightDate)) return FieldType::DateTime;
    if (!plus && leftDate && rightDate) return FieldType::Float;
    if (!plus && leftDate) return right == FieldType::Unknown ? FieldType::Unknown : FieldType::DateTime;
    if (left == FieldType::Unknown || right == FieldType::Unknown) return FieldType::Unknown;
    return FieldType::Float;
}

class ExpressionTranslator {
public:
    ExpressionTranslator(OracleScope &scope, RownumUse rownum) : m_scope(scope), m_rownum(rownum) {}

    // A condition or an expression. Comparisons, NOT/AND/OR, IS, LIKE, BETWEEN and IN
    // stay where they are, SQLite ranks them as Oracle does; the runs between them are
    // operands parsed with Oracle's precedence.
    TypedSql expression(NodeSpan nodes) {
        SqlWriter out;
        size_t start = 0;
        size_t pieces = 0;  // operands and operators written so far
        for (size_t i = 0; i < nodes.size(); ++i) {
            // A whole CASE ... END is one value, which may stand beside || or + like any other.
            if (nodes[i].isWord(u"CASE")) {
                i = caseEnd(nodes, i);
                continue;
            }
            if (!isSegmentBoundary(nodes[i])) continue;
            if (i > start) {
                out << operandAt(nodes, start, i).sql;
                ++pieces;
            }
            out << (isComparison(nodes[i]) ? comparison(nodes[i]) : nodes[i].isPunct(u',') ? QStringLiteral(",") : keyword(nodes[i]));
            ++pieces;
            start = i + 1;
        }
        if (start < nodes.size()) {
            TypedSql last = operandAt(nodes, start, nodes.size());
            if (pieces == 0) return last;  // a lone operand keeps its type
            out << last.sql;
        }
        return {out.text(), FieldType::Unknown};
    }

    QString list(NodeSpan nodes) {
        QStringList items;
        for (NodeSpan item : splitAt(nodes, u',')) {
            if (item.empty()) throwSyntaxError(QStringLiteral("missing expression in a list"));
            items << expression(item).sql;
        }
        return items.join(QStringLiteral(", "));
    }

private:
    static QString comparison(const SqlNode &node) {
        return node.token.text == u"!=" ? QStringLiteral("<>") : node.token.text;
    }

    // The run nodes[start, end) between two boundaries. A subquery right after IN, EXISTS
    // or ALL stands for its rows; anywhere else a subquery is a single value.
    TypedSql operandAt(NodeSpan nodes, size_t start, size_t end) {
        const NodeSpan run = nodes.subspan(start, end - start);
        const bool afterRowsKeyword = start > 0 && (nodes[start - 1].isWord(u"IN") || nodes[start - 1].isWord(u"EXISTS") ||
                                                    nodes[start - 1].isWord(u"ALL"));
        if (afterRowsKeyword && run.size() == 1 && run.front().isSubquery())
            return {u'(' + translateQuery(run.front().children, m_scope) + u')', FieldType::Unknown};
        size_t pos = 0;
        TypedSql result = additive(run, pos);
        if (pos < run.size()) unexpected(run[pos]);
        return result;
    }

    [[noreturn]] static void unexpected(const SqlNode &node) {
        if (!node.group && node.token.kind == SqlToken::Operator) refuseOperator(node.token);
        if (node.isPunct(u';')) throwSyntaxError(QStringLiteral("';' inside a statement"));
        throwSyntaxError(QStringLiteral("unexpected '%1'").arg(node.group ? QStringLiteral("(") : node.token.text));
    }

    // One step of a left-to-right chain: the accumulated value becomes the first argument of
    // open...close. Written as prefixes and suffixes, so a long chain costs its length. SQLite's
    // own + - * group left to right as Oracle's do, so known numbers need no parentheses, which
    // would nest SQLite's parser as deep as the chain is long.
    struct ChainStep {
        QString open;   // "ORA_ADD(", or empty for SQLite's own operator
        QString close;  // ", right)" or " * right"
    };

    static QString chainText(const QString &first, const std::vector<ChainStep> &steps) {
        qsizetype size = first.size();
        for (const ChainStep &step : steps) size += step.open.size() + step.close.size();
        QString text;
        text.reserve(size);
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) text += it->open;
        text += first;
        for (const ChainStep &step : steps) text += step.close;
        return text;
    }

    // Binary +, - and || share one precedence and group left to right. || takes NULL as ''
    // and gives NULL for an empty result (ORA_CONCAT); + and - move dates by days unless
    // both sides are known numbers (ORA_ADD, ORA_SUB).
    TypedSql additive(NodeSpan nodes, size_t &pos) {
        // SQLite takes at most 127 arguments a call: a longer run of || nests its calls.
        constexpr int kConcatArguments = 100;
        TypedSql first = multiplicative(nodes, pos);
        std::vector<ChainStep> steps;
        FieldType type = first.type;
        int concatArguments = 0;
        while (pos < nodes.size() && (nodes[pos].isOperator(u"||") || nodes[pos].isOperator(u"+") || nodes[pos].isOperator(u"-"))) {
            const QString op = nodes[pos].token.text;
            if (++pos >= nodes.size()) throwSyntaxError(QStringLiteral("missing operand of %1").arg(op));
            const TypedSql right = multiplicative(nodes, pos);
            if (op == u"||") {
                // A run of || is one call: ORA_CONCAT takes any number of arguments.
                if (type == FieldType::Text && !steps.empty() && steps.back().open == u"ORA_CONCAT(" &&
                    concatArguments < kConcatArguments) {
                    steps.back().close.chop(1);
                    steps.back().close += QStringLiteral(", ") + right.sql + u')';
                    ++concatArguments;
                } else {
                    steps.push_back({QStringLiteral("ORA_CONCAT("), QStringLiteral(", ") + right.sql + u')'});
                    concatArguments = 2;
                }
                type = FieldType::Text;
                continue;
            }
            const bool plus = op == u"+";
            if (isNumber(type) && isNumber(right.type))
                steps.push_back({QString(), u' ' + op + u' ' + right.sql});
            else
                steps.push_back({plus ? QStringLiteral("ORA_ADD(") : QStringLiteral("ORA_SUB("), QStringLiteral(", ") + right.sql + u')'});
            type = additiveType(plus, type, right.type);
        }
        if (steps.empty()) return first;
        return {chainText(first.sql, steps), type};
    }

    // * and / bind tighter than + and -. NUMBER division is exact and refuses a zero
    // divisor (ORA_DIV); a product of known numbers is SQLite's own.
    TypedSql multiplicative(NodeSpan nodes, size_t &pos) {
        TypedSql first = unary(nodes, pos);
        std::vector<ChainStep> steps;
        FieldType type = first.type;
        while (pos < nodes.size() && (nodes[pos].isOperator(u"*") || nodes[pos].isOperator(u"/"))) {
            const bool divide = nodes[pos].isOperator(u"/");
            if (++pos >= nodes.size()) throwSyntaxError(QStringLiteral("missing operand of %1").arg(divide ? u'/' : u'*'));
            const TypedSql right = unary(nodes, pos);
            if (divide) steps.push_back({QStringLiteral("ORA_DIV("), QStringLiteral(", ") + right.sql + u')'});
            else if (isNumber(type) && isNumber(right.type)) steps.push_back({QString(), QStringLiteral(" * ") + right.sql});
            else steps.push_back({QStringLiteral("ORA_MUL("), QStringLiteral(", ") + right.sql + u')'});
            type = FieldType::Float;
        }
        if (steps.empty()) return first;
        return {chainText(first.sql, steps), type};
    }

    // Signs bind tightest. A minus before anything but a known number goes through ORA_SUB,
    // which refuses text that is no number and a date.
    TypedSql unary(NodeSpan nodes, size_t &pos) {
        bool negative = false;
        while (pos < nodes.size() && (nodes[pos].isOperator(u"-") || nodes[pos].isOperator(u"+"))) {
            if (nodes[pos].isOperator(u"-")) negative = !negative;
            ++pos;
        }
        if (pos >= nodes.size()) throwSyntaxError(QStringLiteral("missing operand of a sign"));
        TypedSql value = primary(nodes, pos);
        if (!negative) return value;
        if (isNumber(value.type)) return {QStringLiteral("(- ") + value.sql + u')', value.type};
        return {QStringLiteral("ORA_SUB(0, ") + value.sql + u')', FieldType::Float};
    }

    TypedSql primary(NodeSpan nodes, size_t &pos) {
        const SqlNode &node = nodes[pos];
        if (node.group) {
            ++pos;
            return group(node);
        }
        if (node.isWord(u"CASE")) return caseExpression(nodes, pos);
        const SqlToken &token = node.token;
        switch (token.kind) {
        case SqlToken::String:
            ++pos;
            return {token.value().isEmpty() ? QStringLiteral("NULL") : token.text, FieldType::Text};
        case SqlToken::Number:
            ++pos;
            return {token.text, FieldType::Float};
        case SqlToken::Parameter:
            return {parameter(nodes, pos), FieldType::Unknown};
        case SqlToken::Identifier:
        case SqlToken::QuotedIdentifier:
            return name(nodes, pos);
        case SqlToken::Operator:
            if (token.text == u"*") {  // COUNT(*), SELECT *
                ++pos;
                return {QStringLiteral("*"), FieldType::Unknown};
            }
            refuseOperator(token);
            break;
        default:
            break;
        }
        unexpected(node);
    }

    // CASE [subject] WHEN ... THEN ... [ELSE ...] END; its type is that of its results.
    TypedSql caseExpression(NodeSpan nodes, size_t &pos) {
        NestingLevel level(m_scope);
        const size_t caseIndex = pos;
        const size_t end = caseEnd(nodes, caseIndex);
        const NodeSpan inside = nodes.subspan(caseIndex + 1, end - caseIndex - 1);
        pos = end + 1;
        if (inside.empty()) throwSyntaxError(QStringLiteral("CASE without WHEN"));
        SqlWriter out;
        out << QStringLiteral("CASE");
        std::vector<FieldType> results;
        size_t start = 0;
        QStringView before;  // the keyword that opened the current part
        auto part = [&](size_t from, size_t to) {
            if (from >= to) {
                if (before.isEmpty()) return;
                throwSyntaxError(QStringLiteral("missing expression after %1").arg(before.toString()));
            }
            const TypedSql value = expression(inside.subspan(from, to - from));
            if (before == u"THEN" || before == u"ELSE") results.push_back(value.type);
            out << value.sql;
        };
        for (size_t i = 0; i < inside.size(); ++i) {
            if (inside[i].isWord(u"CASE")) {
                i = caseEnd(inside, i);
                continue;
            }
            for (QStringView word : {u"WHEN", u"THEN", u"ELSE"}) {
                if (!inside[i].isWord(word)) continue;
                part(start, i);
                out << word.toString();
                before = word;
                start = i + 1;
            }
        }
        if (before.isEmpty()) throwSyntaxError(QStringLiteral("CASE without WHEN"));
        part(start, inside.size());
        out << QStringLiteral("END");
        return {out.text(), firstKnown(results)};
    }

    QString parameter(NodeSpan nodes, size_t &i) {
        const SqlToken &token = nodes[i].token;
        const QString upper = token.value().toUpper();
        if (m_scope.triggerBody) {
            if ((upper == u"NEW" || upper == u"OLD") && i + 2 < nodes.size() && nodes[i + 1].isPunct(u'.') && nodes[i + 2].isName()) {
                const QString text = upper + u'.' + sqliteName(nodes[i + 2].token);
                i += 3;
                return text;
            }
            throwUnsupported(QStringLiteral("A bind variable (%1) inside a trigger").arg(token.text));
        }
        ++i;
        return m_scope.parameters.marker(token.value());
    }

    TypedSql group(const SqlNode &node) {
        if (node.isOuterJoinMarker())
            throwUnsupported(QStringLiteral("The outer-join marker (+) outside an AND-ed WHERE condition of a comma-joined FROM list"));
        if (node.isSubquery()) return {u'(' + translateQuery(node.children, m_scope, QueryUse::SingleValue) + u')', FieldType::Unknown};
        if (node.children.empty()) return {QStringLiteral("()"), FieldType::Unknown};
        NestingLevel level(m_scope);
        const std::vector<NodeSpan> items = splitAt(node.children, u',');
        if (items.size() == 1) {
            if (items.front().empty()) throwSyntaxError(QStringLiteral("missing expression in a list"));
            const TypedSql inner = expression(items.front());
            return {u'(' + inner.sql + u')', inner.type};
        }
        return {u'(' + list(node.children) + u')', FieldType::Unknown};
    }

    // A name, a dotted name or a call; moves i past what it consumed.
    TypedSql name(NodeSpan nodes, size_t &i) {
        std::vector<const SqlNode *> parts{&nodes[i]};
        size_t next = i + 1;
        while (next + 1 < nodes.size() && nodes[next].isPunct(u'.') &&
               (nodes[next + 1].isName() || nodes[next + 1].isOperator(u"*"))) {
            parts.push_back(&nodes[next + 1]);
            next += 2;
        }
        const SqlNode *arguments = next < nodes.size() && nodes[next].group ? &nodes[next] : nullptr;
        if (parts.size() == 1 && parts.front()->isIdentifier()) {
            refuseWord(*parts.front());
            if (arguments) return call(nodes, i, next);
            return word(nodes, i);
        }
        return dottedName(parts, arguments, i, next);
    }

    static void refuseWord(const SqlNode &node) {
        if (!node.is(RefusedWord)) return;
        const QString upper = node.token.text.toUpper();
        if (upper == u"ANY" || upper == u"SOME") throwUnsupported(QStringLiteral("A comparison with %1").arg(upper));
        if (upper == u"INTERVAL") throwUnsupported(QStringLiteral("INTERVAL arithmetic"));
        throwUnsupported(QStringLiteral("A hierarchical query (%1)").arg(upper));
    }

    TypedSql word(NodeSpan nodes, size_t &i) {
        const SqlNode &node = nodes[i];
        const QString upper = node.token.text.toUpper();
        ++i;
        if (node.is(ExpressionWord)) return {upper, FieldType::Unknown};
        if (node.is(ClockWord)) return {QStringLiteral("ORA_SYSDATE()"), FieldType::DateTime};
        if (upper == u"USER") return {QStringLiteral("ORA_SYS_CONTEXT('USERENV', 'SESSION_USER')"), FieldType::Text};
        if (upper == u"ROWNUM") {
            if (m_rownum != RownumUse::RowNumber)
                throwUnsupported(QStringLiteral("ROWNUM here (only in a select list or as WHERE ROWNUM <= n)"));
            return {QStringLiteral("(ROW_NUMBER() OVER ())"), FieldType::Float};
        }
        if ((upper == u"DATE" || upper == u"TIMESTAMP") && i < nodes.size() && nodes[i].token.kind == SqlToken::String &&
            !nodes[i].group) {
            const QString text = sqlStringLiteral(dateLiteral(nodes[i].token.value()));
            ++i;
            return {text, FieldType::DateTime};
        }
        return {sqliteName(node.token), columnTypeInScope({oracleName(node.token)}, m_scope.tables, m_scope.catalog)};
    }

    static QString dateLiteral(const QString &text) {
        const auto value = parseIsoDateTime(text);
        if (!value) fail(Fault::LiteralDoesNotMatchFormat, text);
        return isoDateTimeText(*value);
    }

    // name(arguments) [OVER (...)]; i is at the name, groupIndex at the arguments.
    TypedSql call(NodeSpan nodes, size_t &i, size_t groupIndex) {
        const QString upper = nodes[i].token.text.toUpper();
        const NodeSpan arguments = nodes[groupIndex].children;
        std::vector<FieldType> argumentTypes;
        const auto translateArgument = [this, &argumentTypes](NodeSpan argument) {
            TypedSql value = expression(argument);
            argumentTypes.push_back(value.type);
            return value.sql;
        };
        const auto translated = translateBuiltinCall(upper, arguments, translateArgument);
        QString text;
        if (translated) {
            text = *translated;
        } else {
            QStringList texts;
            if (!arguments.empty())
                for (NodeSpan argument : splitAt(arguments, u',')) {
                    if (argument.empty()) throwSyntaxError(QStringLiteral("missing expression in a list"));
                    texts << translateArgument(argument);
                }
            text = sqliteFunctionName(upper) + u'(' + texts.join(QStringLiteral(", ")) + u')';
        }
        size_t next = groupIndex + 1;
        if (next + 1 < nodes.size() && nodes[next].isWord(u"OVER") && nodes[next + 1].group) {
            text += QStringLiteral(" OVER (") + window(nodes[next + 1].children) + u')';
            next += 2;
        } else if (next < nodes.size() && nodes[next].isWord(u"KEEP")) {
            throwUnsupported(QStringLiteral("KEEP (DENSE_RANK ...)"));
        }
        i = next;
        return {text, callType(upper, arguments, argumentTypes)};
    }

    static FieldType callType(const QString &upper, NodeSpan arguments, const std::vector<FieldType> &types) {
        switch (resultKindOf(upper)) {
        case ResultKind::Text: return FieldType::Text;
        case ResultKind::Number: return FieldType::Float;
        case ResultKind::Date: return FieldType::DateTime;
        case ResultKind::AnyArgument: return firstKnown(types);
        case ResultKind::FirstArgument:
            return !types.empty() && types.front() == FieldType::DateTime ? FieldType::DateTime
                   : !types.empty() && types.front() == FieldType::Unknown ? FieldType::Unknown
                                                                           : FieldType::Float;
        case ResultKind::Decode: {
            // DECODE(subject, search, result, ..., default): the results and the default.
            std::vector<FieldType> results;
            for (size_t k = 2; k < types.size(); k += 2) results.push_back(types[k]);
            if (types.size() % 2 == 0 && types.size() >= 4) results.push_back(types.back());
            return firstKnown(results);
        }
        case ResultKind::Nvl2: return types.size() == 3 ? firstKnown(std::span(types).subspan(1)) : FieldType::Unknown;
        case ResultKind::Cast: {
            const qsizetype as = indexOfWord(arguments, u"AS");
            if (as < 0 || as + 1 >= qsizetype(arguments.size())) return FieldType::Unknown;
            const FieldType type = fieldTypeFromDeclaration(arguments[size_t(as) + 1].token.text.toUpper().toUtf8().constData());
            return type == FieldType::Integer ? FieldType::Float : type;
        }
        case ResultKind::Unknown: break;
        }
        return FieldType::Unknown;
    }

    // The inside of OVER (...): PARTITION BY, ORDER BY and a frame, each optional.
    QString window(NodeSpan nodes) {
        const qsizetype size = qsizetype(nodes.size());
        qsizetype partition = -1, order = -1, frame = -1;
        for (qsizetype i = 0; i < size; ++i) {
            if (isWordPair(nodes, i, u"PARTITION", u"BY")) partition = i;
            else if (isWordPair(nodes, i, u"ORDER", u"BY")) order = i;
            else if (frame < 0 && (nodes[i].isWord(u"ROWS") || nodes[i].isWord(u"RANGE"))) frame = i;
        }
        auto endOf = [&](qsizetype start) {
            qsizetype end = size;
            for (qsizetype other : {partition, order, frame})
                if (other > start && other < end) end = other;
            return end;
        };
        SqlWriter out;
        if (partition >= 0)
            out << QStringLiteral("PARTITION BY") << list(nodes.subspan(partition + 2, endOf(partition) - partition - 2));
        if (order >= 0)
            out << QStringLiteral("ORDER BY") << translateOrderByItems(nodes.subspan(order + 2, endOf(order) - order - 2), m_scope);
        if (frame >= 0) {
            for (const SqlNode &node : nodes.subspan(frame, endOf(frame) - frame)) {
                if (node.group || (node.token.kind != SqlToken::Identifier && node.token.kind != SqlToken::Number))
                    throwUnsupported(QStringLiteral("This window frame"));
                out << node.token.text.toUpper();
            }
        }
        return out.text();
    }

    TypedSql dottedName(const std::vector<const SqlNode *> &parts, const SqlNode *arguments, size_t &i, size_t next) {
        QStringList stored;
        for (const SqlNode *part : parts) stored << (part->isOperator(u"*") ? QStringLiteral("*") : oracleName(part->token));
        const QString fullName = stored.join(u'.');
        const QString last = stored.back();

        if (!arguments && parts.size() >= 2 && parts.back()->isIdentifier() && (last == u"NEXTVAL" || last == u"CURRVAL")) {
            const QString sequence = stored.mid(0, stored.size() - 1).join(u'.');
            if (!m_scope.catalog.isSequence(sequence))
                fail(Fault::NoSuchSequence, sequence);
            i = next;
            return {QStringLiteral("ORA_%1(%2)").arg(last, sqlStringLiteral(sequence)), FieldType::Float};
        }
        if (const OracleRoutine *routine = m_scope.catalog.routine(fullName)) {
            i = arguments ? next + 1 : next;
            return expandFunctionCall(*routine, arguments ? NodeSpan(arguments->children) : NodeSpan(), m_scope);
        }
        if (fullName == u"DBMS_SESSION.SET_CONTEXT")
            throwUnsupported(QStringLiteral("DBMS_SESSION.SET_CONTEXT inside an expression (call it as a statement of a block)"));
        if (arguments) fail(Fault::InvalidIdentifier, fullName);

        // schema.table.column names the column through the table's bare name, which is the
        // alias that every schema-qualified table of a FROM list gets.
        qsizetype first = parts.size() == 3 && m_scope.catalog.isSchema(stored.front()) ? 1 : 0;
        QStringList written;
        for (qsizetype k = first; k < stored.size(); ++k)
            written << (parts[size_t(k)]->isOperator(u"*") ? QStringLiteral("*") : sqliteName(stored[k]));
        i = next;
        const FieldType type = last == u"*" ? FieldType::Unknown : columnTypeInScope(stored.mid(first), m_scope.tables, m_scope.catalog);
        return {written.join(u'.'), type};
    }

    OracleScope &m_scope;
    RownumUse m_rownum;
};

} // namespace

bool isExpressionKeyword(const SqlNode &node) {
    return node.is(ExpressionWord);
}

bool containsRownum(NodeSpan nodes) {
    for (const SqlNode &node : nodes) {
        if (node.group ? (!node.isSubquery() && containsRownum(node.children)) : node.isWord(u"ROWNUM")) return true;
    }
    return false;
}

TypedSql translateTypedExpression(NodeSpan nodes, OracleScope &scope, RownumUse rownum) {
    if (nodes.empty()) throwSyntaxError(QStringLiteral("missing expression"));
    return ExpressionTranslator(scope, rownum).expression(nodes);
}

QString translateExpression(NodeSpan nodes, OracleScope &scope, RownumUse rownum) {
    return translateTypedExpression(nodes, scope, rownum).sql;
}

QString translateExpressionList(NodeSpan nodes, OracleScope &scope, RownumUse rownum) {
    return ExpressionTranslator(scope, rownum).list(nodes);
}

bool endsExpression(const SqlNode &node) {
    if (node.group) return true;
    switch (node.token.kind) {
    case SqlToken::Identifier:
        return !isExpressionKeyword(node) || node.isWord(u"END") || node.isWord(u"NULL");
    case SqlToken::QuotedIdentifier:
    case SqlToken::String:
    case SqlToken::Number:
    case SqlToken::Parameter:
        return true;
    default:
        return false;
    }
}

namespace {

// Built-ins that become one SQLite function with the same arguments.
struct RenamedFunction {
    QStringView oracle;
    QStringView sqlite;
    int minArguments;
    int maxArguments;
};

constexpr RenamedFunction kRenamed[] = {
    {u"SUBSTR", u"ORA_SUBSTR", 2, 3},       {u"INSTR", u"ORA_INSTR", 2, 4},
    {u"LTRIM", u"ORA_LTRIM", 1, 2},         {u"RTRIM", u"ORA_RTRIM", 1, 2},
    {u"REPLACE", u"ORA_REPLACE", 2, 3},     {u"UPPER", u"ORA_UPPER", 1, 1},
    {u"LOWER", u"ORA_LOWER", 1, 1},         {u"INITCAP", u"ORA_INITCAP", 1, 1},
    {u"LPAD", u"ORA_LPAD", 2, 3},           {u"RPAD", u"ORA_RPAD", 2, 3},
    {u"LENGTH", u"ORA_LENGTH", 1, 1},       {u"CONCAT", u"ORA_CONCAT", 2, 2},
    {u"TO_CHAR", u"ORA_TO_CHAR", 1, 2},     {u"TO_DATE", u"ORA_TO_DATE", 1, 2},
    {u"TO_NUMBER", u"ORA_TO_NUMBER", 1, 2}, {u"TRUNC", u"ORA_TRUNC", 1, 2},
    {u"ROUND", u"ORA_ROUND", 1, 2},         {u"MOD", u"ORA_MOD", 2, 2},
    {u"ADD_MONTHS", u"ORA_ADD_MONTHS", 2, 2}, {u"LAST_DAY", u"ORA_LAST_DAY", 1, 1},
    {u"SYS_CONTEXT", u"ORA_SYS_CONTEXT", 2, 2}, {u"NVL", u"COALESCE", 2, 2},
    {u"CHR", u"CHAR", 1, 1},                {u"ASCII", u"UNICODE", 1, 1},
};

[[noreturn]] void wrongArgumentCount(const QString &name) {
    fail(Fault::WrongArgumentCount, name);
}

std::vector<NodeSpan> argumentList(const QString &name, NodeSpan arguments) {
    if (arguments.empty()) return {};
    std::vector<NodeSpan> list = splitAt(arguments, u',');
    for (NodeSpan argument : list)
        if (argument.empty()) wrongArgumentCount(name);
    return list;
}

QString wrapped(const QString &text) { return u'(' + text + u')'; }

QString renamedCall(const RenamedFunction &f, const QString &name, NodeSpan arguments, const ArgumentTranslator &translate) {
    const std::vector<NodeSpan> list = argumentList(name, arguments);
    if (int(list.size()) < f.minArguments || int(list.size()) > f.maxArguments) wrongArgumentCount(name);
    QStringList texts;
    for (NodeSpan argument : list) texts << translate(argument);
    return f.sqlite.toString() + u'(' + texts.join(QStringLiteral(", ")) + u')';
}

// DECODE(x, a1, r1, ..., [default]): a search that matches NULL with NULL.
QString decode(NodeSpan arguments, const ArgumentTranslator &translate) {
    const std::vector<NodeSpan> list = argumentList(QStringLiteral("DECODE"), arguments);
    if (list.size() < 3) fail(Fault::NotEnoughArguments, QStringLiteral("DECODE"));
    const QString subject = wrapped(translate(list[0]));
    SqlWriter out;
    out << QStringLiteral("CASE");
    size_t k = 1;
    for (; k + 1 < list.size(); k += 2)
        out << QStringLiteral("WHEN") << subject << QStringLiteral("IS") << wrapped(translate(list[k]))
            << QStringLiteral("THEN") << wrapped(translate(list[k + 1]));
    if (k < list.size()) out << QStringLiteral("ELSE") << wrapped(translate(list[k]));
    out << QStringLiteral("END");
    return wrapped(out.text());
}

QString nvl2(NodeSpan arguments, const ArgumentTranslator &translate) {
    const std::vector<NodeSpan> list = argumentList(QStringLiteral("NVL2"), arguments);
    if (list.size() != 3) wrongArgumentCount(QStringLiteral("NVL2"));
    return QStringLiteral("(CASE WHEN %1 IS NOT NULL THEN %2 ELSE %3 END)")
        .arg(wrapped(translate(list[0])), wrapped(translate(list[1])), wrapped(translate(list[2])));
}

// GREATEST and LEAST are NULL when any argument is NULL, as SQLite's multi-argument MAX/MIN.
QString extreme(const QString &name, QStringView sqliteName, NodeSpan arguments, const ArgumentTranslator &translate) {
    const std::vector<NodeSpan> list = argumentList(name, arguments);
    if (list.empty()) wrongArgumentCount(name);
    if (list.size() == 1) return wrapped(translate(list[0]));
    QStringList texts;
    for (NodeSpan argument : list) texts << translate(argument);
    return sqliteName.toString() + u'(' + texts.join(QStringLiteral(", ")) + u')';
}

// TRIM(s), TRIM([LEADING|TRAILING|BOTH] [c] FROM s).
QString trim(NodeSpan arguments, const ArgumentTranslator &translate) {
    const qsizetype from = indexOfWord(arguments, u"FROM");
    if (from < 0) {
        const std::vector<NodeSpan> list = argumentList(QStringLiteral("TRIM"), arguments);
        if (list.size() != 1) wrongArgumentCount(QStringLiteral("TRIM"));
        return QStringLiteral("ORA_TRIM(") + translate(list[0]) + u')';
    }
    NodeSpan what = arguments.first(size_t(from));
    const NodeSpan source = arguments.subspan(size_t(from) + 1);
    QString function = QStringLiteral("ORA_TRIM");
    if (!what.empty() && (what.front().isWord(u"LEADING") || what.front().isWord(u"TRAILING") || what.front().isWord(u"BOTH"))) {
        if (what.front().isWord(u"LEADING")) function = QStringLiteral("ORA_LTRIM");
        if (what.front().isWord(u"TRAILING")) function = QStringLiteral("ORA_RTRIM");
        what = what.subspan(1);
    }
    if (source.empty()) wrongArgumentCount(QStringLiteral("TRIM"));
    QString call = function + u'(' + translate(source);
    if (!what.empty()) call += QStringLiteral(", ") + translate(what);
    return call + u')';
}

QString cast(NodeSpan arguments, const ArgumentTranslator &translate) {
    const qsizetype as = indexOfWord(arguments, u"AS");
    if (as <= 0 || as + 1 >= qsizetype(arguments.size())) throwSyntaxError(QStringLiteral("CAST needs 'expression AS type'"));
    return QStringLiteral("CAST(%1 AS %2)").arg(translate(arguments.first(size_t(as))),
                                                translateDataType(arguments.subspan(size_t(as) + 1)));
}

// EXTRACT(YEAR FROM d) on dates held as ISO text.
QString extract(NodeSpan arguments, const ArgumentTranslator &translate) {
    static const QHash<QString, QString> fields{
        {QStringLiteral("YEAR"), QStringLiteral("%Y")}, {QStringLiteral("MONTH"), QStringLiteral("%m")},
        {QStringLiteral("DAY"), QStringLiteral("%d")},  {QStringLiteral("HOUR"), QStringLiteral("%H")},
        {QStringLiteral("MINUTE"), QStringLiteral("%M")}, {QStringLiteral("SECOND"), QStringLiteral("%S")},
    };
    if (arguments.size() < 3 || !arguments[0].isIdentifier() || !arguments[1].isWord(u"FROM"))
        throwSyntaxError(QStringLiteral("EXTRACT needs 'field FROM expression'"));
    const QString field = arguments[0].token.text.toUpper();
    if (!fields.contains(field)) throwUnsupported(QStringLiteral("EXTRACT(%1 FROM ...)").arg(field));
    return QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(fields.value(field), translate(arguments.subspan(2)));
}

} // namespace

std::optional<QString> translateBuiltinCall(const QString &upperName, NodeSpan arguments, const ArgumentTranslator &translate) {
    for (const RenamedFunction &f : kRenamed)
        if (f.oracle == upperName) return renamedCall(f, upperName, arguments, translate);
    if (upperName == u"DECODE") return decode(arguments, translate);
    if (upperName == u"NVL2") return nvl2(arguments, translate);
    if (upperName == u"GREATEST") return extreme(upperName, u"MAX", arguments, translate);
    if (upperName == u"LEAST") return extreme(upperName, u"MIN", arguments, translate);
    if (upperName == u"TRIM") return trim(arguments, translate);
    if (upperName == u"CAST") return cast(arguments, translate);
    if (upperName == u"EXTRACT") return extract(arguments, translate);
    if (upperName == u"RAISE_APPLICATION_ERROR")
        throwUnsupported(QStringLiteral("RAISE_APPLICATION_ERROR inside an expression (call it as a statement of a block)"));
    return std::nullopt;
}

} // namespace nexor::db::sqlite
