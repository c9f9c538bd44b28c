/*
 * Translates an Oracle expression that has already been parsed into nodes into SQLite text,
 * refusing by a throw the Oracle features it cannot express. The work runs in layers. expression
 * cuts at comparisons, commas and logical words. segment turns || chains into ORA_CONCAT. operand
 * turns binary + and - into left-nested ORA_ADD and ORA_SUB. primaries writes literals, names,
 * calls, groups and CASE. Each layer skips a CASE ... END as one unit, and CASE bodies, call
 * arguments and parenthesised lists recurse back to expression. The shared OracleScope supplies
 * the catalog, bind parameters and trigger context, and RownumUse decides whether ROWNUM may
 * appear.
 */
#include "core/db/sqlite/oracle_expression.h"

#include "core/db/sqlite/oracle_builtin_calls.h"
#include "core/db/sqlite/oracle_date_format.h"
#include "core/db/sqlite/oracle_errors.h"
#include "core/db/sqlite/oracle_names.h"
#include "core/db/sqlite/oracle_order_by.h"
#include "core/db/sqlite/oracle_query.h"
#include "core/db/sqlite/oracle_routines.h"
#include "core/db/sqlite/oracle_sql_writer.h"

#include <QSet>

namespace nexor::db::sqlite {

namespace {

// expression cuts at these words and word() writes them through uppercased; NULL is in the set,
// but isSegmentBoundary and endsExpression treat it as a value.
const QSet<QString> &expressionKeywords() {
    static const QSet<QString> words{
        QStringLiteral("AND"),  QStringLiteral("OR"),      QStringLiteral("NOT"),    QStringLiteral("IS"),
        QStringLiteral("NULL"), QStringLiteral("LIKE"),    QStringLiteral("ESCAPE"), QStringLiteral("BETWEEN"),
        QStringLiteral("IN"),   QStringLiteral("EXISTS"),  QStringLiteral("CASE"),   QStringLiteral("WHEN"),
        QStringLiteral("THEN"), QStringLiteral("ELSE"),    QStringLiteral("END"),    QStringLiteral("DISTINCT"),
        QStringLiteral("ALL"),  QStringLiteral("ASC"),     QStringLiteral("DESC"),   QStringLiteral("AS"),
    };
    return words;
}

// Words of hierarchical queries and quantified comparisons that SQLite lacks.
const QSet<QString> &refusedWords() {
    static const QSet<QString> words{
        QStringLiteral("PRIOR"), QStringLiteral("LEVEL"), QStringLiteral("CONNECT_BY_ROOT"),
        QStringLiteral("ANY"),   QStringLiteral("SOME"),  QStringLiteral("INTERVAL"),
    };
    return words;
}

// word() writes each of these as ORA_SYSDATE(), so all five read the clock through the same
// function.
const QSet<QString> &clockWords() {
    static const QSet<QString> words{QStringLiteral("SYSDATE"), QStringLiteral("SYSTIMESTAMP"),
                                     QStringLiteral("CURRENT_DATE"), QStringLiteral("CURRENT_TIMESTAMP"),
                                     QStringLiteral("LOCALTIMESTAMP")};
    return words;
}

// Only a non-group operator token counts; '!=' is later written as '<>' by comparison().
bool isComparison(const SqlNode &node) {
    static const QStringList ops{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<"),
                                 QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">=")};
    return !node.group && node.token.kind == SqlToken::Operator && ops.contains(node.token.text);
}

// Concatenation binds tighter than these, so they end the operands of a || chain.
bool isSegmentBoundary(const SqlNode &node) {
    // NULL is excluded because it is an operand, as in 'a' || NULL, and must stay inside the ||
    // chain.
    return isComparison(node) || node.isPunct(u',') || (isExpressionKeyword(node) && !node.isWord(u"NULL"));
}

QString keyword(const SqlNode &node) { return node.token.text.toUpper(); }

// Index of the END that closes the CASE at nodes[caseIndex], nested CASEs skipped.
size_t caseEnd(NodeSpan nodes, size_t caseIndex) {
    // depth starts at zero and the first node is the CASE itself, so it becomes 1; in CASE WHEN x
    // THEN CASE WHEN y THEN 1 END END the second END is returned.
    int depth = 0;
    for (size_t i = caseIndex; i < nodes.size(); ++i) {
        if (nodes[i].isWord(u"CASE")) ++depth;
        else if (nodes[i].isWord(u"END") && --depth == 0) return i;
    }
    throwSyntaxError(QStringLiteral("CASE without END"));
}

// Function names are never keywords where they stand, so only odd characters need quotes.
QString sqliteFunctionName(const QString &upper) {
    // NVL2 or ORA_ADD pass unchanged; any character outside A-Z, 0-9 and '_' sends the whole name
    // through sqliteName.
    for (QChar c : upper)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')) return sqliteName(upper);
    return upper;
}

// Holds the scope and the ROWNUM rule for one translation. Each public entry point makes a fresh
// one, and nested parts (CASE bodies, call arguments, lists, window clauses) recurse into
// expression() on the same object.
class ExpressionTranslator {
public:
    ExpressionTranslator(OracleScope &scope, RownumUse rownum) : m_scope(scope), m_rownum(rownum) {}

