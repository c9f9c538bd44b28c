#include "core/db/sqlite/translate/routines.h"

#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/ddl.h"
#include "core/db/sqlite/translate/expression.h"
#include "core/db/sqlite/translate/query.h"
#include "core/db/sqlite/translate/syntax.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace nexor::db::sqlite {

// Oracle reads a call's arguments where the call stands; an inline expansion puts them
// inside the body's own queries, where a bare column name would find the body's tables
// first. Returns the arguments (in parameter order) with each bare column name that those
// tables have, or may have, qualified by the caller's table that holds it. Throws when the
// caller's tables cannot tell which table that is, rather than let the body's table answer.
std::vector<SqlNodes> qualifyCallerColumns(const OracleRoutine &routine, const std::vector<NodeSpan> &arguments, NodeSpan body,
                                           const OracleCatalog &catalog, const QueryLevel *callerTables);


namespace {

// Refuses a call nested deeper than kMaxRoutineDepth (a routine that calls itself).
void checkRoutineDepth(const OracleRoutine &routine, int routineDepth) {
    if (routineDepth >= kMaxRoutineDepth)
        fail(Fault::RoutinesTooDeep, QString::number(kMaxRoutineDepth), routine.name);
}

[[noreturn]] void wrongArguments(const OracleRoutine &routine) {
    fail(Fault::WrongCallArguments, routine.name);
}

std::vector<NodeSpan> argumentsInParameterOrder(const OracleRoutine &routine, NodeSpan callArguments) {
    std::vector<NodeSpan> bound(size_t(routine.parameters.size()));
    std::vector<bool> given(bound.size(), false);
    if (!callArguments.empty()) {
        size_t position = 0;
        for (NodeSpan argument : splitAt(callArguments, u',')) {
            size_t index = position++;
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
bool precedesNonAlias(const SqlNode &node) { return node.is(ExpressionWord) || node.is(NonAliasLead); }

bool isAliasOrQualifier(NodeSpan nodes, size_t i) {
    if (i + 1 < nodes.size() && nodes[i + 1].isPunct(u'.')) return i == 0 || !nodes[i - 1].isPunct(u'.');
    if (i == 0) return false;
    const SqlNode &previous = nodes[i - 1];
    return previous.isWord(u"AS") || previous.isSubquery() || (previous.isName() && !precedesNonAlias(previous));
}

// schema.t.x at nodes[i], t among names: a column of the body's table t, written through
// the name that the table's alias replaces.
bool isSchemaQualifiedColumn(NodeSpan nodes, size_t i, const QSet<QString> &names, const OracleCatalog &catalog) {
    if (i + 4 >= nodes.size() || (i > 0 && nodes[i - 1].isPunct(u'.'))) return false;
    if (!nodes[i].isName() || !nodes[i + 1].isPunct(u'.') || !nodes[i + 2].isName() || !nodes[i + 3].isPunct(u'.') ||
        !nodes[i + 4].isName())
        return false;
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
    QHash<size_t, QString> aliasesToWrite;  // by the index they go before
    if (queryLevel) {
        for (const NamedTable &item : tablesNamed(body))
            if (!item.aliased && names.contains(item.bareName)) aliasesToWrite.insert(item.end, item.bareName + suffix);
    }
    SqlNodes out;
    for (size_t i = 0; i < body.size(); ++i) {
        if (aliasesToWrite.contains(i)) out.push_back(makeNameToken(aliasesToWrite.value(i)));
        const SqlNode &node = body[i];
        if (node.group) {
            out.push_back(SqlNode{node.token, renameAliases(node.children, names, suffix, catalog, node.isSubquery()), true});
        } else if (isSchemaQualifiedColumn(body, i, names, catalog)) {
            out.push_back(makeNameToken(oracleName(body[i + 2].token) + suffix));
            i += 2;
        } else if (node.isName() && names.contains(oracleName(node.token)) && isAliasOrQualifier(body, i)) {
            out.push_back(makeNameToken(oracleName(node.token) + suffix));
        } else {
            out.push_back(node);
        }
    }
    if (aliasesToWrite.contains(body.size())) out.push_back(makeNameToken(aliasesToWrite.value(body.size())));
    return out;
}

} // namespace

namespace {

// The arguments of a call in parameter order, given positionally or as "name => value"
// (every parameter needs one), and the routine's body. Each argument still means what it
// meant to the caller once it stands in the body: its bare column names that the body's own
// tables could take are qualified by the caller's tables (callerTables; nullptr where the
// call has no row around it), and the body's table aliases that would capture a qualifier
// of the arguments (v in f(v.x) where the body reads "FROM t v") are renamed.
struct BoundCall {
    SqlNodes body;
    std::vector<SqlNodes> arguments;
};

BoundCall bindCall(const OracleRoutine &routine, NodeSpan callArguments, const OracleCatalog &catalog,
                   const QueryLevel *callerTables, int routineDepth) {
    const SqlNodes body = parseSqlNodes(routine.body);
    // A routine stored before such bodies were refused may still hold a password.
    if (holdsPasswordClause(body)) fail(Fault::PasswordOutsideRoleStatement);
    std::vector<SqlNodes> arguments =
        qualifyCallerColumns(routine, argumentsInParameterOrder(routine, callArguments), body, catalog, callerTables);
    QSet<QString> qualifiers;
    for (NodeSpan argument : arguments) collectQualifiers(argument, catalog, qualifiers);
    const QString suffix = u'$' + QString::number(routineDepth + 1);
    return {qualifiers.isEmpty() ? body : renameAliases(body, qualifiers, suffix, catalog), std::move(arguments)};
}

} // namespace

RoutineArguments::RoutineArguments(const OracleRoutine &routine, std::vector<SqlNodes> arguments, OracleScope &caller)
    : m_routine(routine), m_arguments(std::move(arguments)), m_translated(m_arguments.size()), m_caller(&caller) {}

RoutineArguments::RoutineArguments(const OracleRoutine &routine, std::vector<SqlNodes> arguments, bool triggerBody,
                                   RoutineArguments *callerArguments)
    : m_routine(routine), m_arguments(std::move(arguments)), m_triggerBody(triggerBody), m_callerArguments(callerArguments) {}

const TypedSql *RoutineArguments::find(const QString &upperName, const OracleScope &at) {
    const qsizetype index = m_routine.parameters.indexOf(upperName);
    if (index < 0) return nullptr;
    // The argument stands in the body: routines it calls are as deep as the body's own
    // calls, and its expressions as deeply nested as the body where it stands.
    const NodeSpan argument = m_arguments[size_t(index)];
    if (!m_caller) {
        OracleScope caller{at.catalog, at.parameters, at.routineDepth, m_triggerBody};
        caller.arguments = m_callerArguments;
        caller.nesting = at.nesting;
        const TypedSql value = translateTypedExpression(argument, caller);
        m_statementArgument = TypedSql{u'(' + value.sql + u')', value.type};
        return &*m_statementArgument;
    }
    std::optional<TypedSql> &translated = m_translated[size_t(index)];
    if (!translated) {
        const auto restore = qScopeGuard([this, nesting = m_caller->nesting, depth = m_caller->routineDepth] {
            m_caller->nesting = nesting;
            m_caller->routineDepth = depth;
        });
        m_caller->nesting = at.nesting;
        m_caller->routineDepth = at.routineDepth;
        const TypedSql value = translateTypedExpression(argument, *m_caller);
        translated = TypedSql{u'(' + value.sql + u')', value.type};
    }
    return &*translated;
}

TypedSql expandFunctionCall(const OracleRoutine &routine, NodeSpan callArguments, OracleScope &scope) {
    if (!routine.isFunction)
        fail(Fault::NotAFunction, routine.name);
    checkRoutineDepth(routine, scope.routineDepth);
    BoundCall call = bindCall(routine, callArguments, scope.catalog, scope.tables, scope.routineDepth);
    RoutineArguments arguments(routine, std::move(call.arguments), scope);
    OracleScope inner{scope.catalog, scope.parameters, scope.routineDepth + 1, scope.triggerBody, scope.tables};
    inner.nesting = scope.nesting;
    inner.arguments = &arguments;
    const TypedSql value = translateTypedExpression(call.body, inner);
    return {u'(' + value.sql + u')', value.type};
}

namespace {

// Column names that some tables give, in upper case; unknown when a table cannot tell.
struct ColumnNames {
    QSet<QString> names;
    bool unknown = false;

    bool mayHave(const QString &upper) const { return unknown || names.contains(upper); }
    void addTables(const std::vector<NamedTable> &items, const OracleCatalog &catalog) {
        for (const NamedTable &item : items) {
            const QSet<QString> *columns = item.table.isEmpty() ? nullptr : catalog.columnsOf(item.table);
            if (columns) names.unite(*columns);
            else unknown = true;
        }
    }
};

bool isParameterName(NodeSpan nodes, size_t i, const QStringList &parameters) {
    const bool qualified = (i > 0 && nodes[i - 1].isPunct(u'.')) || (i + 1 < nodes.size() && nodes[i + 1].isPunct(u'.'));
    return nodes[i].isIdentifier() && !qualified && parameters.contains(nodes[i].token.text.toUpper());
}

// Adds the columns of the body's queries that enclose a parameter: those are the names an
// argument meets once it stands in the parameter's place. Returns whether the nodes hold a
// parameter.
bool collectCapturingColumns(NodeSpan nodes, bool queryLevel, const QStringList &parameters, const OracleCatalog &catalog,
                             ColumnNames &columns) {
    bool holdsParameter = false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].group) {
            if (collectCapturingColumns(nodes[i].children, nodes[i].isSubquery(), parameters, catalog, columns)) holdsParameter = true;
        } else if (isParameterName(nodes, i, parameters)) {
            holdsParameter = true;
        }
    }
    if (holdsParameter && queryLevel) columns.addTables(tablesNamed(nodes), catalog);
    return holdsParameter;
}

// Words that Oracle reserves, or that name something other than a column, wherever they
// stand in a query.
bool isReservedWord(const SqlNode &node) { return node.is(ReservedWord) || isExpressionKeyword(node); }

// Words that Oracle leaves free for names but that belong to the grammar where they stand:
// NULLS FIRST, PARTITION BY, RANGE BETWEEN, UNBOUNDED PRECEDING, 1 FOLLOWING.
bool isKeywordWhereItStands(NodeSpan nodes, size_t i) {
    if (!nodes[i].isIdentifier()) return false;
    const QString word = nodes[i].token.text.toUpper();
    const auto nextIs = [&](QStringView a, QStringView b = {}) {
        return i + 1 < nodes.size() && (nodes[i + 1].isWord(a) || (!b.isEmpty() && nodes[i + 1].isWord(b)));
    };
    if (word == u"NULLS") return nextIs(u"FIRST", u"LAST");
    if (word == u"FIRST" || word == u"LAST") return i > 0 && nodes[i - 1].isWord(u"NULLS");
    if (word == u"PARTITION") return nextIs(u"BY");
    if (word == u"RANGE") return nextIs(u"BETWEEN", u"UNBOUNDED");
    if (word == u"UNBOUNDED") return nextIs(u"PRECEDING", u"FOLLOWING");
    if (word == u"PRECEDING" || word == u"FOLLOWING")
        return i > 0 && (nodes[i - 1].isWord(u"UNBOUNDED") || (!nodes[i - 1].group && nodes[i - 1].token.kind == SqlToken::Number));
    return false;
}

// A name at nodes[i] that can only be a column: not inside a dotted name, not a call, not
// a named argument, a typed literal, a type after AS or a word of the grammar. In a call's
// parentheses (not a query) a name before FROM is EXTRACT's field or TRIM's character.
bool isBareColumn(NodeSpan nodes, size_t i, bool queryLevel) {
    const SqlNode &node = nodes[i];
    if (!node.isName() || isReservedWord(node) || isKeywordWhereItStands(nodes, i)) return false;
    if (i > 0 && (nodes[i - 1].isPunct(u'.') || nodes[i - 1].isWord(u"AS"))) return false;
    if (i + 1 == nodes.size()) return true;
    const SqlNode &next = nodes[i + 1];
    if (next.group) return false;
    if (next.isPunct(u'.') || next.isOperator(u"=>") || next.token.kind == SqlToken::String) return false;
    return queryLevel || !next.isWord(u"FROM");
}

class ArgumentQualifier {
public:
    ArgumentQualifier(const OracleRoutine &routine, const ColumnNames &capturing, const OracleCatalog &catalog,
                      const QueryLevel *callerTables)
        : m_routine(routine), m_capturing(capturing), m_catalog(catalog), m_callerTables(callerTables) {}

