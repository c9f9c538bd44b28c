/*
 * Translates CREATE FUNCTION, PROCEDURE and TRIGGER texts. Functions and procedures are not
 * compiled: their name, kind, parameter names and body text are checked against the narrow shapes
 * supported and stored as a row of ORA$ROUTINE, after the statement for that table. Triggers are
 * parsed clause by clause, their body goes through the block translator, and they come out as one
 * SQLite row trigger per event. Both kinds return their SQL through catalogChange, and
 * isStoredCodeDefinition lets the caller treat text that carries its own ';' as a whole.
 */
#include "core/db/sqlite/oracle_stored_code.h"

#include "core/db/sqlite/oracle_block.h"
#include "core/db/sqlite/oracle_catalog_tables.h"
#include "core/db/sqlite/oracle_ddl.h"
#include "core/db/sqlite/oracle_errors.h"
#include "core/db/sqlite/oracle_expression.h"
#include "core/db/sqlite/oracle_names.h"

namespace nexor::db::sqlite {

namespace {

// Index of the kind word (FUNCTION, ...) after CREATE [OR REPLACE] [EDITIONABLE].
size_t kindIndex(NodeSpan nodes, bool &orReplace) {
    // Starts at 1, just after CREATE; e.g. CREATE OR REPLACE EDITIONABLE FUNCTION gives 4.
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
    // The optional name after END is not compared with the routine's own name.
    if (i < nodes.size() && nodes[i].isName()) ++i;
    if (i < nodes.size() && nodes[i].isPunct(u';')) ++i;
    // Anything after END [name] [;] is refused, because the definition must fill the whole text.
    if (i != nodes.size()) throwTextAfterStatement();
}

QStringList parameterNames(const SqlNode &group) {
    QStringList names;
    for (NodeSpan parameter : splitAt(group.children, u',')) {
        if (parameter.empty() || !parameter.front().isName()) throwSyntaxError(QStringLiteral("expected a parameter name"));
        for (const SqlNode &node : parameter) {
            // Only IN parameters without defaults are accepted, and the stored list keeps just
            // each parameter's first node, its name.
            if (node.isWord(u"OUT")) throwUnsupported(QStringLiteral("An OUT parameter"));
            if (node.isWord(u"DEFAULT") || node.isOperator(u":=")) throwUnsupported(QStringLiteral("A parameter default value"));
        }
        names << oracleName(parameter.front().token);
    }
    return names;
}

Translation routine(NodeSpan nodes, size_t i, bool isFunction, bool orReplace) {
    const QStringList nameParts = readObjectName(nodes, i);
    // readObjectName moves i past the name, so the checks below start at the parameter group.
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
    // There is no declaration section, so the body must open right after IS or AS.
    if (i >= nodes.size() || !nodes[i].isWord(u"BEGIN"))
        throwUnsupported(QStringLiteral("Declarations in routine %1 (its body must be BEGIN ... END)").arg(name));
    ++i;

    QString body;
    if (isFunction) {
        if (i >= nodes.size() || !nodes[i].isWord(u"RETURN"))
            throwUnsupported(QStringLiteral("A function body other than BEGIN RETURN expression; END (in %1)").arg(name));
        // A function body is only the expression between RETURN and the first ';', stored as
        // Oracle text.
        const size_t start = ++i;
        while (i < nodes.size() && !nodes[i].isPunct(u';')) ++i;
        // Fails for RETURN with nothing before the ';' and for a body with no ';' at all.
        if (i == start || i >= nodes.size()) throwSyntaxError(QStringLiteral("expected RETURN expression;"));
        body = oracleText(nodes.subspan(start, i - start));
        expectFinalEnd(nodes, i + 1);
    } else {
        QStringList statements;
        size_t start = i;
        // The loop stops at END only where END opens a statement, so an END inside an earlier
        // statement, such as a CASE, does not close the body.
        for (; i < nodes.size() && !(i == start && nodes[i].isWord(u"END")); ++i) {
            if (!nodes[i].isPunct(u';')) continue;
            if (i == start) throwSyntaxError(QStringLiteral("an empty statement in %1").arg(name));
            // Each statement is checked for unsupported PL/SQL before its text is kept with its
            // ';'.
            refuseUnsupportedPlSql(nodes.subspan(start, i - start));
            statements << oracleText(nodes.subspan(start, i - start)) + u';';
            start = i + 1;
        }
        // i is now at the closing END, or past the text, where expectFinalEnd reports the missing
        // END.
        expectFinalEnd(nodes, i);
        body = statements.join(u' ');
    }
    // OR REPLACE maps to SQLite's INSERT OR REPLACE, which replaces an existing row whose key
    // conflicts.
    const QString insert = QStringLiteral("INSERT %1INTO \"ORA$ROUTINE\"(NAME, KIND, PARAMETERS, BODY) VALUES (%2, %3, %4, %5)")
                               .arg(orReplace ? QStringLiteral("OR REPLACE ") : QString(), sqlStringLiteral(name),
                                    isFunction ? QStringLiteral("'FUNCTION'") : QStringLiteral("'PROCEDURE'"),
                                    sqlStringLiteral(parameters.join(u',')), sqlStringLiteral(body));
    // The creation statement goes before the INSERT so the table exists when the row is written.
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
        // BEFORE or AFTER is upper-cased and passed to SQLite unchanged.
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
        // Events form a chain joined by OR; e.g. INSERT OR UPDATE OF A gives two events, the
        // second with its own column list.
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
    // REFERENCING is refused, so :NEW and :OLD keep their default names.
    if (i < nodes.size() && nodes[i].isWord(u"REFERENCING")) throwUnsupported(QStringLiteral("REFERENCING in a trigger"));
    if (!(i + 2 < nodes.size() && nodes[i].isWord(u"FOR") && nodes[i + 1].isWord(u"EACH") && nodes[i + 2].isWord(u"ROW")))
        throwUnsupported(QStringLiteral("A statement-level trigger (write FOR EACH ROW)"));
    i += 3;
    QString when;
    // The WHEN condition is translated in a trigger scope with its own markers, so :NEW and :OLD
    // read as row references.
    if (i + 1 < nodes.size() && nodes[i].isWord(u"WHEN") && nodes[i + 1].group) {
        ParameterMarkers parameters;
        OracleScope scope{catalog, parameters, 0, true};
        when = QStringLiteral(" WHEN ") + translateExpression(nodes[i + 1].children, scope);
        i += 2;
    }
    if (i >= nodes.size() || !nodes[i].isWord(u"BEGIN")) throwUnsupported(QStringLiteral("A trigger body other than BEGIN ... END"));
    size_t end = 0;
    // translateBlockBody reports in end how many nodes the block took, so i + end must reach the
    // end of the text.
    const BlockStatements body = translateBlockBody(nodes.subspan(i), BlockContext{catalog, true}, end);
    if (i + end != nodes.size()) throwTextAfterStatement();
    QString statements;
    for (const SqliteStatement &statement : body.statements) statements += statement.sql + QStringLiteral("; ");
    // SQLite needs at least one statement between BEGIN and END, so an empty body gets one that
    // does nothing.
    if (statements.isEmpty()) statements = QStringLiteral("SELECT NULL WHERE 0; ");

    // A trigger on several events is one SQLite trigger per event, named NAME$EVENT.
    auto eventTriggerName = [&](const QString &event) { return sqliteName(name.join(u'.') + u'$' + event); };
    QStringList sql;
    if (orReplace) {
        // Replacing drops the plain name and every NAME$EVENT name, because the old trigger may
        // have had one event or several.
        sql << QStringLiteral("DROP TRIGGER IF EXISTS ") + sqliteObjectName(name);
        for (const char *event : {"INSERT", "UPDATE", "DELETE"})
            sql << QStringLiteral("DROP TRIGGER IF EXISTS ") + eventTriggerName(QLatin1String(event));
    }
    for (const TriggerEvent &event : events) {
        // A single event keeps the trigger's own name; several events each get NAME$EVENT, e.g.
        // T$INSERT and T$UPDATE.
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
    // PACKAGE and TYPE are recognised here too, so they reach translateStoredCode, which refuses
    // them.
    for (QStringView kind : {u"FUNCTION", u"PROCEDURE", u"TRIGGER", u"PACKAGE", u"TYPE"})
        if (nodes[i].isWord(kind)) return true;
    return false;
}

Translation translateStoredCode(NodeSpan nodes, const OracleCatalog &catalog) {
    bool orReplace = false;
    const size_t i = kindIndex(nodes, orReplace);
    // kindIndex reads the text the same way as in isStoredCodeDefinition, so accepted text reaches
    // the FUNCTION, PROCEDURE or TRIGGER branch or the refusal below.
    const SqlNode &kind = nodes[i];
    if (kind.isWord(u"FUNCTION")) return routine(nodes, i + 1, true, orReplace);
    if (kind.isWord(u"PROCEDURE")) return routine(nodes, i + 1, false, orReplace);
    if (kind.isWord(u"TRIGGER")) return trigger(nodes, i + 1, catalog, orReplace);
    throwUnsupported(QStringLiteral("CREATE %1 (create each routine as schema.package.routine)").arg(kind.token.text.toUpper()));
}

} // namespace nexor::db::sqlite
