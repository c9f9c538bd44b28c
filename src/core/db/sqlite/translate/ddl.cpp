/*
 * Turns Oracle DDL, already parsed into nodes, into lists of SQLite statements. translateDdl sends
 * each statement by its first word to create, drop, truncate, alter or grant, and marks every
 * result as for the owner only. catalogChange wraps most results, marking them as catalog changes,
 * and as a block when there are several statements. Objects SQLite has no place for (sequences,
 * global temporary tables, routines, roles, grants) live as rows of ORA$ tables, each table
 * created IF NOT EXISTS in the same list before its first insert. Column definitions and table
 * constraints share one constraint reader, and every DDL expression is translated with bind
 * variables refused.
 */
#include "core/db/sqlite/translate/ddl.h"

#include "core/db/sqlite/functions/sql_values.h"
#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/expression.h"
#include "core/db/sqlite/translate/query.h"
#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/translate/syntax.h"

#include <QString>
#include <QStringList>

namespace nexor::db::sqlite {

// CREATE TABLE from the word TABLE on: column types as declared (NUMBER(15,2), VARCHAR2(100),
// DATE, ...), NOT NULL, DEFAULT, and inline or table-level PRIMARY KEY, UNIQUE, CHECK and
// FOREIGN KEY ... REFERENCES [ON DELETE CASCADE | SET NULL]. Storage clauses are ignored.
QString translateCreateTable(NodeSpan nodes, const OracleCatalog &catalog);

// CREATE GLOBAL TEMPORARY TABLE from the word GLOBAL on. Only ON COMMIT PRESERVE ROWS is
// offered (rows stay until the session deletes them or ends); foreign keys are refused, as
// Oracle refuses them.
struct TemporaryTableDefinition {
    QStringList name;  // the stored parts, SCHEMA and TABLE
    QString columns;   // "(...)": the column list as SQLite reads it
};
TemporaryTableDefinition translateTemporaryTable(NodeSpan nodes, const OracleCatalog &catalog);

// CREATE [UNIQUE] INDEX from the word INDEX (or UNIQUE) on.
QString translateCreateIndex(NodeSpan nodes, const OracleCatalog &catalog);

// One column definition (name, type, constraints), as CREATE TABLE and ALTER TABLE ADD use it.
QString translateColumnDefinition(NodeSpan item, const OracleCatalog &catalog);

namespace {

// Anything left from index i on is refused, and the message quotes the rest of the statement.
void expectEnd(NodeSpan nodes, size_t i) {
    if (i < nodes.size()) throwUnsupported(QStringLiteral("The clause '%1'").arg(oracleText(nodes.subspan(i))));
}

// A signed whole number at nodes[i]; i moves past it.
qint64 readInteger(NodeSpan nodes, size_t &i) {
    // A leading '+' is consumed as well as a '-', so "- 5" gives -5 and "+5" gives 5. A group, a
    // missing token or text that is not a whole number is a syntax error.
    bool negative = false;
    if (i < nodes.size() && (nodes[i].isOperator(u"-") || nodes[i].isOperator(u"+"))) negative = nodes[i++].isOperator(u"-");
    bool ok = false;
    const qint64 value = i < nodes.size() && !nodes[i].group ? nodes[i].token.text.toLongLong(&ok) : 0;
    if (!ok) throwSyntaxError(QStringLiteral("expected a whole number"));
    ++i;
    return negative ? -value : value;
}

Translation createSequence(NodeSpan nodes) {
    // Starts at 1 because nodes[0] is the word SEQUENCE. Options may come in any order, and a
    // later one overrides an earlier one.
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
            // Zero is refused with ZeroSequenceIncrement; negative steps are kept.
            if (increment == 0) fail(Fault::ZeroSequenceIncrement);
        } else if (nodes[i].isWord(u"MINVALUE")) {
            ++i;
            minValue = readInteger(nodes, i);
        } else if (nodes[i].isWord(u"MAXVALUE") || nodes[i].isWord(u"CACHE")) {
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
    // Without START WITH, an ascending sequence starts at MINVALUE (1 unless given) and a
    // descending one at 1. INCREMENT BY 5 MINVALUE 10 stores LAST_NUMBER 10 - 5 = 5, so the first
    // NEXTVAL gives 10; START WITH 100 INCREMENT BY -1 stores 101.
    if (!startGiven && increment > 0) start = minValue;
    // The first NEXTVAL adds INCREMENT_BY to LAST_NUMBER and gives START WITH.
    return catalogChange({kCreateSequenceTable.toString(),
                          QStringLiteral("INSERT INTO \"ORA$SEQUENCE\"(NAME, LAST_NUMBER, INCREMENT_BY) VALUES (%1, %2, %3)")
                              .arg(sqlStringLiteral(name))
                              .arg(start - increment)
                              .arg(increment),
                          QStringLiteral("SELECT ORA_SEQUENCE_CREATED(%1)").arg(sqlStringLiteral(name))});
}

Translation createView(NodeSpan nodes, const OracleCatalog &catalog, bool orReplace) {
    // nodes begins at FORCE, NOFORCE or VIEW, and FORCE or NOFORCE is skipped.
    size_t i = 0;
    if (nodes[i].isWord(u"FORCE") || nodes[i].isWord(u"NOFORCE")) ++i;
    ++i;  // VIEW
    const QString view = sqliteObjectName(readObjectName(nodes, i));
    QString columns;
    // An optional list of plain names renames the view's columns, written as SQLite names in
    // parentheses.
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
    // A trailing WITH READ ONLY or WITH CHECK OPTION, three nodes, is cut off; size > 3 leaves at
    // least one node of query.
    if (query.size() > 3 && query[query.size() - 3].isWord(u"WITH") &&
        (isWordPair(query, qsizetype(query.size() - 2), u"READ", u"ONLY") || isWordPair(query, qsizetype(query.size() - 2), u"CHECK", u"OPTION")))
        query = query.first(query.size() - 3);
    // The query gets markers of its own, so any bind variable shows up afterwards and is refused,
    // since a stored view has nothing to bind.
    ParameterMarkers parameters;
    OracleScope scope{catalog, parameters};
    const QString create = QStringLiteral("CREATE VIEW %1%2 AS %3").arg(view, columns, translateQuery(query, scope));
    if (!parameters.names().isEmpty()) throwUnsupported(QStringLiteral("A bind variable in DDL"));
    // OR REPLACE becomes DROP VIEW IF EXISTS followed by the create: two statements, flagged as
    // one block.
    if (orReplace) return catalogChange({QStringLiteral("DROP VIEW IF EXISTS ") + view, create});
    return catalogChange({create});
}

// The table is created at once on this handle and recorded for every handle to create its
// own (TEMP tables are private to their handle, and found before main tables of the name).
Translation createTemporaryTable(NodeSpan nodes, const OracleCatalog &catalog) {
    // Three statements: the TEMP table for this handle now, the ORA$TEMPORARY_TABLE table if it is
    // missing, and the row holding the IF NOT EXISTS form of the same definition, which a handle
    // can run again without failing when it already has the table.
    const TemporaryTableDefinition table = translateTemporaryTable(nodes, catalog);
    const QString definition = sqliteObjectName(table.name) + u' ' + table.columns;
    return catalogChange({QStringLiteral("CREATE TEMP TABLE ") + definition, kCreateTemporaryTableTable.toString(),
                          QStringLiteral("INSERT INTO \"ORA$TEMPORARY_TABLE\"(NAME, DDL) VALUES (%1, %2)")
                              .arg(sqlStringLiteral(table.name.join(u'.')),
                                   sqlStringLiteral(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + definition))});
}

Translation create(NodeSpan nodes, const OracleCatalog &catalog) {
    size_t i = 1;
    // OR REPLACE is looked for right after CREATE; only views accept it, and every other kind is
    // refused with it.
    const bool orReplace = isWordPair(nodes, 1, u"OR", u"REPLACE");
    if (orReplace) i += 2;
    if (i >= nodes.size()) throwSyntaxError(QStringLiteral("CREATE what?"));
    const NodeSpan rest = nodes.subspan(i);
    const SqlNode &kind = rest.front();
    if (kind.isWord(u"VIEW") || ((kind.isWord(u"FORCE") || kind.isWord(u"NOFORCE")) && rest.size() > 1 && rest[1].isWord(u"VIEW")))
        return createView(rest, catalog, orReplace);
    if (orReplace) throwUnsupported(QStringLiteral("CREATE OR REPLACE %1").arg(kind.token.text.toUpper()));
    if (kind.isWord(u"TABLE")) return catalogChange({translateCreateTable(rest, catalog)});
    if (kind.isWord(u"GLOBAL")) return createTemporaryTable(rest, catalog);
    // BITMAP is accepted and translated as an ordinary index.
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
    // At least DROP, the kind and a name are needed.
    if (nodes.size() < 3) throwSyntaxError(QStringLiteral("DROP what?"));
    const SqlNode &kind = nodes[1];
    size_t i = 2;
    // In DROP PACKAGE BODY the word BODY is skipped while the kind stays PACKAGE, so it deletes
    // the same routine rows as DROP PACKAGE.
    if (isWordPair(nodes, 1, u"PACKAGE", u"BODY")) ++i;
    const QStringList name = readObjectName(nodes, i);
    const QString stored = name.join(u'.');
    if (kind.isWord(u"TABLE")) {
        // CASCADE CONSTRAINTS and PURGE are accepted and have no effect.
        if (isWordPair(nodes, qsizetype(i), u"CASCADE", u"CONSTRAINTS")) i += 2;
        if (i < nodes.size() && nodes[i].isWord(u"PURGE")) ++i;
        expectEnd(nodes, i);
        // A global temporary table loses its ORA$TEMPORARY_TABLE row, so no handle recreates it,
        // and this handle's copy is dropped from the temp schema. IF EXISTS keeps that drop from
        // failing when this handle holds no copy.
        if (catalog.isTemporaryTable(stored))
            return catalogChange({catalogRowDeletion(u"ORA$TEMPORARY_TABLE", QStringLiteral("NAME = ") + sqlStringLiteral(stored)),
                                  QStringLiteral("DROP TABLE IF EXISTS temp.") + sqliteObjectName(name)});
        return catalogChange({QStringLiteral("DROP TABLE ") + sqliteObjectName(name)});
    }
    // Other kinds allow nothing after the name.
    expectEnd(nodes, i);
    if (kind.isWord(u"VIEW")) return catalogChange({QStringLiteral("DROP VIEW ") + sqliteObjectName(name)});
    if (kind.isWord(u"INDEX")) return catalogChange({QStringLiteral("DROP INDEX ") + sqliteObjectName(name)});
    if (kind.isWord(u"TRIGGER")) {
        // Besides the trigger's own name, triggers named after it with $INSERT, $UPDATE and
        // $DELETE are dropped; each drop uses IF EXISTS, so absent ones raise no error.
        QStringList statements{QStringLiteral("DROP TRIGGER IF EXISTS ") + sqliteObjectName(name)};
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
    // TRUNCATE becomes a DELETE of every row. It is not wrapped by catalogChange, so it is neither
    // a catalog change nor a block.
    if (nodes.size() < 3 || !nodes[1].isWord(u"TABLE")) throwSyntaxError(QStringLiteral("expected TRUNCATE TABLE"));
    size_t i = 2;
    const QStringList name = readObjectName(nodes, i);
    expectEnd(nodes, i);
    Translation translation;
    translation.statements.push_back({QStringLiteral("DELETE FROM ") + sqliteObjectName(name), {}});
    return translation;
}

// GRANT privilege [, ...] ON [schema.]object TO grantee [, ...]: rows of ORA$GRANT. The
// privileges are SELECT, INSERT, UPDATE, DELETE and ALL [PRIVILEGES]; a grantee is a user,
// a role or PUBLIC.
Translation grant(NodeSpan nodes) {
    // Privileges are read up to the word ON, with commas skipped. ALL expands to the four
    // privileges and may be followed by PRIVILEGES.
    size_t i = 1;
    QStringList privileges;
    for (; i < nodes.size() && !nodes[i].isWord(u"ON"); ++i) {
        if (nodes[i].isPunct(u',')) continue;
        const QString word = nodes[i].isIdentifier() ? nodes[i].token.text.toUpper() : QString();
        if (word == u"ALL") {
            privileges << QStringLiteral("SELECT") << QStringLiteral("INSERT") << QStringLiteral("UPDATE") << QStringLiteral("DELETE");
            if (i + 1 < nodes.size() && nodes[i + 1].isWord(u"PRIVILEGES")) ++i;
        } else if (word == u"SELECT" || word == u"INSERT" || word == u"UPDATE" || word == u"DELETE") {
            privileges << word;
        } else {
            throwUnsupported(QStringLiteral("GRANT of '%1'").arg(nodes[i].token.text));
        }
    }
    // Either no privilege was named or the statement ended before ON.
    if (privileges.isEmpty() || i >= nodes.size()) throwSyntaxError(QStringLiteral("expected GRANT privileges ON object TO grantee"));
    ++i;
    const QString object = readObjectName(nodes, i).join(u'.');
    if (i >= nodes.size() || !nodes[i].isWord(u"TO")) throwSyntaxError(QStringLiteral("expected TO after the object of GRANT"));
    QStringList rows;
    // Writes one row per grantee and privilege, so GRANT SELECT, INSERT ON HR.EMP TO A, B gives
    // four rows. A grantee must be a single name.
    for (NodeSpan grantee : splitAt(nodes.subspan(i + 1), u',')) {
        if (grantee.size() != 1 || !grantee.front().isName()) throwSyntaxError(QStringLiteral("expected a grantee"));
        for (const QString &privilege : privileges)
            rows << QStringLiteral("(%1, %2, %3)").arg(sqlStringLiteral(oracleName(grantee.front().token)), sqlStringLiteral(privilege),
                                                      sqlStringLiteral(object));
    }
    if (rows.isEmpty()) throwSyntaxError(QStringLiteral("expected a grantee"));
    // The primary key over all three columns, together with INSERT OR IGNORE, makes a repeated
    // grant, or ALL alongside SELECT, add no second row.
    return catalogChange({kCreateGrantTable.toString(),
                          QStringLiteral("INSERT OR IGNORE INTO \"ORA$GRANT\"(GRANTEE, PRIVILEGE, OBJECT) VALUES ") + rows.join(u',')});
}

Translation alter(NodeSpan nodes, const OracleCatalog &catalog) {
    // Only ALTER TABLE ... ADD is translated.
    if (nodes.size() < 4 || !nodes[1].isWord(u"TABLE")) throwUnsupported(QStringLiteral("This ALTER statement"));
    size_t i = 2;
    const QString table = sqliteObjectName(readObjectName(nodes, i));
    if (i >= nodes.size() || !nodes[i].isWord(u"ADD") || i + 1 >= nodes.size())
        throwUnsupported(QStringLiteral("ALTER TABLE other than ADD of columns (declare constraints in CREATE TABLE)"));
    QStringList statements;
    // ADD (c1 ..., c2 ...) counts as a list only when the group is the last node; otherwise
    // everything after ADD is one column definition.
    const bool list = nodes[i + 1].group && i + 2 == nodes.size();
    const std::vector<NodeSpan> columns = list ? splitAt(nodes[i + 1].children, u',') : std::vector<NodeSpan>{nodes.subspan(i + 1)};
    for (NodeSpan column : columns) {
        if (!column.empty() && (column.front().isWord(u"CONSTRAINT") || column.front().isWord(u"PRIMARY") ||
                                column.front().isWord(u"FOREIGN") || column.front().isWord(u"UNIQUE")))
            throwUnsupported(QStringLiteral("ALTER TABLE ADD of a constraint (declare it in CREATE TABLE)"));
        // Writes one ALTER TABLE ADD COLUMN per column, since SQLite adds a single column per
        // statement.
        statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, translateColumnDefinition(column, catalog));
    }
    return catalogChange(statements);
}

} // namespace

// Reads up to three dot-separated parts starting at i and leaves i after the last one. A dot is
// consumed only when a node follows it. HR.EMP gives ["HR", "EMP"].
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
    // More than one statement sets block, and every result built here is flagged as a catalog
    // change.
    translation.block = statements.size() > 1;
    translation.changesCatalog = true;
    return translation;
}