    // Walks the top-level nodes, cutting at each boundary; the run between two boundaries goes to
    // segmentAt, and the boundary is written normalized. 'a' || 'b' = 'ab' AND 1 < 2 writes, in
    // order, ORA_CONCAT('a', 'b'), =, 'ab', AND, 1, <, 2.
    QString expression(NodeSpan nodes) {
        SqlWriter out;
        size_t start = 0;
        for (size_t i = 0; i < nodes.size(); ++i) {
            // A whole CASE ... END is one value, which may stand beside || or + like any other.
            if (nodes[i].isWord(u"CASE")) {
                // Jumps to END; the loop's ++i then moves past it, so words inside the CASE never
                // cut the outer expression.
                i = caseEnd(nodes, i);
                continue;
            }
            if (!isSegmentBoundary(nodes[i])) continue;
            if (i > start) out << segmentAt(nodes, start, i);
            out << (isComparison(nodes[i]) ? comparison(nodes[i]) : nodes[i].isPunct(u',') ? QStringLiteral(",") : keyword(nodes[i]));
            start = i + 1;
        }
        if (start < nodes.size()) out << segmentAt(nodes, start, nodes.size());
        return out.text();
    }

    // Each comma-separated item is translated on its own; an empty item, as in f(1,,2), throws.
    QString list(NodeSpan nodes) {
        QStringList items;
        for (NodeSpan item : splitAt(nodes, u',')) {
            if (item.empty()) throwSyntaxError(QStringLiteral("missing expression in a list"));
            items << expression(item);
        }
        return items.join(QStringLiteral(", "));
    }

private:
    static QString comparison(const SqlNode &node) {
        return node.token.text == u"!=" ? QStringLiteral("<>") : node.token.text;
    }

    // The run nodes[start, end) between two boundaries. A subquery right after IN, EXISTS
    // or ALL stands for its rows; anywhere else a subquery is a single value.
    QString segmentAt(NodeSpan nodes, size_t start, size_t end) {
        const NodeSpan run = nodes.subspan(start, end - start);
        // Looks one node back, at the boundary before the run. x IN (SELECT ...) keeps the rows
        // form, whereas x = (SELECT ...) reaches group() and is translated as a single value.
        const bool afterRowsKeyword = start > 0 && (nodes[start - 1].isWord(u"IN") || nodes[start - 1].isWord(u"EXISTS") ||
                                                    nodes[start - 1].isWord(u"ALL"));
        if (afterRowsKeyword && run.size() == 1 && run.front().isSubquery())
            return u'(' + translateQuery(run.front().children, m_scope) + u')';
        return segment(run);
    }

