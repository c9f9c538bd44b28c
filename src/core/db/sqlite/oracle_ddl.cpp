/*
 * Translates Oracle DDL statements (CREATE, DROP, TRUNCATE, ALTER TABLE ADD, COMMENT) into SQLite
 * statements held in a Translation. translateDdl dispatches on the first word; each handler walks
 * its nodes with an index and throws a syntax or unsupported error for anything it does not take.
 * Most results go through catalogChange, which marks them as changing the catalog and as a block
 * when there is more than one statement. Sequences and temporary tables are recorded as rows of
 * ORA$ tables, and dropping a sequence, routine, package or role deletes such rows.
 */
#include "core/db/sqlite/oracle_ddl.h"

#include "core/db/sqlite/oracle_catalog_tables.h"
#include "core/db/sqlite/oracle_dml.h"
#include "core/db/sqlite/oracle_errors.h"
#include "core/db/sqlite/oracle_names.h"
#include "core/db/sqlite/oracle_query.h"
#include "core/db/sqlite/oracle_table_ddl.h"

namespace nexor::db::sqlite {

namespace {

// Any nodes left after the clauses that were handled are refused, with their text in the message.
void expectEnd(NodeSpan nodes, size_t i) {
    if (i < nodes.size()) throwUnsupported(QStringLiteral("The clause '%1'").arg(oracleText(nodes.subspan(i))));
}

// A signed whole number at nodes[i]; i moves past it.
qint64 readInteger(NodeSpan nodes, size_t &i) {
    bool negative = false;
    // A leading sign is consumed, so "-5" gives -5; a group, or a token that is not a whole
    // number, fails the conversion and throws.
    if (i < nodes.size() && (nodes[i].isOperator(u"-") || nodes[i].isOperator(u"+"))) negative = nodes[i++].isOperator(u"-");
    bool ok = false;
    const qint64 value = i < nodes.size() && !nodes[i].group ? nodes[i].token.text.toLongLong(&ok) : 0;
    if (!ok) throwSyntaxError(QStringLiteral("expected a whole number"));
    ++i;
    return negative ? -value : value;
}

Translation createSequence(NodeSpan nodes) {
    // nodes starts at the word SEQUENCE, so reading the name begins at 1.
    size_t i = 1;
    const QString name = readObjectName(nodes, i).join(u'.');
    qint64 start = 1;
    qint64 increment = 1;
    bool startGiven = false;
    qint64 minValue = 1;
    while (i < nodes.size()) {
        if (isWordPair(nodes, qsizetype(i), u"START", u"WITH")) {
            i += 2;
            start = readInteger(nodes, i);
            startGiven = true;
        } else if (isWordPair(nodes, qsizetype(i), u"INCREMENT", u"BY")) {
            i += 2;
            increment = readInteger(nodes, i);
            if (increment == 0) throw DatabaseError(QStringLiteral("ORA-04002: INCREMENT must be a non-zero integer"));
        } else if (nodes[i].isWord(u"MINVALUE")) {
            ++i;
            minValue = readInteger(nodes, i);
        } else if (nodes[i].isWord(u"MAXVALUE") || nodes[i].isWord(u"CACHE")) {
            // The values of MAXVALUE and CACHE are read and discarded.
            ++i;
            readInteger(nodes, i);
        } else if (nodes[i].isWord(u"CYCLE")) {
            throwUnsupported(QStringLiteral("CYCLE of a sequence"));
        } else if (nodes[i].isWord(u"NOMINVALUE") || nodes[i].isWord(u"NOMAXVALUE") || nodes[i].isWord(u"NOCACHE") ||
                   nodes[i].isWord(u"NOCYCLE") || nodes[i].isWord(u"ORDER") || nodes[i].isWord(u"NOORDER")) {
            ++i;
        } else {
            throwUnsupported(QStringLiteral("The sequence option '%1'").arg(nodes[i].token.text));
        }
    }
    // Without START WITH an ascending sequence starts at MINVALUE, while a descending one keeps 1.
    // START WITH 10 INCREMENT BY 5 stores LAST_NUMBER 5, so the first NEXTVAL is 10.
    if (!startGiven && increment > 0) start = minValue;
    // The first NEXTVAL adds INCREMENT_BY to LAST_NUMBER and gives START WITH.
    return catalogChange({kCreateSequenceTable.toString(),
                          QStringLiteral("INSERT INTO \"ORA$SEQUENCE\"(NAME, LAST_NUMBER, INCREMENT_BY) VALUES (%1, %2, %3)")
                              .arg(sqlStringLiteral(name))
                              .arg(start - increment)
                              .arg(increment)});
}

Translation createView(NodeSpan nodes, const OracleCatalog &catalog, bool orReplace) {
    size_t i = 0;
    // nodes starts at FORCE, NOFORCE or VIEW.
    if (nodes[i].isWord(u"FORCE") || nodes[i].isWord(u"NOFORCE")) ++i;
    ++i;  // VIEW
    const QString view = sqliteObjectName(readObjectName(nodes, i));
    QString columns;
    // A group right after the view name is its column list, and each entry must be a single name.
    if (i < nodes.size() && nodes[i].group) {
        QStringList names;
        for (NodeSpan name : splitAt(nodes[i].children, u',')) {
            if (name.size() != 1 || !name.front().isName()) throwSyntaxError(QStringLiteral("expected view column names"));
            names << sqliteName(name.front().token);
        }
        columns = u'(' + names.join(QStringLiteral(", ")) + u')';
        ++i;
    }
    if (i >= nodes.size() || !nodes[i].isWord(u"AS")) throwSyntaxError(QStringLiteral("expected AS in CREATE VIEW"));
    NodeSpan query = nodes.subspan(i + 1);
    // A trailing WITH READ ONLY or WITH CHECK OPTION is cut off, and the view is created without
    // it; the size check keeps at least one node of query.
    if (query.size() > 3 && query[query.size() - 3].isWord(u"WITH") &&
        (isWordPair(query, qsizetype(query.size() - 2), u"READ", u"ONLY") || isWordPair(query, qsizetype(query.size() - 2), u"CHECK", u"OPTION")))
        query = query.first(query.size() - 3);
    // The query is translated with fresh markers so that any bind variable it holds is recorded,
    // and any recorded name is refused.
    ParameterMarkers parameters;
    OracleScope scope{catalog, parameters};
    const QString create = QStringLiteral("CREATE VIEW %1%2 AS %3").arg(view, columns, translateQuery(query, scope));
    if (!parameters.names().isEmpty()) throwUnsupported(QStringLiteral("A bind variable in DDL"));
    // OR REPLACE becomes a drop followed by a create, and these two statements make a block.
    if (orReplace) return catalogChange({QStringLiteral("DROP VIEW IF EXISTS ") + view, create});
    return catalogChange({create});
}

// The table is created at once on this handle and recorded for every handle to create its
// own (TEMP tables are private to their handle, and found before main tables of the name).
Translation createTemporaryTable(NodeSpan nodes, const OracleCatalog &catalog) {
    // nodes starts at GLOBAL. The recorded DDL uses IF NOT EXISTS, so running it on a handle that
    // already has the table does nothing.
    const TemporaryTableDefinition table = translateTemporaryTable(nodes, catalog);
    const QString definition = sqliteObjectName(table.name) + u' ' + table.columns;
    return catalogChange({QStringLiteral("CREATE TEMP TABLE ") + definition, kCreateTemporaryTableTable.toString(),
                          QStringLiteral("INSERT INTO \"ORA$TEMPORARY_TABLE\"(NAME, DDL) VALUES (%1, %2)")
                              .arg(sqlStringLiteral(table.name.join(u'.')),
                                   sqlStringLiteral(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + definition))});
}

Translation create(NodeSpan nodes, const OracleCatalog &catalog) {
    size_t i = 1;
    // The pair is checked at index 1, right after CREATE.
    const bool orReplace = isWordPair(nodes, 1, u"OR", u"REPLACE");
    if (orReplace) i += 2;
    if (i >= nodes.size()) throwSyntaxError(QStringLiteral("CREATE what?"));
    const NodeSpan rest = nodes.subspan(i);
    const SqlNode &kind = rest.front();
    if (kind.isWord(u"VIEW") || ((kind.isWord(u"FORCE") || kind.isWord(u"NOFORCE")) && rest.size() > 1 && rest[1].isWord(u"VIEW")))
        return createView(rest, catalog, orReplace);
    // OR REPLACE is taken only for views, which are handled above.
    if (orReplace) throwUnsupported(QStringLiteral("CREATE OR REPLACE %1").arg(kind.token.text.toUpper()));
    if (kind.isWord(u"TABLE")) return catalogChange({translateCreateTable(rest, catalog)});
    if (kind.isWord(u"GLOBAL")) return createTemporaryTable(rest, catalog);
    if (kind.isWord(u"INDEX") || kind.isWord(u"UNIQUE") || kind.isWord(u"BITMAP"))
        return catalogChange({translateCreateIndex(rest, catalog)});
    if (kind.isWord(u"SEQUENCE")) return createSequence(rest);
    throwUnsupported(QStringLiteral("CREATE %1").arg(kind.token.text.toUpper()));
}

// DROP of an object kept in a catalog table is a DELETE of its row.
QString catalogRowDeletion(QStringView table, const QString &condition) {
    return QStringLiteral("DELETE FROM \"%1\" WHERE %2").arg(table.toString(), condition);
}

Translation drop(NodeSpan nodes, const OracleCatalog &catalog) {
    if (nodes.size() < 3) throwSyntaxError(QStringLiteral("DROP what?"));
    const SqlNode &kind = nodes[1];
    size_t i = 2;
    // PACKAGE BODY starts its name one node later, but kind stays PACKAGE, so the rows of the
    // whole package are deleted.
    if (isWordPair(nodes, 1, u"PACKAGE", u"BODY")) ++i;
    const QStringList name = readObjectName(nodes, i);
    const QString stored = name.join(u'.');
    if (kind.isWord(u"TABLE")) {
        if (isWordPair(nodes, qsizetype(i), u"CASCADE", u"CONSTRAINTS")) i += 2;
        if (i < nodes.size() && nodes[i].isWord(u"PURGE")) ++i;
        expectEnd(nodes, i);
        // A table recorded as temporary loses its ORA$TEMPORARY_TABLE row and its table in
        // SQLite's temp schema on this handle.
        if (catalog.isTemporaryTable(stored))
            return catalogChange({catalogRowDeletion(u"ORA$TEMPORARY_TABLE", QStringLiteral("NAME = ") + sqlStringLiteral(stored)),
                                  QStringLiteral("DROP TABLE IF EXISTS temp.") + sqliteObjectName(name)});
        return catalogChange({QStringLiteral("DROP TABLE ") + sqliteObjectName(name)});
    }
    expectEnd(nodes, i);
    if (kind.isWord(u"VIEW")) return catalogChange({QStringLiteral("DROP VIEW ") + sqliteObjectName(name)});
    if (kind.isWord(u"INDEX")) return catalogChange({QStringLiteral("DROP INDEX ") + sqliteObjectName(name)});
    if (kind.isWord(u"TRIGGER")) {
        QStringList statements{QStringLiteral("DROP TRIGGER IF EXISTS ") + sqliteObjectName(name)};
        // Each trigger also gets three per-event companions to drop; trigger "T1" drops T1,
        // T1$INSERT, T1$UPDATE and T1$DELETE, all IF EXISTS.
        for (const char *event : {"INSERT", "UPDATE", "DELETE"})
            statements << QStringLiteral("DROP TRIGGER IF EXISTS ") + sqliteName(stored + u'$' + QLatin1String(event));
        return catalogChange(statements);
    }
    if (kind.isWord(u"SEQUENCE"))
        return catalogChange({catalogRowDeletion(u"ORA$SEQUENCE", QStringLiteral("NAME = ") + sqlStringLiteral(stored))});
    if (kind.isWord(u"FUNCTION") || kind.isWord(u"PROCEDURE"))
        return catalogChange({catalogRowDeletion(u"ORA$ROUTINE", QStringLiteral("NAME = ") + sqlStringLiteral(stored))});
    if (kind.isWord(u"PACKAGE"))
        return catalogChange({catalogRowDeletion(u"ORA$ROUTINE", QStringLiteral("substr(NAME, 1, %1) = %2")
                                                                      .arg(stored.size() + 1)
                                                                      .arg(sqlStringLiteral(stored + u'.')))});
    if (kind.isWord(u"ROLE"))
        return catalogChange({catalogRowDeletion(u"ORA$ROLE", QStringLiteral("NAME = ") + sqlStringLiteral(stored))});
    throwUnsupported(QStringLiteral("DROP %1").arg(kind.token.text.toUpper()));
}

Translation truncate(NodeSpan nodes) {
    if (nodes.size() < 3 || !nodes[1].isWord(u"TABLE")) throwSyntaxError(QStringLiteral("expected TRUNCATE TABLE"));
    size_t i = 2;
    const QStringList name = readObjectName(nodes, i);
    expectEnd(nodes, i);
    Translation translation;
    // TRUNCATE becomes a single DELETE of every row, not marked as a catalog change.
    translation.statements.push_back({QStringLiteral("DELETE FROM ") + sqliteObjectName(name), {}});
    return translation;
}

Translation alter(NodeSpan nodes, const OracleCatalog &catalog) {
    if (nodes.size() < 4 || !nodes[1].isWord(u"TABLE")) throwUnsupported(QStringLiteral("This ALTER statement"));
    size_t i = 2;
    const QString table = sqliteObjectName(readObjectName(nodes, i));
    if (i >= nodes.size() || !nodes[i].isWord(u"ADD") || i + 1 >= nodes.size())
        throwUnsupported(QStringLiteral("ALTER TABLE other than ADD of columns (declare constraints in CREATE TABLE)"));
    QStringList statements;
    // ADD followed by a group that ends the statement is a comma list of columns; anything else is
    // one column definition running to the end.
    const bool list = nodes[i + 1].group && i + 2 == nodes.size();
    const std::vector<NodeSpan> columns = list ? splitAt(nodes[i + 1].children, u',') : std::vector<NodeSpan>{nodes.subspan(i + 1)};
    for (NodeSpan column : columns) {
        // A constraint at the start of any item is refused instead of being read as a column.
        if (!column.empty() && (column.front().isWord(u"CONSTRAINT") || column.front().isWord(u"PRIMARY") ||
                                column.front().isWord(u"FOREIGN") || column.front().isWord(u"UNIQUE")))
            throwUnsupported(QStringLiteral("ALTER TABLE ADD of a constraint (declare it in CREATE TABLE)"));
        statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, translateColumnDefinition(column, catalog));
    }
    return catalogChange(statements);
}

} // namespace

