/*
 * Translates Oracle expressions, WHERE conditions and declared data types into SQLite text for the
 * dialect in scope. Each expression entry point runs a Parser, one Rewriter and one Emitter over a
 * tree owned by the call. parseWhere instead keeps each AND-ed condition's tree in a
 * WhereCondition; columnsOf and rownumComparison inspect these trees, and translateCondition later
 * rewrites and writes them. The OracleScope passed through is the shared state: the rewrite asks
 * it for parameter markers in text order and resolves names against its tables, arguments and
 * catalog, and NestingLevel counts depth in it.
 */
#include "core/db/sqlite/translate/expression.h"

#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/functions/sql_values.h"
#include "core/db/sqlite/translate/declared_type.h"
#include "core/db/sqlite/translate/query.h"
#include "core/db/sqlite/translate/routines.h"
#include "core/db/sqlite/translate/syntax.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <span>
#include <utility>

// An expression goes through three stages: the parser builds its syntax tree with Oracle's
// precedence, the rewrite pass gives every leaf its SQLite form (names, parameters,
// sequences, routines, subqueries, '' as NULL), turns Oracle's built-ins into SQLite's,
// types every node and picks the operators that keep Oracle's arithmetic, and the emitter
// writes the tree out. Runs of one precedence (a + b - c, x AND y AND z) are one node with
// many operands, so the tree is only as deep as the text's parentheses and CASEs, which
// NestingLevel bounds. A WHERE clause keeps the trees of its AND-ed conditions until the
// query stage has read its outer joins and ROWNUM limits from them.
namespace nexor::db::sqlite {

namespace {

// The operators of a Chain. The parser produces only the first five. The rewrite turns Add,
// Subtract and Multiply into their Number forms when every operand so far is a known whole number.
// The emitter writes the Number forms as plain + - * and the others as function calls.
enum class Op {
    Concat,          // ||: NULL taken as '' (ORA_CONCAT)
    Add,             // +: moves dates by days (ORA_ADD)
    Subtract,        // -: dates, or a date's distance in days (ORA_SUB)
    Multiply,        // *: text converted to numbers (ORA_MUL)
    Divide,          // /: exact, refuses a zero divisor (ORA_DIV)
    NumberAdd,       // SQLite's own, once both sides are known numbers
    NumberSubtract,
    NumberMultiply,
};

// One node of the expression tree; which fields matter depends on kind. Copies are deep, with
// parts copied and Detail cloned, while a move leaves the source without detail.
struct Expr {
    enum class Kind {
        Sql,         // text in SQLite's dialect: a literal, or a leaf the rewrite pass resolved
        Name,        // a bare or dotted name, a sequence, or a routine call: tokens in nodes
        Parameter,   // a bind variable (or :NEW.column in a trigger): tokens in nodes
        Subquery,    // a query in parentheses: its group in nodes
        Call,        // name(arguments) [OVER (...)]: text is the upper-case name
        Parentheses, // ( item, ... )
        Chain,       // operands joined left to right by ops of one precedence
        Negation,    // a minus sign before parts[0]; number is set once it is known to be one
        Phrase,      // words and operands in turn: words[0] parts[0] words[1] ... parts[n-1] words[n]
    };
    // What a Phrase is, for its type.
    enum class Role { Condition, Case };

    // What only some kinds of node carry, apart so that the many leaves stay small.
    struct Detail {
        std::vector<Op> ops;                 // Chain: ops[i] joins parts[i] and parts[i + 1]
        QStringList words;                   // Phrase
        const SqlNode *arguments = nullptr;  // Name: the group after a dotted name (a routine call)
        const SqlNode *window = nullptr;     // Call: the group after OVER
        QString over;                        // Call: " OVER (...)" once translated
        std::vector<FieldType> leftTypes;    // Chain: the type of the value before ops[i]
    };

    Kind kind = Kind::Sql;
    Role role = Role::Condition;
    FieldType type = FieldType::Unknown;
    bool rows = false;    // Subquery: stands for its rows (IN, EXISTS)
    bool number = false;  // Negation: of a known number
    bool marked = false;  // Name: (+) follows it
    QString text;
    NodeSpan nodes;  // Name, Parameter: the tokens; Subquery: the group
    // Operands in text order; a Chain has one more part than ops, and a Phrase one fewer than
    // words.
    std::vector<Expr> parts;
    // Created only by the non-const d(), so a leaf that never needs detail carries just an empty
    // pointer.
    std::unique_ptr<Detail> detail;

    Expr() = default;
    Expr(Expr &&) noexcept = default;
    Expr &operator=(Expr &&) noexcept = default;
    // Detail is cloned rather than shared, so rewriting the ops or words of one copy leaves the
    // other untouched; DECODE copies its subject into every WHEN this way.
    Expr(const Expr &other)
        : kind(other.kind), role(other.role), type(other.type), rows(other.rows), number(other.number), marked(other.marked),
          text(other.text), nodes(other.nodes), parts(other.parts),
          detail(other.detail ? std::make_unique<Detail>(*other.detail) : nullptr) {}
    // Copy assignment builds a temporary copy and then move-assigns it.
    Expr &operator=(const Expr &other) { return *this = Expr(other); }

    // Allocates the Detail on first use; call this only where the node may gain detail.
    Detail &d() {
        if (!detail) detail = std::make_unique<Detail>();
        return *detail;
    }
    // Never allocates: a node without detail reads one shared empty Detail, so its ops, words and
    // window appear empty or null.
    const Detail &d() const {
        static const Detail none;
        return detail ? *detail : none;
    }

    static Expr sql(QString text, FieldType type = FieldType::Unknown) {
        Expr e;
        e.text = std::move(text);
        e.type = type;
        return e;
    }
};

// Builds a Phrase: words are gathered until the next operand.
class PhraseBuilder {
public:
    // words gets room for four slots, the size of a BETWEEN or LIKE ... ESCAPE phrase.
    explicit PhraseBuilder(Expr::Role role = Expr::Role::Condition) {
        m_phrase.kind = Expr::Kind::Phrase;
        m_phrase.role = role;
        m_phrase.d().words.reserve(4);
    }
    // Consecutive words join into one slot with a blank: word("NOT").word("NOT") gives "NOT NOT".
    PhraseBuilder &word(const QString &word) {
        m_pending = m_pending.isEmpty() ? word : m_pending + u' ' + word;
        return *this;
    }
    // The pending words, possibly empty, become the slot before this operand.
    // part(a).word("=").part(b).done() gives words ['', '=', ''] and parts [a, b]: always one more
    // word slot than parts.
    PhraseBuilder &part(Expr operand) {
        m_phrase.d().words << std::exchange(m_pending, QString());
        m_phrase.parts.push_back(std::move(operand));
        return *this;
    }
    // Closes the last slot and moves the phrase out, so the builder is spent afterwards.
    Expr done() {
        m_phrase.d().words << std::exchange(m_pending, QString());
        return std::move(m_phrase);
    }

private:
    Expr m_phrase;
    QString m_pending;
};

// Wraps one operand so it is written as (inner), keeping its type. Used where the rewrite places
// an operand inside a CASE it builds.
Expr parenthesized(Expr inner) {
    Expr e;
    e.kind = Expr::Kind::Parentheses;
    e.type = inner.type;
    e.parts.push_back(std::move(inner));
    return e;
}

// Only Integer and Float count; Unknown is not a number.
bool isNumber(FieldType type) { return type == FieldType::Integer || type == FieldType::Float; }

// The first type that is not Unknown, or Unknown when all are: [Unknown, Text, Float] gives Text.
FieldType firstKnown(std::span<const FieldType> types) {
    for (FieldType type : types)
        if (type != FieldType::Unknown) return type;
    return FieldType::Unknown;
}

// Only ungrouped operator tokens match. predicate writes != as <>.
bool isComparison(const SqlNode &node) {
    if (node.group || node.token.kind != SqlToken::Operator) return false;
    const QString &op = node.token.text;
    return op == u"=" || op == u"<>" || op == u"!=" || op == u"<" || op == u">" || op == u"<=" || op == u">=";
}

// Operators of other dialects, named rather than passed on.
void refuseOperator(const SqlToken &token) {
    const QString &op = token.text;
    // Each listed operator gets its own message. Any other operator returns from here, and the
    // caller reports it.
    if (op == u"::") throwUnsupported(QStringLiteral("The operator '::'"));
    if (op == u":=") throwUnsupported(QStringLiteral("Assignment (:=) outside PL/SQL"));
    if (op == u"=>" || op == u"**" || op == u"@" || op == u"^" || op == u"~" || op == u"?")
        throwUnsupported(QStringLiteral("The operator '%1'").arg(op));
}

// Raised when (+) appears outside a WHERE parser, when it appears as a bare operand, and by
// translateCondition when the query stage has not placed the outer join.
[[noreturn]] void refuseOuterJoinMarker() {
    throwUnsupported(QStringLiteral("The outer-join marker (+) outside an AND-ed WHERE condition of a comma-joined FROM list"));
}

// Reports the node where parsing stopped: a known foreign operator first, then a stray ';',
// otherwise the token text, with a group shown as '('. It never returns.
[[noreturn]] void unexpected(const SqlNode &node) {
    if (!node.group && node.token.kind == SqlToken::Operator) refuseOperator(node.token);
    if (node.isPunct(u';')) throwSyntaxError(QStringLiteral("';' inside a statement"));
    throwSyntaxError(QStringLiteral("unexpected '%1'").arg(node.group ? QStringLiteral("(") : node.token.text));
}

// Only nodes tagged RefusedWord are refused. ANY, SOME and INTERVAL get their own messages; every
// other refused word is reported as a hierarchical query.
void refuseWord(const SqlNode &node) {
    if (!node.is(RefusedWord)) return;
    const QString upper = node.token.text.toUpper();
    if (upper == u"ANY" || upper == u"SOME") throwUnsupported(QStringLiteral("A comparison with %1").arg(upper));
    if (upper == u"INTERVAL") throwUnsupported(QStringLiteral("INTERVAL arithmetic"));
    throwUnsupported(QStringLiteral("A hierarchical query (%1)").arg(upper));
}

// ---------------------------------------------------------------------------------------
// Stage 1: tokens to tree, by precedence from OR down to the operands:
//   OR < AND < NOT < comparison, IS, LIKE, BETWEEN, IN < || + - < * / < signs.

class Parser {
public:
    // marks: the text is a condition of a WHERE clause, where (+) may follow a column.
    Parser(NodeSpan nodes, OracleScope &scope, bool marks = false) : m_nodes(nodes), m_scope(scope), m_marks(marks) {}