    // queryLevel: the nodes are the inside of a subquery of the argument, whose own tables
    // answer to bare names before the caller's.
    SqlNodes qualify(NodeSpan nodes, bool queryLevel) {
        QSet<size_t> tableNames;  // where the subquery's FROM names its tables and aliases
        if (queryLevel) {
            const std::vector<NamedTable> items = tablesNamed(nodes);
            ColumnNames own;
            own.addTables(items, m_catalog);
            m_ownLevels.push_back(own);
            for (const NamedTable &item : items)
                for (size_t k = item.start; k < item.aliasEnd; ++k) tableNames.insert(k);
        }
        SqlNodes out;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const SqlNode &node = nodes[i];
            if (node.group) {
                out.push_back(SqlNode{node.token, qualify(node.children, node.isSubquery()), true});
            } else if (!tableNames.contains(i) && isBareColumn(nodes, i, queryLevel) && needsCallerTable(oracleName(node.token))) {
                out.push_back(makeNameToken(callerTable(oracleName(node.token))));
                out.push_back(makeToken(SqlToken::Punctuation, QStringLiteral(".")));
                out.push_back(node);
            } else {
                out.push_back(node);
            }
        }
        if (queryLevel) m_ownLevels.pop_back();
        return out;
    }

private:
    // True when the body could take the name for its own column and no subquery of the
    // argument itself answers to it.
    bool needsCallerTable(const QString &name) const {
        const QString upper = name.toUpper();
        if (!m_capturing.mayHave(upper)) return false;
        for (auto level = m_ownLevels.rbegin(); level != m_ownLevels.rend(); ++level) {
            if (level->names.contains(upper)) return false;
            if (level->unknown)
                throwUnsupported(QStringLiteral("Telling whether %1, in an argument of %2, is a column of the argument's own "
                                                "subquery (qualify it)")
                                     .arg(name, m_routine.name));
        }
        return true;
    }

