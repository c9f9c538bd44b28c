/*
 * Inlines a call to a stored SQL function: the body, parsed from text, is bound to the call's
 * arguments and translated in place as a parenthesised expression. expandFunctionCall first checks
 * that the routine is a function and checks the nesting depth. bindRoutineBody then matches
 * arguments to parameters, passes them through qualifyCallerColumns with the body and the caller's
 * tables, and collects the qualifiers they use. Body aliases with those names are renamed with a
 * $depth suffix, then each unqualified parameter name is replaced by its argument. The inner scope
 * is one level deeper, so nested expansions get distinct suffixes and checkRoutineDepth can stop
 * runaway nesting.
 */
#include "core/db/sqlite/oracle_routines.h"

#include "core/db/sqlite/oracle_caller_columns.h"
#include "core/db/sqlite/oracle_errors.h"
#include "core/db/sqlite/oracle_expression.h"
#include "core/db/sqlite/oracle_from_items.h"
#include "core/db/sqlite/oracle_names.h"

#include <QHash>
#include <QSet>

namespace nexor::db::sqlite {

namespace {

[[noreturn]] void wrongArguments(const OracleRoutine &routine) {
    throw DatabaseError(QStringLiteral("PLS-00306: wrong number or types of arguments in call to '%1'").arg(routine.name));
}

// Places each argument by position, or by name when written name => value, with the name matched
// upper-cased; an unknown name gives -1, which as size_t is out of range. A slot filled twice, an
// empty argument, too many arguments or an unfilled parameter all raise PLS-00306. The position
// counter also advances past named arguments: for parameters (A, B), f(b => 2, 1) puts 2 in B,
// then 1 goes to position 1, B again, and fails.
std::vector<NodeSpan> argumentsInParameterOrder(const OracleRoutine &routine, NodeSpan callArguments) {
    std::vector<NodeSpan> bound(size_t(routine.parameters.size()));
    std::vector<bool> given(bound.size(), false);
    if (!callArguments.empty()) {
        size_t position = 0;
        for (NodeSpan argument : splitAt(callArguments, u',')) {
            size_t index = position++;
            // Requiring more than two nodes ensures a named argument has a value after =>.
            if (argument.size() > 2 && argument[0].isName() && argument[1].isOperator(u"=>")) {
                index = size_t(routine.parameters.indexOf(argument[0].token.text.toUpper()));
                argument = argument.subspan(2);
            }
            if (index >= bound.size() || given[index] || argument.empty()) wrongArguments(routine);
            bound[index] = argument;
            given[index] = true;
        }
    }
    for (bool g : given)
        if (!g) wrongArguments(routine);
    return bound;
}

// Names that qualify columns in the arguments: v in v.x, t in schema.t.x.
void collectQualifiers(NodeSpan nodes, const OracleCatalog &catalog, QSet<QString> &qualifiers) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].group) {
            collectQualifiers(nodes[i].children, catalog, qualifiers);
            continue;
        }
        const bool firstOfChain = i == 0 || !nodes[i - 1].isPunct(u'.');
        if (nodes[i].isName() && firstOfChain && i + 1 < nodes.size() && nodes[i + 1].isPunct(u'.')) {
            const QString name = oracleName(nodes[i].token);
            if (!catalog.isSchema(name)) qualifiers.insert(name);
            else if (i + 2 < nodes.size() && nodes[i + 2].isName()) qualifiers.insert(oracleName(nodes[i + 2].token));
        }
    }
}

// Words after which a name is never an alias.
bool precedesNonAlias(const SqlNode &node) {
    static const QSet<QString> words{QStringLiteral("SELECT"), QStringLiteral("FROM"),  QStringLiteral("WHERE"),
                                     QStringLiteral("JOIN"),   QStringLiteral("ON"),    QStringLiteral("BY"),
                                     QStringLiteral("SET"),    QStringLiteral("INTO"),  QStringLiteral("UPDATE"),
                                     QStringLiteral("DELETE"), QStringLiteral("VALUES"), QStringLiteral("HAVING"),
                                     QStringLiteral("USING"),  QStringLiteral("TABLE"), QStringLiteral("RETURN")};
    return isExpressionKeyword(node) || (node.isIdentifier() && words.contains(node.token.text.toUpper()));
}