    // The whole span as one condition or expression.
    Expr whole() {
        // After the condition, any node left over, such as a second value or a stray operator, is
        // reported as unexpected.
        if (m_nodes.empty()) throwSyntaxError(QStringLiteral("missing expression"));
        Expr e = condition();
        if (m_pos < m_nodes.size()) unexpected(m_nodes[m_pos]);
        return e;
    }

    // The whole span as a comma-separated list.
    std::vector<Expr> list() {
        // Each item gets its own Parser over its slice, so positions restart at 0 for every item.
        // An empty slice is a syntax error.
        std::vector<Expr> items;
        for (NodeSpan item : splitAt(m_nodes, u',')) {
            if (item.empty()) throwSyntaxError(QStringLiteral("missing expression in a list"));
            items.push_back(Parser(item, m_scope, m_marks).whole());
        }
        return items;
    }

    // The conditions AND-ed at the top, each with its text; an OR at the top keeps the whole.
    std::vector<std::pair<Expr, NodeSpan>> conjuncts(bool &topLevelOr) {
        // Each conjunct is parsed at NOT level, below AND, so it stops at the next top-level AND;
        // its text is the node range it consumed. For a = 1 AND b = 2 this gives two parts with
        // spans [a = 1] and [b = 2].
        std::vector<std::pair<Expr, NodeSpan>> parts;
        topLevelOr = false;
        for (;;) {
            // A WHERE that is empty or ends in AND fails here.
            if (atEnd()) throwSyntaxError(QStringLiteral("missing condition around AND"));
            const size_t start = m_pos;
            Expr part = negation();
            parts.emplace_back(std::move(part), m_nodes.subspan(start, m_pos - start));
            if (!atWord(u"AND")) break;
            ++m_pos;
        }
        // An OR after a conjunct means the AND split was wrong: a AND b OR c groups as (a AND b)
        // OR c. The parts are dropped and the whole span is reparsed from position 0 as one
        // condition.
        if (atWord(u"OR")) {
            topLevelOr = true;
            parts.clear();
            m_pos = 0;
            parts.emplace_back(whole(), m_nodes);
        } else if (!atEnd()) {
            unexpected(current());
        }
        return parts;
    }

private:
    bool atEnd() const { return m_pos >= m_nodes.size(); }
    const SqlNode &current() const { return m_nodes[m_pos]; }
    bool atWord(QStringView word) const { return !atEnd() && current().isWord(word); }
    bool atOperator(QStringView op) const { return !atEnd() && current().isOperator(op); }

    // Consumes the word, or fails naming what it should follow, e.g. "NULL expected after IS NOT".
    void expectWord(QStringView word, QStringView after) {
        if (!atWord(word)) throwSyntaxError(QStringLiteral("%1 expected after %2").arg(word.toString(), after.toString()));
        ++m_pos;
    }

    // Operands joined by one keyword: a AND b AND c.
    template <typename Operand>
    Expr junction(QStringView word, Operand operand) {
        // A single operand comes back unwrapped, so a condition without the keyword adds no
        // Phrase. a OR b OR c becomes one flat Phrase with words ['', 'OR', 'OR', ''] and three
        // parts.
        Expr first = (this->*operand)();
        if (!atWord(word)) return first;
        PhraseBuilder phrase;
        phrase.part(std::move(first));
        while (atWord(word)) {
            ++m_pos;
            if (atEnd()) throwSyntaxError(QStringLiteral("missing condition after %1").arg(word.toString()));
            phrase.word(word.toString()).part((this->*operand)());
        }
        return phrase.done();
    }

    // OR binds loosest: a condition is ORs of ANDs of negations.
    Expr condition() { return junction(u"OR", &Parser::conjunction); }
    Expr conjunction() { return junction(u"AND", &Parser::negation); }

    Expr negation() {
        // Leading NOTs are counted and kept as written. The NOT applies to the whole predicate, so
        // NOT a = b is NOT over the Phrase a = b.
        qsizetype nots = 0;
        while (atWord(u"NOT")) {
            ++m_pos;
            ++nots;
        }
        if (nots == 0) return predicate();
        if (atEnd()) throwSyntaxError(QStringLiteral("missing condition after NOT"));
        PhraseBuilder phrase;
        for (qsizetype i = 0; i < nots; ++i) phrase.word(QStringLiteral("NOT"));
        return phrase.part(predicate()).done();
    }

    // A value, maybe compared, tested or matched; EXISTS (query).
    Expr predicate() {
        // EXISTS accepts only a parenthesised query, marked as rows so that the rewrite translates
        // it as a row source.
        if (atWord(u"EXISTS")) {
            ++m_pos;
            if (atEnd() || !current().isSubquery()) throwSyntaxError(QStringLiteral("a query in parentheses expected after EXISTS"));
            Expr rows = subquery(current(), true);
            ++m_pos;
            return PhraseBuilder().word(QStringLiteral("EXISTS")).part(std::move(rows)).done();
        }
        // Both sides of a comparison are parsed at additive level, so a = b = c stops at the
        // second '=', which whole() then reports.
        Expr left = additive();
        if (atEnd()) return left;
        const SqlNode &node = current();
        if (isComparison(node)) {
            ++m_pos;
            QString op = node.token.text == u"!=" ? QStringLiteral("<>") : node.token.text;
            if (atWord(u"ALL")) throwUnsupported(QStringLiteral("A comparison with ALL"));
            if (atEnd()) throwSyntaxError(QStringLiteral("missing operand of %1").arg(op));
            PhraseBuilder phrase;
            phrase.part(std::move(left)).word(op);
            return phrase.part(additive()).done();
        }
        if (node.isWord(u"IS")) {
            ++m_pos;
            QString words = QStringLiteral("IS");
            if (atWord(u"NOT")) {
                ++m_pos;
                words += QStringLiteral(" NOT");
            }
            expectWord(u"NULL", words);
            return PhraseBuilder().part(std::move(left)).word(words + QStringLiteral(" NULL")).done();
        }
        // A NOT here is the infix form x NOT LIKE, x NOT BETWEEN or x NOT IN. It is consumed only
        // when one of those words follows; otherwise left is returned with m_pos still on the NOT.
        const bool negated = node.isWord(u"NOT");
        const size_t at = m_pos + (negated ? 1 : 0);
        if (at >= m_nodes.size()) return left;
        const SqlNode &keyword = m_nodes[at];
        const QString prefix = negated ? QStringLiteral("NOT ") : QString();
        if (keyword.isWord(u"LIKE")) {
            m_pos = at + 1;
            PhraseBuilder phrase;
            phrase.part(std::move(left)).word(prefix + QStringLiteral("LIKE")).part(operandAfter(u"LIKE"));
            // ESCAPE adds a third part. Without it the last word slot stays empty, and the rewrite
            // later fills that slot with the dialect's likeWithoutEscape text.
            if (atWord(u"ESCAPE")) {
                ++m_pos;
                phrase.word(QStringLiteral("ESCAPE")).part(operandAfter(u"ESCAPE"));
            }
            return phrase.done();
        }
        if (keyword.isWord(u"BETWEEN")) {
            m_pos = at + 1;
            PhraseBuilder phrase;
            phrase.part(std::move(left)).word(prefix + QStringLiteral("BETWEEN")).part(operandAfter(u"BETWEEN"));
            // Operands are parsed at additive level, so the lower bound stops before this AND. The
            // AND is taken here as BETWEEN's own and never reaches junction.
            expectWord(u"AND", u"BETWEEN");
            return phrase.word(QStringLiteral("AND")).part(operandAfter(u"AND")).done();
        }
        if (keyword.isWord(u"IN")) {
            m_pos = at + 1;
            PhraseBuilder phrase;
            phrase.part(std::move(left)).word(prefix + QStringLiteral("IN"));
            // IN (SELECT ...) takes the query as rows; IN (1, 2) is read by additive as an
            // ordinary Parentheses operand.
            if (!atEnd() && current().isSubquery()) {
                phrase.part(subquery(current(), true));
                ++m_pos;
            } else {
                phrase.part(operandAfter(u"IN"));
            }
            return phrase.done();
        }
        return left;
    }

    Expr operandAfter(QStringView word) {
        if (atEnd()) throwSyntaxError(QStringLiteral("missing operand of %1").arg(word.toString()));
        return additive();
    }

    // Binary +, - and || share one precedence and group left to right.
    Expr additive() {
        // Builds one flat Chain: for a + b || c, parts are [a, b, c] and ops are [Add, Concat].
        Expr first = multiplicative();
        if (!(atOperator(u"||") || atOperator(u"+") || atOperator(u"-"))) return first;
        Expr e;
        e.kind = Expr::Kind::Chain;
        // Only a capacity hint: operatorsAhead also counts * and / inside later terms, and the
        // vectors still grow if needed.
        const size_t operators = operatorsAhead();
        e.parts.reserve(operators + 1);
        e.d().ops.reserve(operators);
        e.parts.push_back(std::move(first));
        while (atOperator(u"||") || atOperator(u"+") || atOperator(u"-")) {
            const QString op = current().token.text;
            // An operator at the very end of the span is a syntax error naming it.
            if (++m_pos >= m_nodes.size()) throwSyntaxError(QStringLiteral("missing operand of %1").arg(op));
            e.d().ops.push_back(op == u"||" ? Op::Concat : op == u"+" ? Op::Add : Op::Subtract);
            e.parts.push_back(multiplicative());
        }
        return e;
    }

    // How many operators follow before anything that ends a value: room for a long chain,
    // reserved once.
    size_t operatorsAhead() const {
        // Groups are skipped whole. Counting stops at a comparison, at punctuation such as a
        // comma, or at an expression keyword, so x + 1 AND y counts one.
        size_t count = 0;
        for (size_t i = m_pos; i < m_nodes.size(); ++i) {
            const SqlNode &node = m_nodes[i];
            if (node.group) continue;
            if (node.token.kind == SqlToken::Operator) {
                if (isComparison(node)) break;
                ++count;
            } else if (node.token.kind == SqlToken::Punctuation || node.is(ExpressionWord)) {
                break;
            }
        }
        return count;
    }