    QString callerTable(const QString &name) const {
        if (auto table = tableOfColumn(name, m_callerTables, m_catalog)) return *table;
        fail(Fault::CallerColumnMissing, name, m_routine.name);
    }

    const OracleRoutine &m_routine;
    const ColumnNames &m_capturing;
    const OracleCatalog &m_catalog;
    const QueryLevel *m_callerTables;
    std::vector<ColumnNames> m_ownLevels;
};

} // namespace

std::vector<SqlNodes> qualifyCallerColumns(const OracleRoutine &routine, const std::vector<NodeSpan> &arguments, NodeSpan body,
                                           const OracleCatalog &catalog, const QueryLevel *callerTables) {
    ColumnNames capturing;
    collectCapturingColumns(body, true, routine.parameters, catalog, capturing);
    ArgumentQualifier qualifier(routine, capturing, catalog, callerTables);
    std::vector<SqlNodes> qualified;
    for (NodeSpan argument : arguments) qualified.push_back(qualifier.qualify(argument, false));
    return qualified;
}

namespace {

// Index of the kind word (FUNCTION, ...) after CREATE [OR REPLACE] [EDITIONABLE].
size_t kindIndex(NodeSpan nodes, bool &orReplace) {
    size_t i = 1;
    orReplace = isWordPair(nodes, 1, u"OR", u"REPLACE");
    if (orReplace) i += 2;
    if (i < nodes.size() && (nodes[i].isWord(u"EDITIONABLE") || nodes[i].isWord(u"NONEDITIONABLE"))) ++i;
    return i;
}

// "END [name] [;]" at nodes[i], which must close the text.
void expectFinalEnd(NodeSpan nodes, size_t i) {
    if (i >= nodes.size() || !nodes[i].isWord(u"END")) throwSyntaxError(QStringLiteral("expected END"));
    ++i;
    if (i < nodes.size() && nodes[i].isName()) ++i;
    if (i < nodes.size() && nodes[i].isPunct(u';')) ++i;
    if (i != nodes.size()) fail(Fault::TextAfterStatement);
}

QStringList parameterNames(const SqlNode &group) {
    QStringList names;
    for (NodeSpan parameter : splitAt(group.children, u',')) {
        if (parameter.empty() || !parameter.front().isName()) throwSyntaxError(QStringLiteral("expected a parameter name"));
        for (const SqlNode &node : parameter) {
            if (node.isWord(u"OUT")) throwUnsupported(QStringLiteral("An OUT parameter"));
            if (node.isWord(u"DEFAULT") || node.isOperator(u":=")) throwUnsupported(QStringLiteral("A parameter default value"));
        }
        names << oracleName(parameter.front().token);
    }
    return names;
}

Translation routine(NodeSpan nodes, size_t i, bool isFunction, bool orReplace) {
    const QStringList nameParts = readObjectName(nodes, i);
    if (nameParts.size() < 2) throwUnsupported(QStringLiteral("A routine without a schema (name it schema.[package.]routine)"));
    const QString name = nameParts.join(u'.');
    QStringList parameters;
    if (i < nodes.size() && nodes[i].group) parameters = parameterNames(nodes[i++]);
    if (isFunction) {
        if (i >= nodes.size() || !nodes[i].isWord(u"RETURN")) throwSyntaxError(QStringLiteral("expected RETURN type"));
        while (i < nodes.size() && !nodes[i].isWord(u"IS") && !nodes[i].isWord(u"AS")) ++i;
    }
    if (i >= nodes.size() || !(nodes[i].isWord(u"IS") || nodes[i].isWord(u"AS"))) throwSyntaxError(QStringLiteral("expected IS or AS"));
    ++i;
    if (i >= nodes.size() || !nodes[i].isWord(u"BEGIN"))
        throwUnsupported(QStringLiteral("Declarations in routine %1 (its body must be BEGIN ... END)").arg(name));
    ++i;

    QString body;
    if (isFunction) {
        if (i >= nodes.size() || !nodes[i].isWord(u"RETURN"))
            throwUnsupported(QStringLiteral("A function body other than BEGIN RETURN expression; END (in %1)").arg(name));
        const size_t start = ++i;
        while (i < nodes.size() && !nodes[i].isPunct(u';')) ++i;
        if (i == start || i >= nodes.size()) throwSyntaxError(QStringLiteral("expected RETURN expression;"));
        body = oracleText(nodes.subspan(start, i - start));
        expectFinalEnd(nodes, i + 1);
    } else {
        QStringList statements;
        size_t start = i;
        for (; i < nodes.size() && !(i == start && nodes[i].isWord(u"END")); ++i) {
            if (!nodes[i].isPunct(u';')) continue;
            if (i == start) throwSyntaxError(QStringLiteral("an empty statement in %1").arg(name));
            refuseUnsupportedPlSql(nodes.subspan(start, i - start));
            statements << oracleText(nodes.subspan(start, i - start)) + u';';
            start = i + 1;
        }
        expectFinalEnd(nodes, i);
        body = statements.join(u' ');
    }
    const QString insert = QStringLiteral("INSERT %1INTO \"ORA$ROUTINE\"(NAME, KIND, PARAMETERS, BODY) VALUES (%2, %3, %4, %5)")
                               .arg(orReplace ? QStringLiteral("OR REPLACE ") : QString(), sqlStringLiteral(name),
                                    isFunction ? QStringLiteral("'FUNCTION'") : QStringLiteral("'PROCEDURE'"),
                                    sqlStringLiteral(parameters.join(u',')), sqlStringLiteral(body));
    return catalogChange({kCreateRoutineTable.toString(), insert});
}

struct TriggerEvent {
    QString event;    // INSERT, UPDATE or DELETE
    QString columns;  // " OF A, B" for UPDATE OF
};

Translation trigger(NodeSpan nodes, size_t i, const OracleCatalog &catalog, bool orReplace) {
    const QStringList name = readObjectName(nodes, i);
    QString timing;
    if (i < nodes.size() && (nodes[i].isWord(u"BEFORE") || nodes[i].isWord(u"AFTER"))) {
        timing = nodes[i++].token.text.toUpper();
    } else if (isWordPair(nodes, qsizetype(i), u"INSTEAD", u"OF")) {
        timing = QStringLiteral("INSTEAD OF");
        i += 2;
    } else {
        throwSyntaxError(QStringLiteral("expected BEFORE, AFTER or INSTEAD OF"));
    }

    std::vector<TriggerEvent> events;
    while (true) {
        if (i >= nodes.size()) throwSyntaxError(QStringLiteral("expected a trigger event"));
        TriggerEvent event{nodes[i].token.text.toUpper(), QString()};
        if (event.event != u"INSERT" && event.event != u"UPDATE" && event.event != u"DELETE")
            throwUnsupported(QStringLiteral("The trigger event '%1'").arg(nodes[i].token.text));
        ++i;
        if (event.event == u"UPDATE" && i < nodes.size() && nodes[i].isWord(u"OF")) {
            QStringList columns;
            do {
                ++i;
                if (i >= nodes.size() || !nodes[i].isName()) throwSyntaxError(QStringLiteral("expected a column after UPDATE OF"));
                columns << sqliteName(nodes[i++].token);
            } while (i < nodes.size() && nodes[i].isPunct(u','));
            event.columns = QStringLiteral(" OF ") + columns.join(QStringLiteral(", "));
        }
        events.push_back(event);
        if (i < nodes.size() && nodes[i].isWord(u"OR")) ++i;
        else break;
    }
    if (i >= nodes.size() || !nodes[i].isWord(u"ON")) throwSyntaxError(QStringLiteral("expected ON table"));
    ++i;
    const QString table = sqliteObjectName(readObjectName(nodes, i));
    if (i < nodes.size() && nodes[i].isWord(u"REFERENCING")) throwUnsupported(QStringLiteral("REFERENCING in a trigger"));
    if (!(i + 2 < nodes.size() && nodes[i].isWord(u"FOR") && nodes[i + 1].isWord(u"EACH") && nodes[i + 2].isWord(u"ROW")))
        throwUnsupported(QStringLiteral("A statement-level trigger (write FOR EACH ROW)"));
    i += 3;
    QString when;
    if (i + 1 < nodes.size() && nodes[i].isWord(u"WHEN") && nodes[i + 1].group) {
        ParameterMarkers parameters;
        OracleScope scope{catalog, parameters, 0, true};
        when = QStringLiteral(" WHEN ") + translateExpression(nodes[i + 1].children, scope);
        i += 2;
    }
    if (i >= nodes.size() || !nodes[i].isWord(u"BEGIN")) throwUnsupported(QStringLiteral("A trigger body other than BEGIN ... END"));
    size_t end = 0;
    const BlockStatements body = translateBlockBody(nodes.subspan(i), BlockContext{catalog, true}, end);
    if (i + end != nodes.size()) fail(Fault::TextAfterStatement);
    QString statements;
    for (const SqliteStatement &statement : body.statements) statements += statement.sql + QStringLiteral("; ");
    if (statements.isEmpty()) statements = QStringLiteral("SELECT NULL WHERE 0; ");

    // A trigger on several events is one SQLite trigger per event, named NAME$EVENT.
    auto eventTriggerName = [&](const QString &event) { return sqliteName(name.join(u'.') + u'$' + event); };
    QStringList sql;
    if (orReplace) {
        sql << QStringLiteral("DROP TRIGGER IF EXISTS ") + sqliteObjectName(name);
        for (const char *event : {"INSERT", "UPDATE", "DELETE"})
            sql << QStringLiteral("DROP TRIGGER IF EXISTS ") + eventTriggerName(QLatin1String(event));
    }
    for (const TriggerEvent &event : events) {
        const QString triggerName = events.size() == 1 ? sqliteObjectName(name) : eventTriggerName(event.event);
        sql << QStringLiteral("CREATE TRIGGER %1 %2 %3%4 ON %5 FOR EACH ROW%6 BEGIN %7END")
                   .arg(triggerName, timing, event.event, event.columns, table, when, statements);
    }
    return catalogChange(sql);
}

} // namespace