namespace {

Translation ddl(NodeSpan statement, const OracleCatalog &catalog) {
    const SqlNode &first = statement.front();
    if (first.isWord(u"CREATE")) return create(statement, catalog);
    if (first.isWord(u"DROP")) return drop(statement, catalog);
    if (first.isWord(u"TRUNCATE")) return truncate(statement);
    if (first.isWord(u"ALTER")) return alter(statement, catalog);
    if (first.isWord(u"GRANT")) return grant(statement);
    if (first.isWord(u"COMMENT")) {
        Translation translation;  // comments on tables and columns have no place to go
        translation.statements.push_back({kNoOperation.toString(), {}});
        return translation;
    }
    throwUnsupported(first.token.text.toUpper());
}

} // namespace

Translation translateDdl(NodeSpan statement, const OracleCatalog &catalog) {
    Translation translation = ddl(statement, catalog);
    // Every DDL translation, whatever its kind, is marked owner only.
    translation.ownerOnly = true;
    return translation;
}

namespace {

bool startsConstraint(const SqlNode &node) { return node.is(ColumnConstraint); }

// Storage and physical options after the column list; they mean nothing to SQLite.
bool isPhysicalOption(const SqlNode &node) { return node.is(PhysicalOption); }

// Only plain names are allowed; each becomes its SQLite name, joined by ", " inside parentheses.
QString nameList(const SqlNode &group) {
    QStringList names;
    for (NodeSpan name : splitAt(group.children, u',')) {
        if (name.size() != 1 || !name.front().isName()) throwSyntaxError(QStringLiteral("expected a column name list"));
        names << sqliteName(name.front().token);
    }
    return u'(' + names.join(QStringLiteral(", ")) + u')';
}

// Expressions in DDL stand alone: no bind variables.
QString ddlExpression(NodeSpan nodes, const OracleCatalog &catalog) {
    // A fresh marker list catches any bind variable in the expression, which is refused after
    // translation, because DDL is run with nothing to bind.
    ParameterMarkers parameters;
    OracleScope scope{catalog, parameters};
    const QString text = translateExpression(nodes, scope);
    if (!parameters.names().isEmpty()) throwUnsupported(QStringLiteral("A bind variable in DDL"));
    return text;
}

const SqlNode &groupAt(NodeSpan nodes, size_t i, const char *what) {
    // Throws unless nodes[i] exists and is a parenthesized group; what names the clause in the
    // message.
    if (i >= nodes.size() || !nodes[i].group) throwSyntaxError(QStringLiteral("expected (...) after %1").arg(QLatin1String(what)));
    return nodes[i];
}

// REFERENCES table [(columns)] [ON DELETE CASCADE | ON DELETE SET NULL] at nodes[i].
size_t references(NodeSpan nodes, size_t i, SqlWriter &out) {
    // On entry i points at REFERENCES, and the returned index is just past the clause. The column
    // list is optional, and ON DELETE must be followed by CASCADE or by SET NULL.
    ++i;
    const QStringList table = readObjectName(nodes, i);
    out << QStringLiteral("REFERENCES") << sqliteObjectName(table);
    if (i < nodes.size() && nodes[i].group) out << nameList(nodes[i++]);
    if (i + 2 < nodes.size() && isWordPair(nodes, qsizetype(i), u"ON", u"DELETE")) {
        if (nodes[i + 2].isWord(u"CASCADE")) {
            out << QStringLiteral("ON DELETE CASCADE");
            i += 3;
        } else if (i + 3 < nodes.size() && nodes[i + 2].isWord(u"SET") && nodes[i + 3].isWord(u"NULL")) {
            out << QStringLiteral("ON DELETE SET NULL");
            i += 4;
        } else {
            throwUnsupported(QStringLiteral("This ON DELETE action"));
        }
    }
    return i;
}

// Constraints of a column, or a table constraint, from nodes[i] to the end.
void constraints(NodeSpan nodes, size_t i, const OracleCatalog &catalog, SqlWriter &out) {
    // Reads clauses to the end in any order and number, writing each in SQLite form. A bare NULL
    // and ENABLE are dropped.
    while (i < nodes.size()) {
        const SqlNode &node = nodes[i];
        if (node.isWord(u"CONSTRAINT")) {
            if (i + 1 >= nodes.size() || !nodes[i + 1].isName()) throwSyntaxError(QStringLiteral("missing constraint name"));
            out << QStringLiteral("CONSTRAINT") << sqliteName(nodes[i + 1].token);
            i += 2;
        } else if (isWordPair(nodes, qsizetype(i), u"NOT", u"NULL")) {
            out << QStringLiteral("NOT NULL");
            i += 2;
        } else if (node.isWord(u"NULL") || node.isWord(u"ENABLE")) {
            ++i;
        } else if (node.isWord(u"DEFAULT")) {
            if (i + 1 >= nodes.size()) throwSyntaxError(QStringLiteral("missing DEFAULT value"));
            size_t end = i + 2;  // the value itself may be NULL
            while (end < nodes.size() && !startsConstraint(nodes[end])) ++end;
            // The value runs up to the next node that starts a constraint, so in DEFAULT 0 NOT
            // NULL it is just 0. It is always put in parentheses, since SQLite takes an expression
            // default only in that form.
            out << QStringLiteral("DEFAULT") << u'(' + ddlExpression(nodes.subspan(i + 1, end - i - 1), catalog) + u')';
            i = end;
        } else if (isWordPair(nodes, qsizetype(i), u"PRIMARY", u"KEY")) {
            out << QStringLiteral("PRIMARY KEY");
            i += 2;
            if (i < nodes.size() && nodes[i].group) out << nameList(nodes[i++]);
            else out << QStringLiteral("NOT NULL");  // SQLite would let a NULL into a key that is not INTEGER
        } else if (node.isWord(u"UNIQUE")) {
            out << QStringLiteral("UNIQUE");
            ++i;
            if (i < nodes.size() && nodes[i].group) out << nameList(nodes[i++]);
        } else if (node.isWord(u"CHECK")) {
            out << QStringLiteral("CHECK") << u'(' + ddlExpression(groupAt(nodes, i + 1, "CHECK").children, catalog) + u')';
            i += 2;
        } else if (isWordPair(nodes, qsizetype(i), u"FOREIGN", u"KEY")) {
            // FOREIGN KEY (columns) leaves i on REFERENCES, which the next turn of the loop reads.
            out << QStringLiteral("FOREIGN KEY") << nameList(groupAt(nodes, i + 2, "FOREIGN KEY"));
            i += 3;
            if (i >= nodes.size() || !nodes[i].isWord(u"REFERENCES")) throwSyntaxError(QStringLiteral("missing REFERENCES"));
        } else if (node.isWord(u"REFERENCES")) {
            i = references(nodes, i, out);
        } else {
            throwUnsupported(QStringLiteral("The constraint clause '%1'").arg(oracleText(nodes.subspan(i))));
        }
    }
}

// The columns a table-level PRIMARY KEY (columns) names.
QStringList primaryKeyColumns(NodeSpan item) {
    // Scans the item for the first PRIMARY KEY followed by a group and returns its plain names,
    // skipping entries that are not one name node. CONSTRAINT PK PRIMARY KEY (ID, LINE) gives ID
    // and LINE.
    for (size_t i = 0; i + 2 < item.size(); ++i)
        if (isWordPair(item, qsizetype(i), u"PRIMARY", u"KEY") && item[i + 2].group) {
            QStringList names;
            for (NodeSpan name : splitAt(item[i + 2].children, u','))
                if (name.size() == 1 && name.front().isName()) names << oracleName(name.front().token);
            return names;
        }
    return {};
}

bool isTableConstraint(NodeSpan item) {
    // UNIQUE and CHECK count as table constraints only when a group follows them directly.
    const SqlNode &first = item.front();
    return first.isWord(u"CONSTRAINT") || isWordPair(item, 0, u"PRIMARY", u"KEY") || isWordPair(item, 0, u"FOREIGN", u"KEY") ||
           (first.isWord(u"UNIQUE") && item.size() > 1 && item[1].group) || (first.isWord(u"CHECK") && item.size() > 1 && item[1].group);
}

// The column list of CREATE TABLE, in parentheses: column definitions and table constraints.
QString tableElements(const SqlNode &columns, const OracleCatalog &catalog) {
    // Works in two passes. The first gathers the table-level primary key columns, so the second
    // can add NOT NULL to their definitions whether the constraint comes before or after them. (ID
    // NUMBER, CONSTRAINT PK PRIMARY KEY (ID)) writes ID as NUMBER NOT NULL.
    const std::vector<NodeSpan> definitions = splitAt(columns.children, u',');
    QStringList keyColumns;
    for (NodeSpan item : definitions)
        if (!item.empty() && isTableConstraint(item)) keyColumns << primaryKeyColumns(item);
    QStringList items;
    for (NodeSpan item : definitions) {
        // A stray comma, as in (A NUMBER,), leaves an empty item.
        if (item.empty()) throwSyntaxError(QStringLiteral("an empty item in CREATE TABLE"));
        if (isTableConstraint(item)) {
            SqlWriter out;
            constraints(item, 0, catalog, out);
            items << out.text();
        } else {
            // Oracle's key columns are never NULL; SQLite's are unless INTEGER or NOT NULL.
            const bool key = keyColumns.contains(oracleName(item.front().token));
            items << translateColumnDefinition(item, catalog) + (key ? QStringLiteral(" NOT NULL") : QString());
        }
    }
    return u'(' + items.join(QStringLiteral(", ")) + u')';
}

// Only storage and physical options may follow the column list.
void refuseTableOptions(NodeSpan nodes, size_t i) {
    // Only the node right after the column list is checked against the physical options.
    if (i < nodes.size() && !isPhysicalOption(nodes[i]))
        throwUnsupported(QStringLiteral("The table option '%1'").arg(nodes[i].token.text));
}

} // namespace