    // * and / bind tighter than + and -.
    Expr multiplicative() {
        // Same flat shape as additive: a * b / c gives parts [a, b, c] and ops [Multiply, Divide].
        Expr first = unary();
        if (!(atOperator(u"*") || atOperator(u"/"))) return first;
        Expr e;
        e.kind = Expr::Kind::Chain;
        e.parts.push_back(std::move(first));
        while (atOperator(u"*") || atOperator(u"/")) {
            const bool divide = atOperator(u"/");
            if (++m_pos >= m_nodes.size()) throwSyntaxError(QStringLiteral("missing operand of %1").arg(divide ? u'/' : u'*'));
            e.d().ops.push_back(divide ? Op::Divide : Op::Multiply);
            e.parts.push_back(unary());
        }
        return e;
    }

    // Signs bind tightest.
    Expr unary() {
        // Signs fold into one flag: - - x yields x with no node, - + - - x yields a single
        // Negation, and + alone adds nothing.
        bool negative = false;
        while (atOperator(u"-") || atOperator(u"+")) {
            if (atOperator(u"-")) negative = !negative;
            ++m_pos;
        }
        if (atEnd()) throwSyntaxError(QStringLiteral("missing operand of a sign"));
        // A literal is wrapped too: -1 is a Negation over 1, which the rewrite then types as a
        // number.
        Expr value = primary();
        if (!negative) return value;
        Expr e;
        e.kind = Expr::Kind::Negation;
        e.parts.push_back(std::move(value));
        return e;
    }

    // The caller has checked that a node exists. Numbers are typed Float whatever their text,
    // strings Text, and a bare * serves as the star of COUNT(*) or a select list.
    Expr primary() {
        const SqlNode &node = current();
        if (node.group) {
            ++m_pos;
            return group(node);
        }
        if (node.isWord(u"CASE")) return caseExpression();
        const SqlToken &token = node.token;
        switch (token.kind) {
        case SqlToken::String:
            ++m_pos;
            return Expr::sql(token.text, FieldType::Text);
        case SqlToken::Number:
            ++m_pos;
            return Expr::sql(token.text, FieldType::Float);
        case SqlToken::Parameter: return parameter();
        case SqlToken::Identifier:
        case SqlToken::QuotedIdentifier: return name();
        case SqlToken::Operator:
            if (token.text == u"*") {  // COUNT(*), SELECT *
                ++m_pos;
                return Expr::sql(QStringLiteral("*"));
            }
            refuseOperator(token);
            break;
        default: break;
        }
        // Reached for any token no case takes; unexpected never returns.
        unexpected(node);
    }

    // A (+) met as an operand is refused outright. An empty () gives an empty Parentheses.
    // Otherwise the children are parsed as a list one NestingLevel deeper, which bounds the
    // recursion.
    Expr group(const SqlNode &node) {
        if (node.isOuterJoinMarker()) refuseOuterJoinMarker();
        if (node.isSubquery()) return subquery(node, false);
        Expr e;
        e.kind = Expr::Kind::Parentheses;
        if (node.children.empty()) return e;
        NestingLevel level(m_scope);
        e.parts = Parser(node.children, m_scope, m_marks).list();
        return e;
    }

    // Keeps the group node itself; the query is translated only by the rewrite, where rows decides
    // between a row source and a single value.
    static Expr subquery(const SqlNode &node, bool rows) {
        Expr e;
        e.kind = Expr::Kind::Subquery;
        e.nodes = NodeSpan(&node, 1);
        e.rows = rows;
        return e;
    }

    // CASE [subject] WHEN ... THEN ... [ELSE ...] END.
    Expr caseExpression() {
        // The whole CASE counts as one nesting level. CASE a WHEN 1 THEN 'x' ELSE 'y' END gives
        // words [CASE, WHEN, THEN, ELSE, END] and parts [a, 1, 'x', 'y']. A searched CASE joins
        // CASE and WHEN into one slot, "CASE WHEN".
        NestingLevel level(m_scope);
        ++m_pos;
        PhraseBuilder phrase(Expr::Role::Case);
        phrase.word(QStringLiteral("CASE"));
        // Each operand slot must hold an expression. A keyword standing where one belongs, as in
        // WHEN THEN, names the word before it.
        auto part = [&](QStringView after) {
            if (atEnd()) throwSyntaxError(QStringLiteral("CASE without END"));
            if (atWord(u"WHEN") || atWord(u"THEN") || atWord(u"ELSE") || atWord(u"END"))
                throwSyntaxError(QStringLiteral("missing expression after %1").arg(after.toString()));
            phrase.part(condition());
        };
        if (atEnd()) throwSyntaxError(QStringLiteral("CASE without END"));
        if (!atWord(u"WHEN")) phrase.part(condition());
        // Without a WHEN after the optional subject the CASE is malformed; at the end of the span
        // this means END is missing too.
        if (!atWord(u"WHEN")) throwSyntaxError(atEnd() ? QStringLiteral("CASE without END") : QStringLiteral("CASE without WHEN"));
        while (atWord(u"WHEN")) {
            ++m_pos;
            phrase.word(QStringLiteral("WHEN"));
            part(u"WHEN");
            if (!atWord(u"THEN")) throwSyntaxError(atEnd() ? QStringLiteral("CASE without END") : QStringLiteral("THEN expected after WHEN"));
            ++m_pos;
            phrase.word(QStringLiteral("THEN"));
            part(u"THEN");
        }
        if (atWord(u"ELSE")) {
            ++m_pos;
            phrase.word(QStringLiteral("ELSE"));
            part(u"ELSE");
        }
        if (!atWord(u"END")) throwSyntaxError(QStringLiteral("CASE without END"));
        ++m_pos;
        return phrase.word(QStringLiteral("END")).done();
    }

    // :name, or :NEW.column and :OLD.column (which only a trigger's body may hold).
    Expr parameter() {
        // Takes :name, or :name.column as three nodes when a dot and a name follow. Whether the
        // dotted form is allowed is decided in the rewrite.
        const size_t start = m_pos++;
        if (m_pos + 1 < m_nodes.size() && current().isPunct(u'.') && m_nodes[m_pos + 1].isName()) m_pos += 2;
        Expr e;
        e.kind = Expr::Kind::Parameter;
        e.nodes = m_nodes.subspan(start, m_pos - start);
        return e;
    }

    // A name, a dotted name (maybe a sequence or a routine call) or a call of a built-in.
    Expr name() {
        // Extends over each '.name' or '.*' pair: for a.b.c the name spans five nodes, and next
        // ends after c.
        const size_t start = m_pos;
        size_t next = m_pos + 1;
        while (next + 1 < m_nodes.size() && m_nodes[next].isPunct(u'.') &&
               (m_nodes[next + 1].isName() || m_nodes[next + 1].isOperator(u"*")))
            next += 2;
        // A group right after the name is its argument list, unless that group is (+).
        const SqlNode *arguments = next < m_nodes.size() && m_nodes[next].group && !m_nodes[next].isOuterJoinMarker()
                                       ? &m_nodes[next]
                                       : nullptr;
        const SqlNode &first = m_nodes[start];
        // A single undotted identifier with arguments is a built-in call. Without arguments it is
        // a word such as NULL, a date literal or a column, possibly followed by (+).
        if (next == start + 1 && first.isIdentifier()) {
            refuseWord(first);
            if (arguments) return call(*arguments, next + 1);
            return marked(word());
        }
        Expr e;
        e.kind = Expr::Kind::Name;
        e.nodes = m_nodes.subspan(start, next - start);
        // A dotted name with arguments, such as pkg.f(x), stays a Name carrying its argument
        // group; the rewrite decides whether it names a routine.
        if (arguments) {
            e.d().arguments = arguments;
            // In a WHERE clause the arguments of a routine are read too, for the columns
            // and (+) marks an outer join looks for.
            if (m_marks) e.parts = routineArguments(arguments->children);
        }
        // A name with arguments is never marked; a dotted column such as t.c(+) may be.
        m_pos = arguments ? next + 1 : next;
        return arguments ? std::move(e) : marked(std::move(e));
    }

    // Positional or named ("name => value") arguments of a routine call.
    std::vector<Expr> routineArguments(NodeSpan arguments) {
        // Named arguments lose their 'name =>' prefix here. These parts serve only to find columns
        // and marks and are never written.
        std::vector<Expr> list;
        if (arguments.empty()) return list;
        for (NodeSpan argument : splitAt(arguments, u',')) {
            if (argument.size() > 2 && argument[0].isName() && argument[1].isOperator(u"=>")) argument = argument.subspan(2);
            if (argument.empty()) throwSyntaxError(QStringLiteral("missing expression in a list"));
            list.push_back(Parser(argument, m_scope, m_marks).whole());
        }
        return list;
    }

    // A column followed by (+): the optional side of an outer join, where a WHERE clause
    // may say so.
    Expr marked(Expr e) {
        // Only a Name takes a mark; after any other operand the (+) is left in place.
        if (atEnd() || !current().isOuterJoinMarker() || e.kind != Expr::Kind::Name) return e;
        // Outside a WHERE parser the mark is refused at once.
        if (!m_marks) refuseOuterJoinMarker();
        e.marked = true;
        ++m_pos;
        return e;
    }

    // A word alone: NULL, a clock word, USER, ROWNUM, DATE '...' or a column.
    Expr word() {
        const SqlNode &node = current();
        // NULL is taken before the expression-keyword check below.
        if (node.isWord(u"NULL")) {
            ++m_pos;
            return Expr::sql(QStringLiteral("NULL"));
        }
        if (node.is(ExpressionWord)) unexpected(node);
        // DATE or TIMESTAMP followed by a string is parsed as ISO text and written in the
        // dialect's date form, typed DateTime. Text that does not parse fails with
        // LiteralDoesNotMatchFormat.
        if ((node.isWord(u"DATE") || node.isWord(u"TIMESTAMP")) && m_pos + 1 < m_nodes.size() &&
            !m_nodes[m_pos + 1].group && m_nodes[m_pos + 1].token.kind == SqlToken::String) {
            const QString text = m_nodes[m_pos + 1].token.value();
            m_pos += 2;
            const auto value = parseIsoDateTime(text);
            if (!value) fail(Fault::LiteralDoesNotMatchFormat, text);
            return Expr::sql(m_scope.dialect->dateLiteral(isoDateTimeText(*value)), FieldType::DateTime);
        }
        // Anything else is a one-token Name, resolved later as a column, a pseudo-column or a
        // clock word.
        Expr e;
        e.kind = Expr::Kind::Name;
        e.nodes = m_nodes.subspan(m_pos, 1);
        ++m_pos;
        return e;
    }