bool isStoredCodeDefinition(NodeSpan nodes) {
    if (nodes.empty() || !nodes.front().isWord(u"CREATE")) return false;
    bool orReplace = false;
    const size_t i = kindIndex(nodes, orReplace);
    if (i >= nodes.size()) return false;
    for (QStringView kind : {u"FUNCTION", u"PROCEDURE", u"TRIGGER", u"PACKAGE", u"TYPE"})
        if (nodes[i].isWord(kind)) return true;
    return false;
}

Translation translateStoredCode(NodeSpan nodes, const OracleCatalog &catalog) {
    bool orReplace = false;
    const size_t i = kindIndex(nodes, orReplace);
    const SqlNode &kind = nodes[i];
    if (kind.isWord(u"FUNCTION")) return routine(nodes, i + 1, true, orReplace);
    if (kind.isWord(u"PROCEDURE")) return routine(nodes, i + 1, false, orReplace);
    if (kind.isWord(u"TRIGGER")) return trigger(nodes, i + 1, catalog, orReplace);
    throwUnsupported(QStringLiteral("CREATE %1 (create each routine as schema.package.routine)").arg(kind.token.text.toUpper()));
}


namespace {

bool isPlSqlOnly(const SqlNode &node) { return node.is(PlSqlOnly); }

// "SELECT f(arguments)" for the built-in procedures that become a SQL function.
void builtinProcedure(const QString &function, NodeSpan arguments, int count, const BlockContext &context,
                      int routineDepth, BlockStatements &out) {
    if (qsizetype(splitAt(arguments, u',').size()) != count || arguments.empty())
        fail(Fault::WrongCallArguments, function);
    ParameterMarkers parameters;
    OracleScope scope{context.catalog, parameters, routineDepth, context.triggerBody};
    scope.arguments = context.arguments;
    const QString sql = QStringLiteral("SELECT %1(%2)").arg(function, translateExpressionList(arguments, scope));
    out.statements.push_back({sql, parameters.names()});
}

void procedureCall(NodeSpan statement, const BlockContext &context, int routineDepth, BlockStatements &out) {
    QStringList parts;
    size_t i = 0;
    while (true) {
        if (i >= statement.size() || !statement[i].isName())
            throwSyntaxError(QStringLiteral("expected a procedure call at '%1'").arg(oracleText(statement)));
        parts << oracleName(statement[i].token);
        ++i;
        if (i + 1 < statement.size() && statement[i].isPunct(u'.')) ++i;
        else break;
    }
    const NodeSpan arguments = i < statement.size() && statement[i].group ? NodeSpan(statement[i].children) : NodeSpan();
    if (i < statement.size() && statement[i].group) ++i;
    if (i != statement.size())
        throwSyntaxError(QStringLiteral("unexpected '%1' after a procedure call").arg(oracleText(statement.subspan(i))));
    const QString name = parts.join(u'.');
    if (name == u"RAISE_APPLICATION_ERROR") return builtinProcedure(QStringLiteral("ORA_RAISE"), arguments, 2, context, routineDepth, out);
    if (name == u"DBMS_SESSION.SET_CONTEXT")
        return builtinProcedure(QStringLiteral("ORA_SET_CONTEXT"), arguments, 3, context, routineDepth, out);
    if (name == u"DBMS_OUTPUT.PUT_LINE") return;  // nobody reads the output buffer here

    const OracleRoutine *routine = context.catalog.routine(name);
    if (!routine) fail(Fault::UndeclaredIdentifier, name);
    if (routine->isFunction) fail(Fault::NotAProcedure, name);
    checkRoutineDepth(*routine, routineDepth);
    BoundCall call = bindCall(*routine, arguments, context.catalog, nullptr, routineDepth);
    RoutineArguments bound(*routine, std::move(call.arguments), context.triggerBody, context.arguments);
    const BlockContext body{context.catalog, context.triggerBody, &bound};
    for (NodeSpan part : splitAt(call.body, u';'))
        if (!part.empty()) translateBlockStatement(part, body, routineDepth + 1, out);
}

} // namespace