QString translateColumnDefinition(NodeSpan item, const OracleCatalog &catalog) {
    // The type runs from the second node up to the first node that starts a constraint. AMOUNT
    // NUMBER(15,2) DEFAULT 0 gives NUMBER(15,2), and the constraint reader gets DEFAULT 0. An
    // empty type is refused by translateDataType.
    if (item.empty() || !item.front().isName()) throwSyntaxError(QStringLiteral("expected a column definition"));
    size_t typeEnd = 1;
    while (typeEnd < item.size() && !startsConstraint(item[typeEnd])) ++typeEnd;
    SqlWriter out;
    out << sqliteName(item.front().token) << translateDataType(item.subspan(1, typeEnd - 1));
    constraints(item, typeEnd, catalog, out);
    return out.text();
}

QString translateCreateTable(NodeSpan nodes, const OracleCatalog &catalog) {
    if (!nodes.front().isWord(u"TABLE")) throwSyntaxError(QStringLiteral("expected CREATE TABLE"));
    size_t i = 1;
    const QString table = sqliteObjectName(readObjectName(nodes, i));
    // CREATE TABLE ... AS query is translated with a scope and markers of its own and takes no
    // column list.
    if (i < nodes.size() && nodes[i].isWord(u"AS")) {
        ParameterMarkers parameters;
        OracleScope scope{catalog, parameters};
        return QStringLiteral("CREATE TABLE %1 AS %2").arg(table, translateQuery(nodes.subspan(i + 1), scope));
    }
    const SqlNode &columns = groupAt(nodes, i, "CREATE TABLE");
    refuseTableOptions(nodes, i + 1);
    return QStringLiteral("CREATE TABLE %1 %2").arg(table, tableElements(columns, catalog));
}