    // A run without comparison or logical words. Oracle's || takes NULL as '' and gives
    // NULL for an empty result; ORA_CONCAT does just that.
    QString segment(NodeSpan nodes) {
        // Splits on || while skipping CASE blocks; with no || the run is one operand and gets no
        // ORA_CONCAT wrapper.
        std::vector<NodeSpan> operands;
        size_t start = 0;
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].isWord(u"CASE")) i = caseEnd(nodes, i);
            if (!nodes[i].isOperator(u"||")) continue;
            operands.push_back(nodes.subspan(start, i - start));
            start = i + 1;
        }
        if (operands.empty()) return operand(nodes);
        operands.push_back(nodes.subspan(start));
        QStringList texts;
        for (NodeSpan part : operands) {
            // A leading or trailing ||, as in 'a' ||, leaves an empty part here.
            if (part.empty()) throwSyntaxError(QStringLiteral("missing operand of ||"));
            texts << operand(part);
        }
        return QStringLiteral("ORA_CONCAT(") + texts.join(QStringLiteral(", ")) + u')';
    }

    // Oracle's + and - add days to dates, and the translator cannot tell a DATE column from
    // a number: ORA_ADD and ORA_SUB decide by the values. * and / bind tighter and stay.
    QString operand(NodeSpan nodes) {
        std::vector<size_t> additive;
        // A + or - is binary only right after a node that can end a value. In 2 * -1 the minus
        // follows * and stays in the primaries as a sign.
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].isWord(u"CASE")) i = caseEnd(nodes, i);
            else if (i > 0 && (nodes[i].isOperator(u"+") || nodes[i].isOperator(u"-")) && endsExpression(nodes[i - 1])) additive.push_back(i);
        }
        if (additive.empty()) return primaries(nodes);
        QString result = primaries(nodes.first(additive.front()));
        // Left-folds, so 1 + 2 - 3 gives ORA_SUB(ORA_ADD(1, 2), 3), which keeps left-to-right
        // evaluation.
        for (size_t k = 0; k < additive.size(); ++k) {
            const size_t start = additive[k] + 1;
            const size_t end = k + 1 < additive.size() ? additive[k + 1] : nodes.size();
            // Only a trailing operator, as in 1 +, leaves an empty right operand.
            if (start >= end) throwSyntaxError(QStringLiteral("missing operand of %1").arg(nodes[additive[k]].token.text));
            result = QStringLiteral("%1(%2, %3)")
                         .arg(nodes[additive[k]].isOperator(u"+") ? QStringLiteral("ORA_ADD") : QStringLiteral("ORA_SUB"), result,
                              primaries(nodes.subspan(start, end - start)));
        }
        return result;
    }


    // Writes the remaining nodes in order. Each branch returns the index after what it consumed,
    // because names, calls, typed literals and CASE can take several nodes.
    QString primaries(NodeSpan nodes) {
        SqlWriter out;
        size_t i = 0;
        while (i < nodes.size()) {
            const SqlNode &node = nodes[i];
            if (node.group) {
                out << group(node);
                ++i;
                continue;
            }
            if (node.isWord(u"CASE")) {
                i = caseExpression(nodes, i, out);
                continue;
            }
            const SqlToken &token = node.token;
            switch (token.kind) {
            case SqlToken::String:
                // Oracle treats '' as NULL, so an empty string literal is written as NULL; any
                // other string keeps its original token text.
                out << (token.value().isEmpty() ? QStringLiteral("NULL") : token.text);
                ++i;
                break;
            case SqlToken::Number:
                out << token.text;
                ++i;
                break;
            case SqlToken::Parameter:
                i = parameter(nodes, i, out);
                break;
            case SqlToken::Identifier:
            case SqlToken::QuotedIdentifier:
                i = name(nodes, i, out);
                break;
            case SqlToken::Operator:
                out << operatorText(token);
                ++i;
                break;
            default:
                // Punctuation that reaches this layer is out of place; a ';' gets its own message.
                if (token.isPunct(u';')) throwSyntaxError(QStringLiteral("';' inside a statement"));
                throwSyntaxError(QStringLiteral("unexpected '%1'").arg(token.text));
            }
        }
        return out.text();
    }

    // CASE ... END; returns the index after END.
    size_t caseExpression(NodeSpan nodes, size_t caseIndex, SqlWriter &out) {
        const size_t end = caseEnd(nodes, caseIndex);
        // CASE END with nothing between is refused. Otherwise WHEN, THEN and ELSE are boundaries
        // for expression(), so each branch is translated like any expression.
        if (end == caseIndex + 1) throwSyntaxError(QStringLiteral("CASE without WHEN"));
        out << QStringLiteral("CASE") << expression(nodes.subspan(caseIndex + 1, end - caseIndex - 1)) << QStringLiteral("END");
        return end + 1;
    }

    static QString operatorText(const SqlToken &token) {
        const QString &op = token.text;
        if (op == u"::") throwUnsupported(QStringLiteral("The operator '::'"));
        if (op == u":=") throwUnsupported(QStringLiteral("Assignment (:=) outside PL/SQL"));
        if (op == u"=>" || op == u"**" || op == u"@" || op == u"^" || op == u"~" || op == u"?")
            throwUnsupported(QStringLiteral("The operator '%1'").arg(op));
        return op;
    }

    size_t parameter(NodeSpan nodes, size_t i, SqlWriter &out) {
        const SqlToken &token = nodes[i].token;
        const QString upper = token.value().toUpper();
        // In a trigger body :NEW.col and :OLD.col become NEW.col and OLD.col, the form SQLite
        // triggers use; any other bind there is refused, since SQLite triggers take no bound
        // parameters.
        if (m_scope.triggerBody) {
            if ((upper == u"NEW" || upper == u"OLD") && i + 2 < nodes.size() && nodes[i + 1].isPunct(u'.') && nodes[i + 2].isName()) {
                out << upper + u'.' + sqliteName(nodes[i + 2].token);
                return i + 3;
            }
            throwUnsupported(QStringLiteral("A bind variable (%1) inside a trigger").arg(token.text));
        }
        // Outside triggers, the scope's parameter list supplies the placeholder for this bind
        // name.
        out << m_scope.parameters.marker(token.value());
        return i + 1;
    }

    QString group(const SqlNode &node) {
        // (+) is refused here because only the WHERE handling of comma-joined FROM lists accepts
        // it. A subquery in this position is a single value; any other group is a parenthesised
        // list, as in (1, 2) after IN.
        if (node.isOuterJoinMarker())
            throwUnsupported(QStringLiteral("The outer-join marker (+) outside an AND-ed WHERE condition of a comma-joined FROM list"));
        if (node.isSubquery()) return u'(' + translateQuery(node.children, m_scope, QueryUse::SingleValue) + u')';
        if (node.children.empty()) return QStringLiteral("()");
        return u'(' + list(node.children) + u')';
    }

    // A name, a dotted name or a call; returns the index after what it consumed.
    size_t name(NodeSpan nodes, size_t i, SqlWriter &out) {
        // Gathers name.name and name.* parts; a group right after the last part makes this a call.
        std::vector<const SqlNode *> parts{&nodes[i]};
        size_t next = i + 1;
        while (next + 1 < nodes.size() && nodes[next].isPunct(u'.') &&
               (nodes[next + 1].isName() || nodes[next + 1].isOperator(u"*"))) {
            parts.push_back(&nodes[next + 1]);
            next += 2;
        }
        const SqlNode *arguments = next < nodes.size() && nodes[next].group ? &nodes[next] : nullptr;
        // One part that isIdentifier accepts is a plain word or a function call; anything else
        // goes to dottedName, which also resolves sequences and catalog routines.
        if (parts.size() == 1 && parts.front()->isIdentifier()) {
            refuseWord(parts.front()->token.text.toUpper());
            return arguments ? call(nodes, next, out) : word(nodes, i, out);
        }
        return dottedName(parts, arguments, next, out);
    }

    static void refuseWord(const QString &upper) {
        if (!refusedWords().contains(upper)) return;
        if (upper == u"ANY" || upper == u"SOME") throwUnsupported(QStringLiteral("A comparison with %1").arg(upper));
        if (upper == u"INTERVAL") throwUnsupported(QStringLiteral("INTERVAL arithmetic"));
        throwUnsupported(QStringLiteral("A hierarchical query (%1)").arg(upper));
    }

    // The checks run in order: keywords, clock words, USER, ROWNUM, typed literals. Whatever is
    // left is written as a name through sqliteName.
    size_t word(NodeSpan nodes, size_t i, SqlWriter &out) {
        const SqlNode &node = nodes[i];
        const QString upper = node.token.text.toUpper();
        if (expressionKeywords().contains(upper)) {
            out << upper;
        } else if (clockWords().contains(upper)) {
            out << QStringLiteral("ORA_SYSDATE()");
        } else if (upper == u"USER") {
            out << QStringLiteral("ORA_SYS_CONTEXT('USERENV', 'SESSION_USER')");
        } else if (upper == u"ROWNUM") {
            // Any RownumUse other than RowNumber refuses ROWNUM; ROW_NUMBER() OVER () numbers the
            // rows without any ordering of its own.
            if (m_rownum != RownumUse::RowNumber)
                throwUnsupported(QStringLiteral("ROWNUM here (only in a select list or as WHERE ROWNUM <= n)"));
            out << QStringLiteral("(ROW_NUMBER() OVER ())");
        } else if ((upper == u"DATE" || upper == u"TIMESTAMP") && i + 1 < nodes.size() &&
                   nodes[i + 1].token.kind == SqlToken::String && !nodes[i + 1].group) {
            // DATE or TIMESTAMP followed by a plain string literal consumes both nodes. The string
            // must parse as an ISO date-time, else dateLiteral throws ORA-01861, and it is
            // rewritten in normalized ISO text.
            out << sqlStringLiteral(dateLiteral(nodes[i + 1].token.value()));
            return i + 2;
        } else {
            out << sqliteName(node.token);
        }
        return i + 1;
    }

    static QString dateLiteral(const QString &text) {
        const auto value = parseIsoDateTime(text);
        if (!value) throw DatabaseError(QStringLiteral("ORA-01861: literal does not match format string: '%1'").arg(text));
        return isoDateTimeText(*value);
    }

    size_t call(NodeSpan nodes, size_t groupIndex, SqlWriter &out) {
        // The function name is the node just before the argument group.
        const QString upper = nodes[groupIndex - 1].token.text.toUpper();
        const NodeSpan arguments = nodes[groupIndex].children;
        // translateBuiltinCall gets the raw arguments and a callback into expression(). When it
        // declines, the call is written with its uppercased name and the arguments translated as a
        // list.
        const auto translated = translateBuiltinCall(upper, arguments, [this](NodeSpan argument) { return expression(argument); });
        QString text = translated ? *translated : sqliteFunctionName(upper) + u'(' + (arguments.empty() ? QString() : list(arguments)) + u')';
        // The returned index is past the group, or past OVER (...) when a window follows.
        size_t next = groupIndex + 1;
        if (next + 1 < nodes.size() && nodes[next].isWord(u"OVER") && nodes[next + 1].group) {
            text += QStringLiteral(" OVER (") + window(nodes[next + 1].children) + u')';
            next += 2;
        } else if (next < nodes.size() && nodes[next].isWord(u"KEEP")) {
            throwUnsupported(QStringLiteral("KEEP (DENSE_RANK ...)"));
        }
        out << text;
        return next;
    }

    // The inside of OVER (...): PARTITION BY, ORDER BY and a frame, each optional.
    QString window(NodeSpan nodes) {
        const qsizetype size = qsizetype(nodes.size());
        qsizetype partition = -1, order = -1, frame = -1;
        // Records where PARTITION BY and ORDER BY start (a later repeat overwrites) and where the
        // first ROWS or RANGE starts. Each clause runs to the nearest later start and is written
        // in the fixed order PARTITION, ORDER, frame, whatever the input order.
        for (qsizetype i = 0; i < size; ++i) {
            if (isWordPair(nodes, i, u"PARTITION", u"BY")) partition = i;
            else if (isWordPair(nodes, i, u"ORDER", u"BY")) order = i;
            else if (frame < 0 && (nodes[i].isWord(u"ROWS") || nodes[i].isWord(u"RANGE"))) frame = i;
        }
        // For PARTITION BY a ORDER BY b ROWS UNBOUNDED PRECEDING the starts are 0, 3 and 6 and
        // size is 9. endOf(0) is 3, so the partition list is node 2. endOf(6) is 9, so the frame
        // is nodes 6 to 8.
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
                // Only words and numbers may appear in a frame: ROWS BETWEEN UNBOUNDED PRECEDING
                // AND CURRENT ROW passes, while a frame holding a group or an operator is refused.
                if (node.group || (node.token.kind != SqlToken::Identifier && node.token.kind != SqlToken::Number))
                    throwUnsupported(QStringLiteral("This window frame"));
                out << node.token.text.toUpper();
            }
        }
        return out.text();
    }

    size_t dottedName(const std::vector<const SqlNode *> &parts, const SqlNode *arguments, size_t next, SqlWriter &out) {
        QStringList stored;
        // Parts are read in stored form by oracleName, so the sequence and routine lookups below
        // compare stored names.
        for (const SqlNode *part : parts) stored << (part->isOperator(u"*") ? QStringLiteral("*") : oracleName(part->token));
        const QString fullName = stored.join(u'.');
        const QString last = stored.back();

        // seq.NEXTVAL or schema.seq.NEXTVAL without arguments. The sequence must be in the
        // catalog, or ORA-02289 is thrown; its stored name is passed as a string to ORA_NEXTVAL or
        // ORA_CURRVAL.
        if (!arguments && parts.size() >= 2 && parts.back()->isIdentifier() && (last == u"NEXTVAL" || last == u"CURRVAL")) {
            const QString sequence = stored.mid(0, stored.size() - 1).join(u'.');
            if (!m_scope.catalog.isSequence(sequence))
                throw DatabaseError(QStringLiteral("ORA-02289: sequence does not exist: %1").arg(sequence));
            out << QStringLiteral("ORA_%1(%2)").arg(last, sqlStringLiteral(sequence));
            return next;
        }
        if (const OracleRoutine *routine = m_scope.catalog.routine(fullName)) {
            out << expandFunctionCall(*routine, arguments ? NodeSpan(arguments->children) : NodeSpan(), m_scope);
            // A catalog routine is expanded in place; when it was given arguments the group is
            // consumed too, hence next + 1.
            return arguments ? next + 1 : next;
        }
        if (fullName == u"DBMS_SESSION.SET_CONTEXT")
            throwUnsupported(QStringLiteral("DBMS_SESSION.SET_CONTEXT inside an expression (call it as a statement of a block)"));
        // Any other dotted name followed by arguments cannot be called, so it is reported as an
        // invalid identifier.
        if (arguments) throw DatabaseError(QStringLiteral("ORA-00904: %1: invalid identifier").arg(fullName));

        // schema.table.column names the column through the table's bare name, which is the
        // alias that every schema-qualified table of a FROM list gets.
        qsizetype first = parts.size() == 3 && m_scope.catalog.isSchema(stored.front()) ? 1 : 0;
        // With HR a known schema, HR.EMP.ID writes only EMP and ID through sqliteName. With two
        // parts, or an unknown first part, every part is kept.
        QStringList written;
        for (qsizetype k = first; k < stored.size(); ++k)
            written << (parts[size_t(k)]->isOperator(u"*") ? QStringLiteral("*") : sqliteName(stored[k]));
        out << written.join(u'.');
        return next;
    }

    // The caller's scope is borrowed, not owned, and must outlive the translator; every nested
    // part uses the same scope and parameter list.
    OracleScope &m_scope;
    // Decides whether ROWNUM is translated or refused, for the whole expression including CASE
    // bodies and arguments.
    RownumUse m_rownum;
};

} // namespace