// Reads up to three dot-joined names. A dot is consumed only when a node follows it, so a trailing
// dot stays for the caller to refuse; "HR.EMP" gives ["HR", "EMP"] and leaves i after EMP.
QStringList readObjectName(NodeSpan nodes, size_t &i) {
    QStringList parts;
    while (true) {
        if (i >= nodes.size() || !nodes[i].isName()) throwSyntaxError(QStringLiteral("expected an object name"));
        parts << oracleName(nodes[i].token);
        ++i;
        if (i + 1 < nodes.size() && nodes[i].isPunct(u'.')) ++i;
        else break;
    }
    if (parts.size() > 3) throwUnsupported(QStringLiteral("The object name '%1'").arg(parts.join(u'.')));
    return parts;
}

Translation catalogChange(const QStringList &statements) {
    Translation translation;
    for (const QString &sql : statements) translation.statements.push_back({sql, {}});
    // Several statements make a block, so they are run as one unit.
    translation.block = statements.size() > 1;
    translation.changesCatalog = true;
    return translation;
}

Translation translateDdl(NodeSpan statement, const OracleCatalog &catalog) {
    const SqlNode &first = statement.front();
    if (first.isWord(u"CREATE")) return create(statement, catalog);
    if (first.isWord(u"DROP")) return drop(statement, catalog);
    if (first.isWord(u"TRUNCATE")) return truncate(statement);
    if (first.isWord(u"ALTER")) return alter(statement, catalog);
    if (first.isWord(u"COMMENT")) {
        Translation translation;  // comments on tables and columns have no place to go
        // COMMENT gives a single no-op statement and does not mark a catalog change.
        translation.statements.push_back({kNoOperation.toString(), {}});
        return translation;
    }
    // Any other first word is refused, with that word in the message.
    throwUnsupported(first.token.text.toUpper());
}

} // namespace nexor::db::sqlite