// A name followed by '.' qualifies only at the start of a chain, so in a.b.c only a does.
// Otherwise the name is an alias when it follows AS, a subquery, or a name that is not one of the
// words above, as x does in FROM t x or SELECT a x.
bool isAliasOrQualifier(NodeSpan nodes, size_t i) {
    if (i + 1 < nodes.size() && nodes[i + 1].isPunct(u'.')) return i == 0 || !nodes[i - 1].isPunct(u'.');
    if (i == 0) return false;
    const SqlNode &previous = nodes[i - 1];
    return previous.isWord(u"AS") || previous.isSubquery() || (previous.isName() && !precedesNonAlias(previous));
}

// schema.t.x at nodes[i], t among names: a column of the body's table t, written through
// the name that the table's alias replaces.
bool isSchemaQualifiedColumn(NodeSpan nodes, size_t i, const QSet<QString> &names, const OracleCatalog &catalog) {
    // Five nodes name . name . name are needed; a '.' before them means this is the middle of a
    // longer chain.
    if (i + 4 >= nodes.size() || (i > 0 && nodes[i - 1].isPunct(u'.'))) return false;
    if (!nodes[i].isName() || !nodes[i + 1].isPunct(u'.') || !nodes[i + 2].isName() || !nodes[i + 3].isPunct(u'.') ||
        !nodes[i + 4].isName())
        return false;
    // A following group or '.' makes the chain a call or a longer path, and NEXTVAL or CURRVAL
    // make it a sequence reference; none of these is renamed.
    const bool callOrLonger = i + 5 < nodes.size() && (nodes[i + 5].group || nodes[i + 5].isPunct(u'.'));
    const QString last = oracleName(nodes[i + 4].token);
    return !callOrLonger && last != u"NEXTVAL" && last != u"CURRVAL" && catalog.isSchema(oracleName(nodes[i].token)) &&
           names.contains(oracleName(nodes[i + 2].token));
}

// Renames the aliases and qualifiers of the body that are among names. A table of the body
// that answers to one of them by its bare name (FROM nexor.t, where an argument reads t.x)
// is given the renamed alias.
SqlNodes renameAliases(NodeSpan body, const QSet<QString> &names, const QString &suffix, const OracleCatalog &catalog,
                       bool queryLevel = true) {
    // FROM items that have no alias and whose bare name is a qualifier get the alias name +
    // suffix, inserted before index item.end. This is done only at query level, since other groups
    // have no FROM list. With qualifiers T and suffix $1, FROM t WHERE t.y > 0 becomes FROM t T$1
    // WHERE T$1.y > 0.
    QHash<size_t, QString> aliasesToWrite;  // by the index they go before
    if (queryLevel) {
        for (const FromItem &item : fromItems(body))
            if (!item.aliased && names.contains(item.bareName)) aliasesToWrite.insert(item.end, item.bareName + suffix);
    }
    SqlNodes out;
    for (size_t i = 0; i < body.size(); ++i) {
        if (aliasesToWrite.contains(i)) out.push_back(makeNameToken(aliasesToWrite.value(i)));
        const SqlNode &node = body[i];
        if (node.group) {
            // Groups are renamed recursively, and only a subquery group has its own FROM items
            // aliased.
            out.push_back(SqlNode{node.token, renameAliases(node.children, names, suffix, catalog, node.isSubquery()), true});
        } else if (isSchemaQualifiedColumn(body, i, names, catalog)) {
            // The schema and its dot are consumed, so s.t.x becomes T$1 . x.
            out.push_back(makeNameToken(oracleName(body[i + 2].token) + suffix));
            i += 2;
        } else if (node.isName() && names.contains(oracleName(node.token)) && isAliasOrQualifier(body, i)) {
            out.push_back(makeNameToken(oracleName(node.token) + suffix));
        } else {
            out.push_back(node);
        }
    }
    // An alias for a FROM item that ends the body goes after the last node.
    if (aliasesToWrite.contains(body.size())) out.push_back(makeNameToken(aliasesToWrite.value(body.size())));
    return out;
}