TemporaryTableDefinition translateTemporaryTable(NodeSpan nodes, const OracleCatalog &catalog) {
    // nodes start at GLOBAL. Any AS after the name is refused, the column group must follow the
    // name, and ON COMMIT PRESERVE ROWS must come right after that group, so a missing ON COMMIT
    // is refused too.
    if (!(isWordPair(nodes, 0, u"GLOBAL", u"TEMPORARY") && nodes.size() > 2 && nodes[2].isWord(u"TABLE")))
        throwSyntaxError(QStringLiteral("expected GLOBAL TEMPORARY TABLE"));
    size_t i = 3;
    TemporaryTableDefinition table;
    table.name = readObjectName(nodes, i);
    if (indexOfWord(nodes, u"AS", qsizetype(i)) >= 0) throwUnsupported(QStringLiteral("GLOBAL TEMPORARY TABLE ... AS a query"));
    const SqlNode &columns = groupAt(nodes, i, "CREATE GLOBAL TEMPORARY TABLE");
    ++i;
    const bool preserveRows = isWordPair(nodes, qsizetype(i), u"ON", u"COMMIT") &&
                              isWordPair(nodes, qsizetype(i + 2), u"PRESERVE", u"ROWS");
    if (!preserveRows)
        throwUnsupported(QStringLiteral("GLOBAL TEMPORARY TABLE ... ON COMMIT DELETE ROWS (declare it ON COMMIT PRESERVE ROWS)"));
    refuseTableOptions(nodes, i + 4);
    // A REFERENCES anywhere in a column or constraint fails with TemporaryTableReference.
    for (NodeSpan item : splitAt(columns.children, u','))
        if (indexOfWord(item, u"REFERENCES") >= 0)
            fail(Fault::TemporaryTableReference);
    table.columns = tableElements(columns, catalog);
    return table;
}