void translateBlockStatement(NodeSpan statement, const BlockContext &context, int routineDepth, BlockStatements &out) {
    if (statement.empty()) throwSyntaxError(QStringLiteral("an empty statement in a block"));
    const SqlNode &first = statement.front();
    if (first.isWord(u"NULL") && statement.size() == 1) return;
    if (first.isWord(u"INSERT") || first.isWord(u"UPDATE") || first.isWord(u"DELETE") || first.isWord(u"MERGE")) {
        ParameterMarkers parameters;
        OracleScope scope{context.catalog, parameters, routineDepth, context.triggerBody};
        scope.arguments = context.arguments;
        const DmlTranslation dml = translateDml(statement, scope);
        out.statements.push_back({dml.sql, parameters.names()});
        out.writesCatalogTable = out.writesCatalogTable || dml.writesCatalogTable;
        return;
    }
    refuseUnsupportedPlSql(statement);
    procedureCall(statement, context, routineDepth, out);
}

void refuseUnsupportedPlSql(NodeSpan statement) {
    if (statement.empty()) return;
    const SqlNode &first = statement.front();
    if (first.isWord(u"SELECT") || first.isWord(u"WITH"))
        fail(Fault::IntoExpected);
    if (isPlSqlOnly(first)) throwUnsupported(QStringLiteral("The PL/SQL statement %1 inside a block").arg(first.token.text.toUpper()));
    for (const SqlNode &node : statement)
        if (node.isOperator(u":=")) throwUnsupported(QStringLiteral("An assignment (:=) inside a block"));
}