// Replaces each identifier matching a parameter name (upper-cased) with its argument, inserted as
// one group node rather than token by token. A name beside a '.' is part of a qualified name and
// is never treated as a parameter.
SqlNodes substitute(NodeSpan body, const QStringList &parameters, const std::vector<NodeSpan> &arguments) {
    SqlNodes out;
    for (size_t i = 0; i < body.size(); ++i) {
        const SqlNode &node = body[i];
        if (node.group) {
            SqlNode copy{node.token, substitute(node.children, parameters, arguments), true};
            out.push_back(std::move(copy));
            continue;
        }
        const bool qualified = (i > 0 && body[i - 1].isPunct(u'.')) || (i + 1 < body.size() && body[i + 1].isPunct(u'.'));
        const qsizetype index = node.isIdentifier() && !qualified ? parameters.indexOf(node.token.text.toUpper()) : -1;
        if (index >= 0) out.push_back(makeGroup(arguments[size_t(index)]));
        else out.push_back(node);
    }
    return out;
}

} // namespace

SqlNodes bindRoutineBody(const OracleRoutine &routine, NodeSpan callArguments, const OracleCatalog &catalog,
                         const QueryLevel *callerTables, int routineDepth) {
    // The body is parsed again from its text on every call.
    const SqlNodes body = parseSqlNodes(routine.body);
    const std::vector<SqlNodes> qualified =
        qualifyCallerColumns(routine, argumentsInParameterOrder(routine, callArguments), body, catalog, callerTables);
    const std::vector<NodeSpan> arguments(qualified.begin(), qualified.end());
    QSet<QString> qualifiers;
    for (NodeSpan argument : arguments) collectQualifiers(argument, catalog, qualifiers);
    // The suffix is $ plus the depth the body is translated at: a call from the top uses $1, and a
    // call inside that body uses $2, so aliases renamed at different levels do not collide.
    const QString suffix = u'$' + QString::number(routineDepth + 1);
    // With no qualifiers in the arguments there is nothing to collide with, and the body is used
    // as parsed.
    const SqlNodes renamed = qualifiers.isEmpty() ? body : renameAliases(body, qualifiers, suffix, catalog);
    return substitute(renamed, routine.parameters, arguments);
}

void checkRoutineDepth(const OracleRoutine &routine, int routineDepth) {
    // The call is refused once the depth reaches kMaxRoutineDepth, which is how a function that
    // calls itself ends.
    if (routineDepth >= kMaxRoutineDepth)
        throw DatabaseError(QStringLiteral("ORA-06502: routine calls nested more than %1 deep at '%2': is it recursive?")
                                .arg(kMaxRoutineDepth)
                                .arg(routine.name));
}

QString expandFunctionCall(const OracleRoutine &routine, NodeSpan callArguments, OracleScope &scope) {
    if (!routine.isFunction)
        throw DatabaseError(QStringLiteral("PLS-00222: '%1' is a procedure, not a function usable in an expression").arg(routine.name));
    checkRoutineDepth(routine, scope.routineDepth);
    const SqlNodes body = bindRoutineBody(routine, callArguments, scope.catalog, scope.tables, scope.routineDepth);
    // The inner scope shares everything with the caller except routineDepth, one higher, which the
    // next depth check and suffix both read.
    OracleScope inner{scope.catalog, scope.parameters, scope.routineDepth + 1, scope.triggerBody, scope.tables};
    return u'(' + translateExpression(body, inner) + u')';
}

} // namespace nexor::db::sqlite