    // name(arguments) [OVER (...)]; next is the position after the arguments.
    Expr call(const SqlNode &arguments, size_t next) {
        // The name is upper-cased so that lookups ignore case. callArguments may extend it, as
        // with TRIM LEADING.
        Expr e;
        e.kind = Expr::Kind::Call;
        e.text = current().token.text.toUpper();
        e.parts = callArguments(e.text, arguments.children);
        // OVER must be followed by a group; the window is kept as a node and translated in the
        // rewrite. KEEP after the call is refused.
        if (next + 1 < m_nodes.size() && m_nodes[next].isWord(u"OVER") && m_nodes[next + 1].group) {
            e.d().window = &m_nodes[next + 1];
            next += 2;
        } else if (next < m_nodes.size() && m_nodes[next].isWord(u"KEEP")) {
            throwUnsupported(QStringLiteral("KEEP (DENSE_RANK ...)"));
        }
        m_pos = next;
        return e;
    }

    [[noreturn]] static void wrongArgumentCount(const QString &name) { fail(Fault::WrongArgumentCount, name); }

    // The arguments of a call; TRIM, CAST and EXTRACT have words of their own among them,
    // which become SQL leaves here. An aggregate's DISTINCT or ALL leads its argument.
    std::vector<Expr> callArguments(QString &name, NodeSpan arguments) {
        // TRIM takes the special path only when FROM appears, so TRIM(s) stays an ordinary
        // one-argument call.
        if (name == u"TRIM" && indexOfWord(arguments, u"FROM") >= 0) return trimArguments(name, arguments);
        if (name == u"CAST") return castArguments(arguments);
        if (name == u"EXTRACT") return extractArguments(arguments);
        if (arguments.empty()) return {};
        QString lead;
        // DISTINCT or ALL needs something after it. COUNT(DISTINCT x) gives one part, a Phrase
        // with words ['DISTINCT', ''] around x, which the rewrite types as x.
        if (arguments.size() > 1 && (arguments.front().isWord(u"DISTINCT") || arguments.front().isWord(u"ALL"))) {
            lead = arguments.front().token.text.toUpper();
            arguments = arguments.subspan(1);
        }
        std::vector<Expr> list;
        for (NodeSpan argument : splitAt(arguments, u',')) {
            if (argument.empty()) throwSyntaxError(QStringLiteral("missing expression in a list"));
            list.push_back(Parser(argument, m_scope, m_marks).whole());
        }
        if (!lead.isEmpty()) list.front() = PhraseBuilder().word(lead).part(std::move(list.front())).done();
        return list;
    }

    // TRIM([LEADING|TRAILING|BOTH] [c] FROM s): the text, then the characters; the side
    // joins the name (TRIM LEADING).
    std::vector<Expr> trimArguments(QString &name, NodeSpan arguments) {
        // TRIM(LEADING 'x' FROM s) gives the name "TRIM LEADING" and parts [s, 'x']; TRIM(' ' FROM
        // s) keeps the side BOTH.
        const qsizetype from = indexOfWord(arguments, u"FROM");
        NodeSpan what = arguments.first(size_t(from));
        const NodeSpan source = arguments.subspan(size_t(from) + 1);
        QString side = QStringLiteral("BOTH");
        if (!what.empty() && (what.front().isWord(u"LEADING") || what.front().isWord(u"TRAILING") || what.front().isWord(u"BOTH"))) {
            side = what.front().token.text.toUpper();
            what = what.subspan(1);
        }
        // An empty source after FROM is a wrong argument count for TRIM.
        if (source.empty()) wrongArgumentCount(QStringLiteral("TRIM"));
        name += u' ' + side;
        std::vector<Expr> list;
        list.push_back(Parser(source, m_scope, m_marks).whole());
        if (!what.empty()) list.push_back(Parser(what, m_scope, m_marks).whole());
        return list;
    }

    // CAST(x AS type): the value and the SQLite type as a leaf.
    std::vector<Expr> castArguments(NodeSpan arguments) {
        // AS must have a value before it and a type after it. The type's first word picks the
        // field type. INTEGER is typed Float like every number literal, so isWhole does not treat
        // the cast as a whole number.
        const qsizetype as = indexOfWord(arguments, u"AS");
        if (as <= 0 || as + 1 >= qsizetype(arguments.size())) throwSyntaxError(QStringLiteral("CAST needs 'expression AS type'"));
        std::vector<Expr> list;
        list.push_back(Parser(arguments.first(size_t(as)), m_scope, m_marks).whole());
        const NodeSpan type = arguments.subspan(size_t(as) + 1);
        FieldType field = fieldTypeFromDeclaration(type.front().token.text.toUpper().toUtf8().constData());
        list.push_back(Expr::sql(m_scope.dialect->castType(translateDataType(type)), field == FieldType::Integer ? FieldType::Float : field));
        return list;
    }

    // EXTRACT(field FROM d): strftime's element for the field, then the date.
    std::vector<Expr> extractArguments(NodeSpan arguments) {
        // Maps the field to a strftime format as a text literal; the builtin rewrite then wraps
        // the call as CAST(strftime(format, d) AS INTEGER). EXTRACT(YEAR FROM d) gives parts
        // ['%Y', d].
        static const QHash<QString, QString> fields{
            {QStringLiteral("YEAR"), QStringLiteral("%Y")}, {QStringLiteral("MONTH"), QStringLiteral("%m")},
            {QStringLiteral("DAY"), QStringLiteral("%d")},  {QStringLiteral("HOUR"), QStringLiteral("%H")},
            {QStringLiteral("MINUTE"), QStringLiteral("%M")}, {QStringLiteral("SECOND"), QStringLiteral("%S")},
        };
        if (arguments.size() < 3 || !arguments[0].isIdentifier() || !arguments[1].isWord(u"FROM"))
            throwSyntaxError(QStringLiteral("EXTRACT needs 'field FROM expression'"));
        const QString field = arguments[0].token.text.toUpper();
        // Fields missing from the map are refused by name.
        if (!fields.contains(field)) throwUnsupported(QStringLiteral("EXTRACT(%1 FROM ...)").arg(field));
        std::vector<Expr> list;
        list.push_back(Expr::sql(sqlStringLiteral(fields.value(field))));
        list.push_back(Parser(arguments.subspan(2), m_scope, m_marks).whole());
        return list;
    }

    NodeSpan m_nodes;
    OracleScope &m_scope;
    // Passed to every nested Parser, so marks are allowed inside the parentheses and call
    // arguments of a WHERE condition, and nowhere else.
    bool m_marks;
    // Index of the next unread node in m_nodes.
    size_t m_pos = 0;
};

// ---------------------------------------------------------------------------------------
// Stage 2: the rewrites, bottom-up, in the order of the text (so parameters are numbered
// as they are written).

// What one Oracle function gives, as far as its name tells.
enum class ResultKind { Unknown, Text, Number, Date, FirstArgument, AnyArgument, Decode, Nvl2, Cast };

// The table is built once, on first use. Names not in it give Unknown. The kind only types the
// call node and never changes its text.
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

// Built-ins that become one SQLite function with the same arguments.
struct RenamedFunction {
    QStringView oracle;
    QStringView sqlite;
    int minArguments;
    int maxArguments;
};

// Each entry bounds the argument count, so SUBSTR with one argument or with four fails with
// WrongArgumentCount before renaming. NVL becomes COALESCE with exactly two arguments, so NVL(a,
// b, c) is refused.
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

// Names with this prefix, in any case and quoted or not, belong to the engine; builtin refuses
// them in user text.
constexpr QStringView kEngineFunctionPrefix = u"ORA_";

// Function names are never keywords where they stand, so only odd characters need quotes.
QString sqliteFunctionName(const QString &upper) {
    // The name is already upper-case. Only A-Z, 0-9 and _ pass unquoted: MY_FN stays as it is,
    // while a name containing $ goes through sqliteName.
    for (QChar c : upper)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')) return sqliteName(upper);
    return upper;
}

// Searches the parts too, so a mark inside a routine's arguments, read by routineArguments, counts
// for the whole condition.
bool holdsMark(const Expr &e) {
    if (e.marked) return true;
    for (const Expr &part : e.parts)
        if (holdsMark(part)) return true;
    return false;
}

// A copy of the tokens without their (+) marks, subqueries left as they are.
SqlNodes withoutMarks(NodeSpan nodes) {
    // Rebuilds nested non-query groups, so marks inside f((a(+))) are dropped too. The caller
    // keeps the returned nodes alive for as long as it uses a span over them.
    SqlNodes out;
    for (const SqlNode &node : nodes) {
        if (node.isOuterJoinMarker()) continue;
        if (node.group && !node.isSubquery()) out.push_back(SqlNode{node.token, withoutMarks(node.children), true});
        else out.push_back(node);
    }
    return out;
}

// A leaf turned into its SQLite text, in place.
void resolve(Expr &e, QString text, FieldType type = FieldType::Unknown) {
    // Clears nodes, parts and detail, so the node becomes a plain Sql leaf that the emitter writes
    // as text.
    e.kind = Expr::Kind::Sql;
    e.text = std::move(text);
    e.type = type;
    e.nodes = {};
    e.parts.clear();
    e.detail.reset();
}

class Rewriter {
public:
    // rownum decides how ROWNUM is written, or whether it is refused; it is passed on to every
    // nested translation.
    Rewriter(OracleScope &scope, RownumUse rownum) : m_scope(scope), m_rownum(rownum) {}