QString translateCreateIndex(NodeSpan nodes, const OracleCatalog &catalog) {
    size_t i = 0;
    // UNIQUE is kept and BITMAP dropped; the result reads CREATE [UNIQUE] INDEX name ON table
    // (items).
    const bool unique = nodes[i].isWord(u"UNIQUE");
    if (unique || nodes[i].isWord(u"BITMAP")) ++i;
    if (i >= nodes.size() || !nodes[i].isWord(u"INDEX")) throwSyntaxError(QStringLiteral("expected INDEX"));
    ++i;
    const QString index = sqliteObjectName(readObjectName(nodes, i));
    if (i >= nodes.size() || !nodes[i].isWord(u"ON")) throwSyntaxError(QStringLiteral("expected ON in CREATE INDEX"));
    ++i;
    const QString table = sqliteObjectName(readObjectName(nodes, i));
    const SqlNode &columns = groupAt(nodes, i, "CREATE INDEX");
    if (i + 1 < nodes.size() && !isPhysicalOption(nodes[i + 1]))
        throwUnsupported(QStringLiteral("The index option '%1'").arg(nodes[i + 1].token.text));
    QStringList items;
    for (NodeSpan item : splitAt(columns.children, u',')) {
        QString direction;
        // A trailing ASC or DESC is taken off before the item is translated as an expression and
        // put back after it, so NAME DESC stays NAME DESC.
        if (!item.empty() && (item.back().isWord(u"ASC") || item.back().isWord(u"DESC"))) {
            direction = u' ' + item.back().token.text.toUpper();
            item = item.first(item.size() - 1);
        }
        items << ddlExpression(item, catalog) + direction;
    }
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(unique ? QStringLiteral("UNIQUE ") : QString(), index, table, items.join(QStringLiteral(", ")));
}