BlockStatements translateBlockBody(NodeSpan nodes, const BlockContext &context, size_t &end) {
    BlockStatements out;
    size_t start = 1;
    for (size_t i = 1; i < nodes.size(); ++i) {
        if (i == start && nodes[i].isWord(u"END")) {
            size_t j = i + 1;
            if (j < nodes.size() && nodes[j].isName()) ++j;  // END label
            if (j < nodes.size() && nodes[j].isPunct(u';')) ++j;
            end = j;
            return out;
        }
        if (nodes[i].isPunct(u';')) {
            translateBlockStatement(nodes.subspan(start, i - start), context, 0, out);
            start = i + 1;
        }
    }
    fail(Fault::BlockWithoutEnd);
}

namespace {

// A block runs as one unit; an empty one still runs a statement, so that it says it ran.
Translation blockTranslation(BlockStatements body) {
    if (body.statements.empty()) body.statements.push_back({kNoOperation.toString(), {}});
    Translation translation;
    translation.statements = std::move(body.statements);
    translation.block = true;
    translation.changesCatalog = body.writesCatalogTable;
    return translation;
}

} // namespace

Translation translateAnonymousBlock(NodeSpan nodes, const OracleCatalog &catalog) {
    size_t end = 0;
    BlockStatements body = translateBlockBody(nodes, BlockContext{catalog}, end);
    if (end != nodes.size()) fail(Fault::TextAfterStatement);
    return blockTranslation(std::move(body));
}

Translation translateCall(NodeSpan nodes, const OracleCatalog &catalog) {
    BlockStatements body;
    translateBlockStatement(nodes.subspan(1), BlockContext{catalog}, 0, body);
    return blockTranslation(std::move(body));
}

} // namespace nexor::db::sqlite