    // Each case rewrites its children before reading their types, so types flow bottom-up.
    void rewrite(Expr &e) {
        switch (e.kind) {
        case Expr::Kind::Sql:
            if (e.type == FieldType::Text && e.text == u"''") e.text = QStringLiteral("NULL");  // '' is NULL
            return;
        case Expr::Kind::Name: return name(e);
        case Expr::Kind::Parameter: return parameter(e);
        case Expr::Kind::Subquery: {
            // The query is translated at this point, in text order with the rest, so its
            // parameters get their markers where they stand.
            const QueryUse use = e.rows ? QueryUse::Rows : QueryUse::SingleValue;
            resolve(e, u'(' + translateQuery(e.nodes.front().children, m_scope, use) + u')');
            return;
        }
        case Expr::Kind::Call: return call(e);
        case Expr::Kind::Parentheses:
            for (Expr &part : e.parts) rewrite(part);
            // A single parenthesised operand keeps its type; a list such as (a, b) has none.
            e.type = e.parts.size() == 1 ? e.parts.front().type : FieldType::Unknown;
            return;
        case Expr::Kind::Chain: return chain(e);
        case Expr::Kind::Negation:
            rewrite(e.parts.front());
            // number records whether the operand is a known number. The emitter then writes (- x),
            // and otherwise the dialect's negation with the operand's type. A Negation over text
            // or a date is still typed Float.
            e.number = isNumber(e.parts.front().type);
            e.type = e.number ? e.parts.front().type : FieldType::Float;
            return;
        case Expr::Kind::Phrase: {
            std::vector<FieldType> results;
            // For x IS NULL or x IS NOT NULL with a bind parameter as x, only the marker is
            // changed, through the dialect's markerWithoutContext.
            const bool nullTest = e.parts.size() == 1 && (e.d().words.back() == u"IS NULL" || e.d().words.back() == u"IS NOT NULL");
            if (nullTest && e.parts.front().kind == Expr::Kind::Parameter) {
                rewrite(e.parts.front());
                e.parts.front().text = m_scope.dialect->markerWithoutContext(e.parts.front().text);
                return;
            }
            // Operands in the slots after THEN and ELSE give a parsed CASE its result types.
            for (size_t i = 0; i < e.parts.size(); ++i) {
                rewrite(e.parts[i]);
                if (e.d().words[i] == u"THEN" || e.d().words[i] == u"ELSE") results.push_back(e.parts[i].type);
            }
            if (e.parts.size() == 2 && (e.d().words[1] == u"LIKE" || e.d().words[1] == u"NOT LIKE") && e.d().words[2].isEmpty())
                e.d().words[2] = m_scope.dialect->likeWithoutEscape();
            // A CASE takes its first known branch type: CASE WHEN c THEN NULL ELSE 1 END is Float,
            // since NULL is Unknown. DISTINCT x and ALL x take the type of x. Every other phrase
            // stays Unknown.
            if (e.role == Expr::Role::Case) e.type = firstKnown(results);
            else if (e.d().words.size() == 2 && (e.d().words[0] == u"DISTINCT" || e.d().words[0] == u"ALL")) e.type = e.parts.front().type;
            return;
        }
        }
    }

private:
    // Inside a trigger body only :NEW.column and :OLD.column are allowed, becoming NEW.column or
    // OLD.column; any other bind variable is refused. Elsewhere a dotted parameter is unexpected,
    // and a plain one gets its marker from the scope's parameters.
    void parameter(Expr &e) {
        const SqlToken &token = e.nodes.front().token;
        const QString upper = token.value().toUpper();
        if (m_scope.triggerBody) {
            if ((upper == u"NEW" || upper == u"OLD") && e.nodes.size() == 3) {
                resolve(e, upper + u'.' + m_scope.dialect->name(e.nodes[2].token));
                return;
            }
            throwUnsupported(QStringLiteral("A bind variable (%1) inside a trigger").arg(token.text));
        }
        if (e.nodes.size() > 1) unexpected(e.nodes[1]);
        resolve(e, m_scope.parameters.marker(token.value()));
    }

    // A column, a pseudo-column, a sequence or a package function.
    void name(Expr &e) {
        const SqlNode &first = e.nodes.front();
        // A single name is tried in this order: a routine argument in scope, a clock word, USER,
        // ROWID where the dialect has a row id column, ROWNUM, and finally a column typed from the
        // tables in scope. An argument named like a column therefore hides the column.
        if (e.nodes.size() == 1 && first.isIdentifier()) {
            const QString upper = first.token.text.toUpper();
            if (const TypedSql *argument = m_scope.arguments ? m_scope.arguments->find(upper, m_scope) : nullptr)
                resolve(e, argument->sql, argument->type);
            else if (first.is(ClockWord)) resolve(e, m_scope.dialect->function(QStringLiteral("ORA_SYSDATE")) + QStringLiteral("()"), FieldType::DateTime);
            else if (upper == u"USER")
                resolve(e, m_scope.dialect->function(QStringLiteral("ORA_SYS_CONTEXT")) + QStringLiteral("('USERENV', 'SESSION_USER')"), FieldType::Text);
            else if (upper == u"ROWID" && !m_scope.dialect->rowIdColumn().isEmpty()) resolve(e, m_scope.dialect->rowIdColumn(), FieldType::Text);
            else if (upper == u"ROWNUM") {
                // Counter uses the dialect's running counter; the other allowed use becomes
                // ROW_NUMBER() OVER () in parentheses, typed Float.
                if (m_rownum == RownumUse::Refused)
                    throwUnsupported(QStringLiteral("ROWNUM here (only in a select list or as WHERE ROWNUM <= n)"));
                resolve(e, m_rownum == RownumUse::Counter ? m_scope.dialect->rownumCounter() : QStringLiteral("(ROW_NUMBER() OVER ())"),
                        FieldType::Float);
            } else {
                resolve(e, m_scope.dialect->name(first.token), columnTypeInScope({oracleName(first.token)}, m_scope.tables, m_scope.catalog));
            }
            return;
        }
        QStringList stored;
        // The names sit at even positions with the dots between them: a.b.c gives three entries,
        // each in oracleName's form.
        for (size_t k = 0; k < e.nodes.size(); k += 2)
            stored << (e.nodes[k].isOperator(u"*") ? QStringLiteral("*") : oracleName(e.nodes[k].token));
        const QString fullName = stored.join(u'.');
        const QString last = stored.back();
        const SqlNode &lastNode = e.nodes.back();
        const SqlNode *arguments = std::as_const(e).d().arguments;

        // seq.NEXTVAL or schema.seq.CURRVAL, without arguments, is a sequence. Everything before
        // the last name must name a known sequence.
        if (!arguments && stored.size() >= 2 && lastNode.isIdentifier() && (last == u"NEXTVAL" || last == u"CURRVAL")) {
            const QString sequence = stored.mid(0, stored.size() - 1).join(u'.');
            if (!m_scope.catalog.isSequence(sequence)) fail(Fault::NoSuchSequence, sequence);
            resolve(e, m_scope.dialect->sequenceValue(sequence, last), FieldType::Float);
            return;
        }
        // A catalog routine is called by name when the dialect keeps routines stored; otherwise it
        // is expanded in place below.
        if (const OracleRoutine *routine = m_scope.catalog.routine(fullName); routine && !m_scope.dialect->expandsRoutines()) {
            storedRoutineCall(e, *routine);
            return;
        }
        if (const OracleRoutine *routine = m_scope.catalog.routine(fullName)) {
            // The (+) marks of its arguments belong to the outer join, not to the routine.
            const SqlNodes unmarked = arguments && holdsMark(e) ? withoutMarks(arguments->children) : SqlNodes();
            // unmarked is empty when no mark was found, so the original children are used; without
            // an argument group the span is empty.
            const NodeSpan callArguments = !unmarked.empty() ? NodeSpan(unmarked) : arguments ? NodeSpan(arguments->children) : NodeSpan();
            const TypedSql expanded = expandFunctionCall(*routine, callArguments, m_scope);
            resolve(e, expanded.sql, expanded.type);
            return;
        }
        if (fullName == u"DBMS_SESSION.SET_CONTEXT")
            throwUnsupported(QStringLiteral("DBMS_SESSION.SET_CONTEXT inside an expression (call it as a statement of a block)"));
        // Any other dotted name with arguments names no known routine.
        if (arguments) fail(Fault::InvalidIdentifier, fullName);

        // schema.table.column names the column through the table's bare name, which is the
        // alias that every schema-qualified table of a FROM list gets.
        const qsizetype skipped = stored.size() == 3 && m_scope.catalog.isSchema(stored.front()) ? 1 : 0;
        // For S.T.C where S is a schema, the written name is T.C. A name ending in .* keeps the
        // star and gets no type.
        QStringList written;
        for (qsizetype k = skipped; k < stored.size(); ++k)
            written << (e.nodes[size_t(k) * 2].isOperator(u"*") ? QStringLiteral("*") : m_scope.dialect->name(stored[k]));
        const FieldType type = lastNode.isOperator(u"*")
                                   ? FieldType::Unknown
                                   : columnTypeInScope(stored.mid(skipped), m_scope.tables, m_scope.catalog);
        resolve(e, written.join(u'.'), type);
    }

    // A routine the engine keeps as a stored function: called by name, its arguments (named
    // ones too) translated where the call stands.
    void storedRoutineCall(Expr &e, const OracleRoutine &routine) {
        // A procedure cannot stand in an expression.
        if (!routine.isFunction) fail(Fault::NotAFunction, routine.name);
        const SqlNode *arguments = std::as_const(e).d().arguments;
        const SqlNodes unmarked = arguments && holdsMark(e) ? withoutMarks(arguments->children) : SqlNodes();
        const NodeSpan callArguments = !unmarked.empty() ? NodeSpan(unmarked) : arguments ? NodeSpan(arguments->children) : NodeSpan();
        QStringList written;
        if (!callArguments.empty()) {
            for (NodeSpan argument : splitAt(callArguments, u',')) {
                QString named;
                // A named argument must name one of the routine's parameters and is written as
                // name => value. Each argument is translated on its own with the same scope and
                // ROWNUM use, so its parameters take markers in text order.
                if (argument.size() > 2 && argument[0].isName() && argument[1].isOperator(u"=>")) {
                    if (!routine.parameters.contains(oracleName(argument[0].token))) fail(Fault::WrongCallArguments, routine.name);
                    named = m_scope.dialect->name(argument[0].token) + QStringLiteral(" => ");
                    argument = argument.subspan(2);
                }
                if (argument.empty()) throwSyntaxError(QStringLiteral("missing expression in a list"));
                written << named + translateExpression(argument, m_scope, m_rownum);
            }
        }
        // The number of written arguments must equal the number of parameters, so none can be left
        // out.
        if (written.size() != routine.parameters.size()) fail(Fault::WrongCallArguments, routine.name);
        resolve(e, m_scope.dialect->routineName(routine.name) + u'(' + written.join(QStringLiteral(", ")) + u')', routine.returns);
    }