bool isExpressionKeyword(const SqlNode &node) {
    // The text is uppercased before the lookup, so and, And and AND all match.
    return node.isIdentifier() && expressionKeywords().contains(node.token.text.toUpper());
}

bool containsRownum(NodeSpan nodes) {
    for (const SqlNode &node : nodes) {
        // Descends into parenthesised groups but not into subqueries, whose ROWNUM belongs to
        // their own query.
        if (node.group ? (!node.isSubquery() && containsRownum(node.children)) : node.isWord(u"ROWNUM")) return true;
    }
    return false;
}

QString translateExpression(NodeSpan nodes, OracleScope &scope, RownumUse rownum) {
    // An empty expression throws here, whereas list() checks items one by one.
    if (nodes.empty()) throwSyntaxError(QStringLiteral("missing expression"));
    return ExpressionTranslator(scope, rownum).expression(nodes);
}

QString translateExpressionList(NodeSpan nodes, OracleScope &scope, RownumUse rownum) {
    return ExpressionTranslator(scope, rownum).list(nodes);
}

// Tells whether a node can be the last of a value; operand() uses this to tell binary + and - from
// signs. Names, literals, parameters, groups, END and NULL can end a value; operators and logical
// words such as AND cannot.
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

} // namespace nexor::db::sqlite