namespace {

// The password as written after IDENTIFIED BY at nodes[i], up to the end of the statement.
// Messages here never quote it.
QString password(NodeSpan nodes, size_t i, const QString &sql) {
    // No group may appear from i on. A lone quoted identifier gives its value; otherwise the
    // password is the original text from the first token's offset to the end of the last token, so
    // spacing and case are kept as typed.
    if (i >= nodes.size()) throwSyntaxError(QStringLiteral("missing password after IDENTIFIED BY"));
    for (const SqlNode &node : nodes.subspan(i))
        if (node.group) throwSyntaxError(QStringLiteral("invalid password after IDENTIFIED BY"));
    const SqlToken &first = nodes[i].token;
    const SqlToken &last = nodes.back().token;
    if (i + 1 == nodes.size() && first.kind == SqlToken::QuotedIdentifier) return first.value();
    return sql.mid(first.offset, last.offset + last.text.size() - first.offset);
}

// The role name at nodes[i] and, after IDENTIFIED BY, the digest of its password (empty
// when there is none).
QString roleName(NodeSpan nodes, size_t i) {
    // The role name must be one name node at i.
    if (i >= nodes.size() || !nodes[i].isName()) throwSyntaxError(QStringLiteral("expected a role name"));
    return oracleName(nodes[i].token);
}

std::optional<QString> passwordDigest(NodeSpan nodes, size_t i, const QString &sql) {
    // No password results when nothing follows the name, or when NOT IDENTIFIED ends the
    // statement; anything else except IDENTIFIED BY is a syntax error.
    if (i == nodes.size()) return std::nullopt;
    if (!isWordPair(nodes, qsizetype(i), u"IDENTIFIED", u"BY")) {
        if (isWordPair(nodes, qsizetype(i), u"NOT", u"IDENTIFIED") && i + 2 == nodes.size()) return std::nullopt;
        throwSyntaxError(QStringLiteral("expected IDENTIFIED BY after the role name"));
    }
    return rolePasswordDigest(password(nodes, i + 2, sql));
}

} // namespace

