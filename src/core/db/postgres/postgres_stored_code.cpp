// Stored code on the server: Oracle functions and procedures become plpgsql functions (a
// procedure returns void), with the definer's rights as Oracle runs them, and a row trigger
// becomes a trigger function and its trigger. Package routines keep their package in the
// function's name: nexor.pkg_nexor.get_empresa is "NEXOR"."PKG_NEXOR.GET_EMPRESA".

#include "core/db/database_error.h"
#include "core/db/postgres/postgres_dialect.h"
#include "core/db/postgres/postgres_writer.h"
#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/translate/ddl.h"
#include "core/db/sqlite/translate/expression.h"

namespace nexor::db::postgres {

using namespace nexor::db::sqlite;

namespace {

// The dollar-quote tag around every generated body. quotedBody refuses any body that contains it,
// since the tag would end the body early.
constexpr QStringView kBodyQuote = u"$nexor$";

// The function's head that gives it the rights of its owner, as Oracle runs stored code, and
// a search path that nothing the caller sets can change.
const QString kDefinerRights = QStringLiteral("LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp");

QString quotedBody(const QStringList &lines) {
    const QString body = lines.join(u'\n');
    if (body.contains(kBodyQuote)) throwUnsupported(QStringLiteral("The text %1 inside stored code").arg(kBodyQuote.toString()));
    return kBodyQuote.toString() + u'\n' + body + u'\n' + kBodyQuote.toString();
}

// The index of the object kind: 1 for CREATE FUNCTION, 3 for CREATE OR REPLACE FUNCTION.
size_t kindIndex(NodeSpan nodes) {
    size_t i = 1;
    if (isWordPair(nodes, 1, u"OR", u"REPLACE")) i = 3;
    return i;
}

QString schemaStatements(const QString &schema) {
    return createSchemaStatement(schema);
}

// The statements of a body, each written for plpgsql with no bind parameters of its own.
QStringList bodyLines(const std::vector<NodeSpan> &statements, const OracleCatalog &catalog, bool triggerBody, bool function) {
    // Each statement gets its own PostgresScope. Any bind parameter the scope collects means the
    // source used a bind variable, which stored code cannot carry.
    QStringList lines;
    for (NodeSpan statement : statements) {
        PostgresScope scope(catalog, triggerBody);
        const QString sql = bodyStatement(statement, scope.scope(), true, function);
        if (!scope.parameters().isEmpty()) throwUnsupported(QStringLiteral("A bind variable inside stored code"));
        if (!sql.isEmpty()) lines << QStringLiteral("  ") + sql;
    }
    // A body with no written statements becomes the single statement NULL;, which does nothing.
    if (lines.isEmpty()) lines << QStringLiteral("  NULL;");
    return lines;
}

// A routine parameter: its stored name, its PostgreSQL type, and its default already translated
// (empty when there is none).
struct Parameter {
    QString name;
    QString type;
    QString defaultValue;
};

std::vector<Parameter> readParameters(const SqlNode &group, const OracleCatalog &catalog) {
    std::vector<Parameter> parameters;
    // Each comma-separated item is read as a name, an optional IN, a type, then optionally DEFAULT
    // or := and an expression. For example, "p_id IN NUMBER(10) DEFAULT 0" gives type numeric(10)
    // and default 0.
    for (NodeSpan item : splitAt(group.children, u',')) {
        if (item.empty() || !item.front().isName()) throwSyntaxError(QStringLiteral("expected a parameter name"));
        Parameter parameter;
        parameter.name = oracleName(item.front().token);
        size_t i = 1;
        // OUT right after the name is refused, as is OUT after IN, so only IN parameters get
        // through.
        if (i < item.size() && item[i].isWord(u"OUT")) throwUnsupported(QStringLiteral("An OUT parameter"));
        if (i < item.size() && item[i].isWord(u"IN")) ++i;
        if (i < item.size() && item[i].isWord(u"OUT")) throwUnsupported(QStringLiteral("An IN OUT parameter"));
        size_t typeEnd = i;
        while (typeEnd < item.size() && !item[typeEnd].isWord(u"DEFAULT") && !item[typeEnd].isOperator(u":=")) ++typeEnd;
        parameter.type = postgresType(translateDataType(item.subspan(i, typeEnd - i)));
        if (typeEnd < item.size()) {
            PostgresScope scope(catalog);
            parameter.defaultValue = translateExpression(item.subspan(typeEnd + 1), scope.scope());
        }
        parameters.push_back(std::move(parameter));
    }
    return parameters;
}

PostgresTranslation routine(NodeSpan nodes, size_t i, bool function, const OracleCatalog &catalog) {
    const bool orReplace = isWordPair(nodes, 1, u"OR", u"REPLACE");
    ++i;  // FUNCTION or PROCEDURE
    const QStringList name = readObjectName(nodes, i);
    // readObjectName has moved i past the name. A name without a schema has no place to go on the
    // server, so it is refused.
    if (name.size() < 2) throwUnsupported(QStringLiteral("A routine outside a schema"));
    std::vector<Parameter> parameters;
    // The parameter list is optional: a routine without parentheses has none.
    if (i < nodes.size() && nodes[i].group) parameters = readParameters(nodes[i++], catalog);
    QString returns = QStringLiteral("void");
    if (function) {
        if (i >= nodes.size() || !nodes[i].isWord(u"RETURN")) throwSyntaxError(QStringLiteral("RETURN type expected in a function"));
        // The return type runs up to IS or AS.
        size_t typeEnd = ++i;
        while (typeEnd < nodes.size() && !nodes[typeEnd].isWord(u"IS") && !nodes[typeEnd].isWord(u"AS")) ++typeEnd;
        returns = postgresType(translateDataType(nodes.subspan(i, typeEnd - i)));
        i = typeEnd;
    }
    if (i >= nodes.size() || !(nodes[i].isWord(u"IS") || nodes[i].isWord(u"AS"))) throwSyntaxError(QStringLiteral("IS or AS expected"));
    ++i;
    // Only BEGIN may follow IS or AS, so a routine with a declaration section is refused.
    if (i >= nodes.size() || !nodes[i].isWord(u"BEGIN")) throwUnsupported(QStringLiteral("Declarations in stored code"));
    size_t end = 0;
    const std::vector<NodeSpan> statements = blockStatements(nodes.subspan(i), end);
    // end counts nodes within the subspan that starts at i, so anything after the block fails.
    if (i + end != nodes.size()) fail(Fault::TextAfterStatement);

    // One routine to a name, as in Oracle: the server would keep both as overloads.
    QStringList parameterNames;
    for (const Parameter &parameter : parameters) parameterNames << parameter.name;
    // The catalog is looked up by the joined stored name. An existing routine without OR REPLACE
    // fails as Oracle would.
    const OracleRoutine *existing = catalog.routine(name.join(u'.'));
    if (existing && !orReplace) throw DatabaseError(QStringLiteral("ORA-00955: name is already used by an existing object"));
    // Only the parameter names and the function/procedure kind are compared. If they match, CREATE
    // OR REPLACE is enough; otherwise the old function is dropped first, so f(A) replaced by f(A,
    // B) leaves no f(A).
    const bool sameHead = existing && existing->parameters == parameterNames && existing->isFunction == function;

    QStringList declared;
    for (const Parameter &parameter : parameters)
        declared << quotedName(parameter.name) + u' ' + parameter.type +
                        (parameter.defaultValue.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + parameter.defaultValue);
    QStringList lines{QStringLiteral("BEGIN")};
    lines << bodyLines(statements, catalog, false, function);
    lines << QStringLiteral("END");
    const QString routineName = postgresDialect().routineName(name.join(u'.'));
    // OR REPLACE is written only for a same-head replacement, because after a DROP or for a new
    // name a plain CREATE is enough.
    const QString sql = QStringLiteral("CREATE %1FUNCTION %2(%3) RETURNS %4 %5 AS %6")
                            .arg(sameHead ? QStringLiteral("OR REPLACE ") : QString(), routineName, declared.join(QStringLiteral(", ")), returns,
                                 kDefinerRights, quotedBody(lines));
    PostgresTranslation translation;
    // The schema statement comes first, so CREATE FUNCTION cannot fail on a missing schema.
    translation.statements.push_back({schemaStatements(name.front()), {}});
    if (existing && !sameHead) translation.statements.push_back({QStringLiteral("DROP FUNCTION ") + routineName, {}});
    translation.statements.push_back({sql, {}});
    translation.block = true;
    translation.changesCatalog = true;
    return translation;
}

// NEW.column and OLD.column of a trigger's WHEN, written as the body writes :NEW.column.
SqlNodes rowReferences(NodeSpan nodes) {
    SqlNodes out;
    for (size_t k = 0; k < nodes.size(); ++k) {
        const SqlNode &node = nodes[k];
        if (node.group) {
            out.push_back(SqlNode{node.token, rowReferences(node.children), true, node.roles});
        } else if ((node.isWord(u"NEW") || node.isWord(u"OLD")) && k + 1 < nodes.size() && nodes[k + 1].isPunct(u'.')) {
            out.push_back(makeToken(SqlToken::Parameter, u':' + node.token.text.toUpper()));
        } else {
            out.push_back(node);
        }
    }
    return out;
}

PostgresTranslation trigger(NodeSpan nodes, size_t i, const OracleCatalog &catalog) {
    ++i;  // TRIGGER
    QStringList name = readObjectName(nodes, i);
    // Only BEFORE and AFTER are accepted, so INSTEAD OF triggers are refused.
    if (i >= nodes.size() || !(nodes[i].isWord(u"BEFORE") || nodes[i].isWord(u"AFTER")))
        throwUnsupported(QStringLiteral("A trigger that is neither BEFORE nor AFTER"));
    const bool before = nodes[i].isWord(u"BEFORE");
    ++i;
    QStringList events;
    // Collects events up to ON and skips each OR. For example, "UPDATE OF a, b OR DELETE" gives
    // UPDATE OF with the quoted columns, then DELETE.
    while (i < nodes.size() && !nodes[i].isWord(u"ON")) {
        if (nodes[i].isWord(u"OR")) {
            ++i;
            continue;
        }
        if (nodes[i].isWord(u"INSERT") || nodes[i].isWord(u"DELETE")) {
            events << nodes[i++].token.text.toUpper();
        } else if (nodes[i].isWord(u"UPDATE")) {
            ++i;
            if (i < nodes.size() && nodes[i].isWord(u"OF")) {
                QStringList columns;
                // The column list stops at ON, OR or any non-name, and the comma after each column
                // is skipped.
                for (++i; i < nodes.size() && nodes[i].isName() && !nodes[i].isWord(u"ON") && !nodes[i].isWord(u"OR"); ++i) {
                    columns << quotedName(oracleName(nodes[i].token));
                    if (i + 1 < nodes.size() && nodes[i + 1].isPunct(u',')) ++i;
                }
                events << QStringLiteral("UPDATE OF ") + columns.join(QStringLiteral(", "));
            } else {
                events << QStringLiteral("UPDATE");
            }
        } else {
            throwSyntaxError(QStringLiteral("unexpected '%1' in a trigger's events").arg(oracleText(nodes.subspan(i, 1))));
        }
    }
    // The events ran to the end of the text without ON.
    if (i >= nodes.size()) throwSyntaxError(QStringLiteral("ON table expected in a trigger"));
    ++i;
    const QStringList table = readObjectName(nodes, i);
    if (!(isWordPair(nodes, qsizetype(i), u"FOR", u"EACH") && i + 2 < nodes.size() && nodes[i + 2].isWord(u"ROW")))
        throwUnsupported(QStringLiteral("A statement trigger (without FOR EACH ROW)"));
    // Skips FOR EACH ROW, which the check above has confirmed.
    i += 3;
    QString when;
    // The WHEN condition is translated on its own, with a trigger scope, before the body.
    if (i + 1 < nodes.size() && nodes[i].isWord(u"WHEN") && nodes[i + 1].group) {
        const SqlNodes condition = rowReferences(nodes[i + 1].children);
        PostgresScope scope(catalog, true);
        when = translateExpression(condition, scope.scope());
        i += 2;
    }
    if (i >= nodes.size() || !nodes[i].isWord(u"BEGIN")) throwUnsupported(QStringLiteral("Declarations in a trigger"));
    size_t end = 0;
    const std::vector<NodeSpan> statements = blockStatements(nodes.subspan(i), end);
    if (i + end != nodes.size()) fail(Fault::TextAfterStatement);

    // A trigger named without a schema takes the first part of its table's name, which is the
    // schema when the table is qualified: TRG ON NEXOR.EMP becomes NEXOR.TRG.
    if (name.size() == 1) name.prepend(table.front());
    QStringList lines{QStringLiteral("BEGIN")};
    QStringList body = bodyLines(statements, catalog, true, false);
    // The WHEN becomes an IF around the whole body, with the body indented one more step.
    if (!when.isEmpty()) {
        lines << QStringLiteral("  IF ") + when + QStringLiteral(" THEN");
        for (QString &line : body) line.prepend(QStringLiteral("  "));
        lines << body << QStringLiteral("  END IF;");
    } else {
        lines << body;
    }
    // A BEFORE row trigger that returns null skips the row's change. That is why OLD is returned
    // for DELETE, where NEW is null. AFTER triggers' return value is ignored.
    if (before) lines << QStringLiteral("  IF TG_OP = 'DELETE' THEN RETURN OLD; END IF;") << QStringLiteral("  RETURN NEW;");
    else lines << QStringLiteral("  RETURN NULL;");
    lines << QStringLiteral("END");
    // The trigger function takes the trigger's qualified name, and the trigger itself takes only
    // its last part, because a trigger lives in its table's schema.
    const QString function = postgresDialect().routineName(name.join(u'.'));
    PostgresTranslation translation;
    translation.statements.push_back({schemaStatements(name.front()), {}});
    translation.statements.push_back(
        {QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger %2 AS %3").arg(function, kDefinerRights, quotedBody(lines)), {}});
    translation.statements.push_back({QStringLiteral("CREATE OR REPLACE TRIGGER %1 %2 %3 ON %4 FOR EACH ROW EXECUTE FUNCTION %5()")
                                          .arg(quotedName(name.back()), before ? QStringLiteral("BEFORE") : QStringLiteral("AFTER"),
                                               events.join(QStringLiteral(" OR ")), postgresDialect().objectName(table), function),
                                      {}});
    translation.block = true;
    translation.changesCatalog = true;
    return translation;
}

} // namespace

// Dispatches on the kind word found after CREATE or CREATE OR REPLACE. Any other kind is refused
// with its name in upper case.
PostgresTranslation translateStoredCode(NodeSpan nodes, const OracleCatalog &catalog) {
    const size_t i = kindIndex(nodes);
    if (nodes[i].isWord(u"FUNCTION")) return routine(nodes, i, true, catalog);
    if (nodes[i].isWord(u"PROCEDURE")) return routine(nodes, i, false, catalog);
    if (nodes[i].isWord(u"TRIGGER")) return trigger(nodes, i, catalog);
    throwUnsupported(QStringLiteral("CREATE %1").arg(nodes[i].token.text.toUpper()));
}

} // namespace nexor::db::postgres