    // + - and * of known whole numbers are SQLite's own; anything else goes through the
    // functions that keep Oracle's conversions, dates and exact decimal results.
    void chain(Expr &e) {
        // whole tracks whether every operand so far is a whole number, and a step becomes SQLite's
        // own operator only while that holds. In 1 + 2 * x with x a Float column, the inner
        // Multiply is not whole, so Add stays ORA_ADD; 1 + 2 becomes NumberAdd.
        for (Expr &part : e.parts) rewrite(part);
        FieldType type = e.parts.front().type;
        bool whole = isWhole(e.parts.front());
        e.d().leftTypes.clear();
        for (size_t i = 0; i < e.d().ops.size(); ++i) {
            // leftTypes[i] is the type of everything before ops[i]; the typed emitter passes it to
            // the dialect.
            e.d().leftTypes.push_back(type);
            const FieldType right = e.parts[i + 1].type;
            Op &op = e.d().ops[i];
            whole = whole && isWhole(e.parts[i + 1]);
            switch (op) {
            // || always yields Text.
            case Op::Concat: type = FieldType::Text; break;
            case Op::Add:
            case Op::Subtract: {
                const bool plus = op == Op::Add;
                if (isNumber(type) && isNumber(right) && whole && isWhole(e.parts[i + 1])) op = plus ? Op::NumberAdd : Op::NumberSubtract;
                // Dates move by days and two dates differ by a number of days; additiveType gives
                // the result type.
                type = additiveType(plus, type, right);
                break;
            }
            case Op::Multiply:
                if (isNumber(type) && isNumber(right) && whole) op = Op::NumberMultiply;
                // * is typed Float whatever it multiplies; Divide, the default case, stays a call
                // and is typed Float too.
                type = FieldType::Float;
                break;
            default: type = FieldType::Float; break;
            }
        }
        e.type = type;
    }

    // Whether an operand, already rewritten, can only be a whole number: an integer, a literal
    // without a fraction, or SQLite's own arithmetic on such. Their sums need no decimal care.
    static bool isWhole(const Expr &e) {
        switch (e.kind) {
        case Expr::Kind::Sql:
            return e.type == FieldType::Integer ||
                   (e.type == FieldType::Float && !e.text.isEmpty() && std::all_of(e.text.begin(), e.text.end(), [](QChar c) { return c.isDigit(); }));
        case Expr::Kind::Negation: return e.number && isWhole(e.parts.front());
        case Expr::Kind::Chain:
            return std::all_of(e.d().ops.begin(), e.d().ops.end(),
                               [](Op op) { return op == Op::NumberAdd || op == Op::NumberSubtract || op == Op::NumberMultiply; }) &&
                   std::all_of(e.parts.begin(), e.parts.end(), [](const Expr &part) { return isWhole(part); });
        default: return e.type == FieldType::Integer;
        }
    }

    // The type of an Oracle + or - from the types of its operands: dates move by days, two
    // dates differ by a number of days, everything else is converted to numbers.
    static FieldType additiveType(bool plus, FieldType left, FieldType right) {
        // date + n is DateTime, date - date is Float, date - n is DateTime, date - unknown stays
        // Unknown, n + unknown is Unknown, and n - date is Float.
        const bool leftDate = left == FieldType::DateTime;
        const bool rightDate = right == FieldType::DateTime;
        if (plus && (leftDate || rightDate)) return FieldType::DateTime;
        if (!plus && leftDate && rightDate) return FieldType::Float;
        if (!plus && leftDate) return right == FieldType::Unknown ? FieldType::Unknown : FieldType::DateTime;
        if (left == FieldType::Unknown || right == FieldType::Unknown) return FieldType::Unknown;
        return FieldType::Float;
    }

    void call(Expr &e) {
        // The type is worked out from the rewritten argument types before builtin may replace the
        // node, and is set again afterwards, since builtin can turn the call into a Phrase or
        // Parentheses.
        const QString upper = e.text;
        std::vector<FieldType> types;
        types.reserve(e.parts.size());
        for (Expr &part : e.parts) {
            rewrite(part);
            types.push_back(part.type);
        }
        const FieldType type = callType(upper, types);
        const SqlNode *over = std::as_const(e).d().window;
        builtin(e);
        if (over) {
            // OVER is allowed only when the node is still a Call after builtin. DECODE, NVL2,
            // CAST, EXTRACT and a one-argument GREATEST become other kinds, and OVER is refused
            // after them.
            if (e.kind != Expr::Kind::Call) throwSyntaxError(QStringLiteral("OVER after %1").arg(upper));
            e.d().over = QStringLiteral(" OVER (") + window(over->children) + u')';
        }
        e.type = type;
    }

    static FieldType callType(const QString &upper, const std::vector<FieldType> &types) {
        // TRIM with a side from trimArguments is named "TRIM LEADING" and the like, which the
        // table does not hold.
        if (upper.startsWith(QStringLiteral("TRIM "))) return FieldType::Text;
        switch (resultKindOf(upper)) {
        case ResultKind::Text: return FieldType::Text;
        case ResultKind::Number: return FieldType::Float;
        case ResultKind::Date: return FieldType::DateTime;
        case ResultKind::AnyArgument: return firstKnown(types);
        case ResultKind::FirstArgument:
            // TRUNC and ROUND keep a date argument as a date, stay Unknown on an unknown first
            // argument, and are Float otherwise.
            return !types.empty() && types.front() == FieldType::DateTime ? FieldType::DateTime
                   : !types.empty() && types.front() == FieldType::Unknown ? FieldType::Unknown
                                                                           : FieldType::Float;
        case ResultKind::Decode: {
            // DECODE(subject, search, result, ..., default): the results and the default.
            std::vector<FieldType> results;
            // DECODE(x, s1, r1, s2, r2, d) has six types: the results at 2 and 4, plus the default
            // at 5, which is present only when the count is even.
            for (size_t k = 2; k < types.size(); k += 2) results.push_back(types[k]);
            if (types.size() % 2 == 0 && types.size() >= 4) results.push_back(types.back());
            return firstKnown(results);
        }
        case ResultKind::Nvl2: return types.size() == 3 ? firstKnown(std::span(types).subspan(1)) : FieldType::Unknown;
        // parts[1] is the type leaf that castArguments typed.
        case ResultKind::Cast: return types.size() == 2 ? types[1] : FieldType::Unknown;
        case ResultKind::Unknown: break;
        }
        return FieldType::Unknown;
    }

    // Oracle's built-ins as SQLite's functions or as CASE; any other name is left to SQLite,
    // which reports the ones it does not know.
    void builtin(Expr &e) {
        const QString &name = e.text;
        const auto count = int(e.parts.size());
        // A renamed function keeps its arguments; only its name changes, through the dialect.
        for (const RenamedFunction &f : kRenamed) {
            if (f.oracle != name) continue;
            if (count < f.minArguments || count > f.maxArguments) fail(Fault::WrongArgumentCount, name);
            e.text = m_scope.dialect->function(f.sqlite.toString());
            return;
        }
        if (name == u"DECODE") return decode(e);
        if (name == u"NVL2") {
            if (count != 3) fail(Fault::WrongArgumentCount, name);
            PhraseBuilder c(Expr::Role::Case);
            // NVL2(a, b, c) becomes (CASE WHEN (a) IS NOT NULL THEN (b) ELSE (c) END).
            c.word(QStringLiteral("CASE WHEN")).part(parenthesized(std::move(e.parts[0])));
            c.word(QStringLiteral("IS NOT NULL THEN")).part(parenthesized(std::move(e.parts[1])));
            c.word(QStringLiteral("ELSE")).part(parenthesized(std::move(e.parts[2]))).word(QStringLiteral("END"));
            e = parenthesized(c.done());
            return;
        }
        if (name == u"GREATEST" || name == u"LEAST") {
            // NULL when any argument is NULL, as SQLite's MAX and MIN of several arguments.
            if (count == 0) fail(Fault::WrongArgumentCount, name);
            // A single argument is returned as itself in parentheses; several arguments go to the
            // dialect's extreme function.
            if (count == 1) e = parenthesized(std::move(e.parts.front()));
            else e.text = m_scope.dialect->extreme(name == u"GREATEST");
            return;
        }
        if (name == u"TRIM") {
            // Plain TRIM(s), with no FROM, must have exactly one argument.
            if (count != 1) fail(Fault::WrongArgumentCount, name);
            e.text = m_scope.dialect->function(QStringLiteral("ORA_TRIM"));
            return;
        }
        if (name.startsWith(QStringLiteral("TRIM "))) {
            // TRIM LEADING, TRIM TRAILING and TRIM BOTH choose a left, right or two-sided trim;
            // the parts are already [source, characters].
            e.text = m_scope.dialect->function(name.endsWith(QStringLiteral("LEADING"))    ? QStringLiteral("ORA_LTRIM")
                                               : name.endsWith(QStringLiteral("TRAILING")) ? QStringLiteral("ORA_RTRIM")
                                                                                           : QStringLiteral("ORA_TRIM"));
            return;
        }
        if (name == u"CAST") {
            // Written as the Phrase CAST( x AS type ). The emitter puts no blank after '(' or
            // before ')', so the text is CAST(x AS type).
            e = PhraseBuilder().word(QStringLiteral("CAST(")).part(std::move(e.parts[0])).word(QStringLiteral("AS")).part(std::move(e.parts[1]))
                    .word(QStringLiteral(")")).done();
            return;
        }
        if (name == u"EXTRACT") {
            Expr strftime;
            strftime.kind = Expr::Kind::Call;
            strftime.text = m_scope.dialect->function(QStringLiteral("strftime"));
            strftime.parts = std::move(e.parts);
            // EXTRACT(YEAR FROM d) becomes CAST(strftime('%Y', d) AS INTEGER), with strftime's
            // name taken from the dialect.
            e = PhraseBuilder().word(QStringLiteral("CAST(")).part(std::move(strftime)).word(QStringLiteral("AS INTEGER)")).done();
            return;
        }
        if (name == u"RAISE_APPLICATION_ERROR")
            throwUnsupported(QStringLiteral("RAISE_APPLICATION_ERROR inside an expression (call it as a statement of a block)"));
        // The engine's own functions are for the statements it writes, never for the text a
        // user writes.
        if (QString(name).remove(u'"').startsWith(kEngineFunctionPrefix, Qt::CaseInsensitive)) fail(Fault::InvalidIdentifier, name);
        e.text = sqliteFunctionName(name);
    }