Translation translateCreateRole(NodeSpan statement, const QString &sql) {
    // Nodes 0 and 1 are CREATE ROLE. Without a password the role gets a NULL PASSWORD_HASH,
    // otherwise the salted hash of its digest. The translation is neither cacheable nor open to
    // anyone but the owner.
    const QString role = roleName(statement, 2);
    const std::optional<QString> digest = passwordDigest(statement, 3, sql);
    Translation translation = catalogChange(
        {kCreateRoleTable.toString(),
         QStringLiteral("INSERT INTO \"ORA$ROLE\"(NAME, PASSWORD_HASH) VALUES (%1, %2)")
             .arg(sqlStringLiteral(role), digest ? sqlStringLiteral(saltedRoleHash(*digest)) : QStringLiteral("NULL"))});
    translation.cacheable = false;
    translation.ownerOnly = true;
    return translation;
}

Translation translateSetRole(NodeSpan statement, const QString &sql) {
    // No SQL statement is produced: the result carries only the role change and is not cacheable.
    Translation translation;
    translation.cacheable = false;
    // SET ROLE NONE gives an empty RoleChange and SET ROLE ALL is refused. Otherwise the change
    // holds the role and, after IDENTIFIED BY, its password digest.
    if (statement.size() == 3 && statement[2].isWord(u"NONE")) {
        translation.roleChange = RoleChange{};
        return translation;
    }
    if (statement.size() > 2 && statement[2].isWord(u"ALL")) throwUnsupported(QStringLiteral("SET ROLE ALL"));
    const QString role = roleName(statement, 2);
    translation.roleChange = RoleChange{role, passwordDigest(statement, 3, sql)};
    return translation;
}

} // namespace nexor::db::sqlite