    // DECODE(x, a1, r1, ..., [default]): a search that matches NULL with NULL.
    void decode(Expr &e) const {
        // DECODE(x, a, r, d) becomes (CASE WHEN (x) <nullSafeEquals> (a) THEN (r) ELSE (d) END).
        // The subject is copied into every WHEN, so it is written once per search value. Without a
        // default the CASE has no ELSE and yields NULL.
        if (e.parts.size() < 3) fail(Fault::NotEnoughArguments, QStringLiteral("DECODE"));
        std::vector<Expr> arguments = std::move(e.parts);
        const Expr subject = parenthesized(std::move(arguments.front()));
        PhraseBuilder c(Expr::Role::Case);
        c.word(QStringLiteral("CASE"));
        size_t k = 1;
        for (; k + 1 < arguments.size(); k += 2) {
            c.word(QStringLiteral("WHEN")).part(subject).word(m_scope.dialect->nullSafeEquals()).part(parenthesized(std::move(arguments[k])));
            c.word(QStringLiteral("THEN")).part(parenthesized(std::move(arguments[k + 1])));
        }
        if (k < arguments.size()) c.word(QStringLiteral("ELSE")).part(parenthesized(std::move(arguments[k])));
        e = parenthesized(c.word(QStringLiteral("END")).done());
    }

    // The inside of OVER (...): PARTITION BY, ORDER BY and a frame, each optional.
    QString window(NodeSpan nodes) {
        const qsizetype size = qsizetype(nodes.size());
        qsizetype partition = -1, order = -1, frame = -1;
        // Finds where PARTITION BY, ORDER BY and the first ROWS or RANGE start. For PARTITION BY a
        // ORDER BY b ROWS ..., these are 0, 3 and 6.
        for (qsizetype i = 0; i < size; ++i) {
            if (isWordPair(nodes, i, u"PARTITION", u"BY")) partition = i;
            else if (isWordPair(nodes, i, u"ORDER", u"BY")) order = i;
            else if (frame < 0 && (nodes[i].isWord(u"ROWS") || nodes[i].isWord(u"RANGE"))) frame = i;
        }
        // Each clause runs up to the next clause start after it, or to the end, in whatever order
        // the clauses appear: endOf(0) is 3 in the example, so the partition list is just node 2.
        auto endOf = [&](qsizetype start) {
            qsizetype end = size;
            for (qsizetype other : {partition, order, frame})
                if (other > start && other < end) end = other;
            return end;
        };
        SqlWriter out;
        if (partition >= 0)
            out << QStringLiteral("PARTITION BY")
                << translateExpressionList(nodes.subspan(partition + 2, endOf(partition) - partition - 2), m_scope, m_rownum);
        if (order >= 0)
            out << QStringLiteral("ORDER BY") << translateOrderByItems(nodes.subspan(order + 2, endOf(order) - order - 2), m_scope);
        if (frame >= 0) {
            // The frame is copied word by word in upper case. Any node other than a plain word or
            // a number, such as a group or an operator, is refused.
            for (const SqlNode &node : nodes.subspan(frame, endOf(frame) - frame)) {
                if (node.group || (node.token.kind != SqlToken::Identifier && node.token.kind != SqlToken::Number))
                    throwUnsupported(QStringLiteral("This window frame"));
                out << node.token.text.toUpper();
            }
        }
        return out.text();
    }

    OracleScope &m_scope;
    RownumUse m_rownum;
};

// ---------------------------------------------------------------------------------------
// Stage 3: the tree written as SQLite SQL.

class Emitter {
public:
    explicit Emitter(const SqlDialect &dialect) : m_dialect(dialect) {}

    QString text(const Expr &e) {
        QString out;
        write(e, out);
        return out;
    }

private:
    const SqlDialect &m_dialect;

    // A Negation of a non-number is written into its own string first, because the dialect wraps
    // the whole operand text.
    void write(const Expr &e, QString &out) {
        switch (e.kind) {
        case Expr::Kind::Sql: out += e.text; return;
        case Expr::Kind::Call:
            out += e.text;
            out += u'(';
            for (size_t i = 0; i < e.parts.size(); ++i) {
                if (i) out += QStringLiteral(", ");
                write(e.parts[i], out);
            }
            out += u')';
            // over is empty unless the rewrite translated a window.
            out += e.d().over;
            return;
        case Expr::Kind::Parentheses:
            out += u'(';
            for (size_t i = 0; i < e.parts.size(); ++i) {
                if (i) out += QStringLiteral(", ");
                write(e.parts[i], out);
            }
            out += u')';
            return;
        case Expr::Kind::Negation:
            if (e.number) {
                out += QStringLiteral("(- ");
                write(e.parts.front(), out);
                out += u')';
            } else {
                QString operand;
                write(e.parts.front(), operand);
                out += m_dialect.negation(operand, e.parts.front().type);
            }
            return;
        case Expr::Kind::Chain: return chain(e, out);
        case Expr::Kind::Phrase: return phrase(e, out);
        case Expr::Kind::Name:
        case Expr::Kind::Parameter:
        case Expr::Kind::Subquery: break;  // the rewrite pass leaves none of these
        }
    }

    // Words and operands with single blanks between them, none inside parentheses. Whoever
    // writes before a phrase ends with a separator ("(", ", ", an operator) or nothing.
    static void joinWord(QString &out, const QString &word) {
        // An empty word slot writes nothing, so a phrase such as a = b starts straight with its
        // operand.
        if (word.isEmpty()) return;
        if (!out.isEmpty() && out.back() != u'(' && out.back() != u' ' && word.front() != u')') out += u' ';
        out += word;
    }

    void phrase(const Expr &e, QString &out) {
        const QStringList &words = e.d().words;
        for (size_t i = 0; i < e.parts.size(); ++i) {
            joinWord(out, words[qsizetype(i)]);
            // A blank goes before each operand unless the text already ends in '(' or a blank, so
            // "CAST(" followed by x gives CAST(x.
            if (!out.isEmpty() && out.back() != u'(' && out.back() != u' ') out += u' ';
            write(e.parts[i], out);
        }
        joinWord(out, words.back());
    }

    // A chain is written as prefixes and suffixes, so a long chain costs its length: the
    // value so far becomes the first argument of each step's function. SQLite's own + - *
    // group left to right as Oracle's do and need no parentheses, which would nest SQLite's
    // parser as deep as the chain is long. A run of || is one call of ORA_CONCAT, which
    // takes any number of arguments up to SQLite's limit of 127.
    void chain(const Expr &e, QString &out) {
        // Dialects with typedOperands build the value step by step instead. Otherwise every call
        // is opened first: a + b || c, with ops [Add, Concat], is written ORA_CONCAT(ORA_ADD(a,
        // b), c), while a || b || c is one call, ORA_CONCAT(a, b, c).
        if (m_dialect.typedOperands()) return typedChain(e, out);
        constexpr int kConcatArguments = 100;
        // For each step: the function it opens (nullptr for SQLite's operator, or for a ||
        // that continues the call before it), and whether the call closes after it.
        std::vector<const char *> opens(e.d().ops.size(), nullptr);
        std::vector<bool> closes(e.d().ops.size(), false);
        int concatArguments = 0;
        for (size_t i = 0; i < e.d().ops.size(); ++i) {
            // Once a call holds 100 arguments the next || opens a new call around it, keeping each
            // call below SQLite's argument limit.
            const bool continues = e.d().ops[i] == Op::Concat && i > 0 && e.d().ops[i - 1] == Op::Concat && concatArguments < kConcatArguments;
            if (continues) {
                closes[i - 1] = false;
                ++concatArguments;
            } else if (e.d().ops[i] == Op::Concat) {
                concatArguments = 2;
            }
            if (!continues) opens[i] = function(e.d().ops[i]);
            // Every function step closes its call; a continuing || has already cleared the
            // previous step's close, so the call closes only after its last argument.
            closes[i] = function(e.d().ops[i]) != nullptr;
        }
        // Calls are opened in reverse, so the first step's call lies innermost around parts[0].
        for (size_t i = e.d().ops.size(); i-- > 0;)
            if (opens[i]) out += QLatin1StringView(opens[i]);
        write(e.parts.front(), out);
        for (size_t i = 0; i < e.d().ops.size(); ++i) {
            switch (e.d().ops[i]) {
            case Op::NumberAdd: out += QLatin1StringView(" + "); break;
            case Op::NumberSubtract: out += QLatin1StringView(" - "); break;
            case Op::NumberMultiply: out += QLatin1StringView(" * "); break;
            // A function step writes its right operand as the next argument of the open call.
            default: out += QLatin1StringView(", "); break;
            }
            write(e.parts[i + 1], out);
            if (closes[i]) out += u')';
        }
    }

    // Each step a call around the value before it, its operands converted as the engine's
    // functions take them; a run of || is one call.
    void typedChain(const Expr &e, QString &out) {
        // value holds the text so far and is wrapped by each step. Number steps stay infix. Add,
        // Subtract, Multiply and Divide become the dialect's arithmeticCall, with the function
        // name stripped of its '(' and both operand types.
        constexpr qsizetype kConcatArguments = 100;
        const std::vector<Op> &ops = e.d().ops;
        const std::vector<FieldType> &leftTypes = e.d().leftTypes;
        QString value;
        write(e.parts.front(), value);
        for (size_t i = 0; i < ops.size();) {
            QString right;
            write(e.parts[i + 1], right);
            const FieldType rightType = e.parts[i + 1].type;
            switch (ops[i]) {
            case Op::NumberAdd: value += QStringLiteral(" + ") + right; ++i; continue;
            case Op::NumberSubtract: value += QStringLiteral(" - ") + right; ++i; continue;
            case Op::NumberMultiply: value += QStringLiteral(" * ") + right; ++i; continue;
            case Op::Concat: {
                QStringList operands{m_dialect.concatOperand(value, leftTypes[i]), m_dialect.concatOperand(right, rightType)};
                // Following || operands are gathered into the same call, up to 100 arguments. Each
                // operand, the value so far included, passes through concatOperand with its type.
                for (++i; i < ops.size() && ops[i] == Op::Concat && operands.size() < kConcatArguments; ++i) {
                    QString next;
                    write(e.parts[i + 1], next);
                    operands << m_dialect.concatOperand(next, e.parts[i + 1].type);
                }
                value = m_dialect.function(QStringLiteral("ORA_CONCAT")) + u'(' + operands.join(QStringLiteral(", ")) + u')';
                continue;
            }
            default:
                value = m_dialect.arithmeticCall(QString::fromLatin1(function(ops[i])).chopped(1), value, leftTypes[i], right, rightType);
                ++i;
                continue;
            }
        }
        out += value;
    }

    // nullptr marks the Number ops, which SQLite writes as its own operators.
    static const char *function(Op op) {
        switch (op) {
        case Op::Concat: return "ORA_CONCAT(";
        case Op::Add: return "ORA_ADD(";
        case Op::Subtract: return "ORA_SUB(";
        case Op::Multiply: return "ORA_MUL(";
        case Op::Divide: return "ORA_DIV(";
        default: return nullptr;
        }
    }
};

} // namespace

bool isExpressionKeyword(const SqlNode &node) {
    return node.is(ExpressionWord);
}

TypedSql translateTypedExpression(NodeSpan nodes, OracleScope &scope, RownumUse rownum) {
    // The tree is parsed whole, rewritten once and emitted. The returned type is the root's after
    // the rewrite, and Unknown where it could not be determined.
    Expr tree = Parser(nodes, scope).whole();
    Rewriter(scope, rownum).rewrite(tree);
    return {Emitter(*scope.dialect).text(tree), tree.type};
}

QString translateExpression(NodeSpan nodes, OracleScope &scope, RownumUse rownum) {
    return translateTypedExpression(nodes, scope, rownum).sql;
}

QStringList translateExpressionItems(NodeSpan nodes, OracleScope &scope, RownumUse rownum) {
    // One Rewriter serves all items, and each item is rewritten and emitted before the next, so
    // markers follow the items' order.
    std::vector<Expr> items = Parser(nodes, scope).list();
    Rewriter rewriter(scope, rownum);
    Emitter emitter(*scope.dialect);
    QStringList out;
    for (Expr &item : items) {
        rewriter.rewrite(item);
        out << emitter.text(item);
    }
    return out;
}

QString translateExpressionList(NodeSpan nodes, OracleScope &scope, RownumUse rownum) {
    return translateExpressionItems(nodes, scope, rownum).join(QStringLiteral(", "));
}

// Holds a condition's tree behind a pointer, so that WhereCondition can carry it without exposing
// Expr; the deleter is defined here, where the type is complete.
struct ConditionTree {
    Expr root;
};

void ConditionTreeDeleter::operator()(ConditionTree *tree) const { delete tree; }

namespace {

bool isRownum(const Expr &e) {
    // Matches only the unrewritten name ROWNUM, so it must run before the tree is rewritten.
    return e.kind == Expr::Kind::Name && e.nodes.size() == 1 && e.nodes.front().isWord(u"ROWNUM");
}

bool holdsRownum(const Expr &e) {
    if (isRownum(e)) return true;
    for (const Expr &part : e.parts)
        if (holdsRownum(part)) return true;
    return false;
}


// The operator to use when ROWNUM stands on the right: 5 > ROWNUM means ROWNUM < 5. = and <> are
// unchanged.
QString mirrored(const QString &op) {
    if (op == u">=") return QStringLiteral("<=");
    if (op == u">") return QStringLiteral("<");
    if (op == u"<=") return QStringLiteral(">=");
    if (op == u"<") return QStringLiteral(">");
    return op;
}

} // namespace

namespace {

void collectColumns(const Expr &e, std::vector<ColumnInCondition> &columns) {
    // Every Name without an argument group and not ending in .* is a column reference, recorded
    // with its names and whether (+) followed. The parts of a routine call, read in a WHERE, are
    // searched too.
    if (e.kind == Expr::Kind::Name && !e.d().arguments && !e.nodes.back().isOperator(u"*")) {
        QStringList parts;
        for (size_t k = 0; k < e.nodes.size(); k += 2) parts << oracleName(e.nodes[k].token);
        columns.push_back({parts, e.marked});
    }
    for (const Expr &part : e.parts) collectColumns(part, columns);
}

} // namespace

// Reads the unrewritten tree, so it must run before translateCondition, whose rewrite turns names
// into Sql leaves.
std::vector<ColumnInCondition> columnsOf(const WhereCondition &condition) {
    std::vector<ColumnInCondition> columns;
    collectColumns(condition.tree->root, columns);
    return columns;
}

// With topLevelOr set there is one condition, the whole WHERE, and every condition carries the
// flag. marked and rownum are read from the unrewritten trees for the query stage.
std::vector<WhereCondition> parseWhere(NodeSpan where, OracleScope &scope) {
    bool topLevelOr = false;
    std::vector<std::pair<Expr, NodeSpan>> parts = Parser(where, scope, true).conjuncts(topLevelOr);
    std::vector<WhereCondition> conditions;
    conditions.reserve(parts.size());
    for (auto &[tree, text] : parts) {
        WhereCondition condition;
        condition.text = text;
        condition.topLevelOr = topLevelOr;
        condition.marked = holdsMark(tree);
        condition.rownum = holdsRownum(tree);
        condition.tree.reset(new ConditionTree{std::move(tree)});
        conditions.push_back(std::move(condition));
    }
    return conditions;
}

// Rewrites the stored tree in place, so each condition can be translated only once. A marked
// condition is refused unless the caller has placed its outer join, and ROWNUM is refused here.
QString translateCondition(WhereCondition &condition, OracleScope &scope, bool outerJoinPlaced) {
    if (condition.marked && !outerJoinPlaced) refuseOuterJoinMarker();
    Expr &root = condition.tree->root;
    Rewriter(scope, RownumUse::Refused).rewrite(root);
    return Emitter(*scope.dialect).text(root);
}

std::optional<RownumComparison> rownumComparison(WhereCondition &condition, OracleScope &scope) {
    Expr &root = condition.tree->root;
    // Matches only a bare comparison: the words must be ['', op, ''], so a condition such as NOT
    // ROWNUM < 5 does not match. ROWNUM may stand on either side, but the bound must not contain
    // ROWNUM.
    if (root.kind != Expr::Kind::Phrase || root.role != Expr::Role::Condition || root.parts.size() != 2) return std::nullopt;
    const QStringList &words = root.d().words;
    if (!words[0].isEmpty() || !words[2].isEmpty()) return std::nullopt;
    const QString &op = words[1];
    if (op != u"=" && op != u"<>" && op != u"<" && op != u">" && op != u"<=" && op != u">=") return std::nullopt;
    const bool rownumFirst = isRownum(root.parts[0]);
    if (!rownumFirst && !isRownum(root.parts[1])) return std::nullopt;
    Expr &bound = root.parts[rownumFirst ? 1 : 0];
    if (holdsRownum(bound)) return std::nullopt;
    RownumComparison comparison;
    comparison.op = rownumFirst ? op : mirrored(op);
    bool integer = false;
    // A number literal whose whole text is an integer becomes integer: 10 gives 10. A bound such
    // as 10.5 or :n is rewritten and emitted as bound text instead.
    if (bound.kind == Expr::Kind::Sql && bound.type == FieldType::Float) {
        const qlonglong value = bound.text.toLongLong(&integer);
        if (integer) comparison.integer = value;
    }
    if (!integer) {
        Rewriter(scope, RownumUse::Refused).rewrite(bound);
        comparison.bound = Emitter(*scope.dialect).text(bound);
    }
    return comparison;
}

// True for a node that can end an expression: a group, a literal, a parameter, a name, or the
// keywords END and NULL. Operators, punctuation and other expression keywords cannot end one.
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

// Each comma-separated argument yields one number: NUMBER(10,2) gives (10,2), VARCHAR2(20 CHAR)
// gives (20), and NUMBER(*,0) gives (38,0). An argument holding only BYTE or CHAR is a missing
// size.
QString typeArguments(const SqlNode &group) {
    QStringList numbers;
    for (NodeSpan argument : splitAt(group.children, u',')) {
        QString number;
        for (const SqlNode &node : argument) {
            if (node.isOperator(u"*")) number = QStringLiteral("38");  // NUMBER(*,0): Oracle's full precision
            else if (!node.group && node.token.kind == SqlToken::Number) number = node.token.text;
            else if (node.isWord(u"BYTE") || node.isWord(u"CHAR")) continue;
            else throwUnsupported(QStringLiteral("The type argument '%1'").arg(oracleText(argument)));
        }
        if (number.isEmpty()) throwSyntaxError(QStringLiteral("missing size in a data type"));
        numbers << number;
    }
    return u'(' + numbers.join(u',') + u')';
}

} // namespace

// Words come before at most one group: VARCHAR2(20 CHAR) becomes VARCHAR2 CHAR(20), and
// NUMBER(10,2) stays NUMBER(10,2). A word after the group, a second group, or a group with no word
// before it is refused, as is any type with WITH or TYPE among its words.
QString translateDataType(NodeSpan typeNodes) {
    if (typeNodes.empty()) throwSyntaxError(QStringLiteral("missing data type"));
    QStringList words;
    QString arguments;
    for (const SqlNode &node : typeNodes) {
        if (node.group && arguments.isEmpty() && !words.isEmpty()) {
            arguments = typeArguments(node);
            // VARCHAR2(n CHAR) is kept as VARCHAR2 CHAR(n): SQLite takes only numbers in the parentheses.
            for (const SqlNode &child : node.children)
                if (child.isWord(u"CHAR") && words.size() == 1 && words.front() != u"CHAR") words << QStringLiteral("CHAR");
        } else if (node.isIdentifier() && arguments.isEmpty()) {
            words << node.token.text.toUpper();
        } else {
            throwUnsupported(QStringLiteral("The data type '%1'").arg(oracleText(typeNodes)));
        }
    }
    if (words.contains(QStringLiteral("WITH")) || words.contains(QStringLiteral("TYPE")))
        throwUnsupported(QStringLiteral("The data type '%1'").arg(oracleText(typeNodes)));
    return words.join(u' ') + arguments;
}

} // namespace nexor::db::sqlite
