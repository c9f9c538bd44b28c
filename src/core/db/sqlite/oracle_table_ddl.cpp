/*
 * Translates Oracle CREATE TABLE, CREATE GLOBAL TEMPORARY TABLE and CREATE INDEX into SQLite DDL.
 * Each column definition is split into a name, a type that runs up to the first constraint word,
 * and a constraint tail, which constraints walks clause by clause into a SqlWriter. Table-level
 * PRIMARY KEY columns are collected first so that their column definitions get NOT NULL.
 * Expressions in DEFAULT, CHECK and index columns go through ddlExpression, which refuses bind
 * variables. Storage options after the column list are skipped, and any other option is refused.
 */
#include "core/db/sqlite/oracle_table_ddl.h"

#include "core/db/sqlite/oracle_data_types.h"
#include "core/db/sqlite/oracle_ddl.h"
#include "core/db/sqlite/oracle_errors.h"
#include "core/db/sqlite/oracle_expression.h"
#include "core/db/sqlite/oracle_names.h"
#include "core/db/sqlite/oracle_query.h"
#include "core/db/sqlite/oracle_sql_writer.h"

#include <QSet>

namespace nexor::db::sqlite {

namespace {

bool startsConstraint(const SqlNode &node) {
    // These words end a column's type and start its constraint tail; e.g. in NUMBER(5) NOT NULL
    // the type ends at NOT.
    for (QStringView word : {u"CONSTRAINT", u"NOT", u"NULL", u"DEFAULT", u"PRIMARY", u"UNIQUE", u"CHECK", u"REFERENCES",
                             u"ENABLE", u"DISABLE", u"USING", u"GENERATED", u"COLLATE", u"VISIBLE", u"INVISIBLE"})
        if (node.isWord(word)) return true;
    return false;
}

// Storage and physical options after the column list; they mean nothing to SQLite.
bool isPhysicalOption(const SqlNode &node) {
    static const QSet<QString> words{
        QStringLiteral("TABLESPACE"), QStringLiteral("STORAGE"),    QStringLiteral("PCTFREE"),    QStringLiteral("PCTUSED"),
        QStringLiteral("INITRANS"),   QStringLiteral("MAXTRANS"),   QStringLiteral("LOGGING"),    QStringLiteral("NOLOGGING"),
        QStringLiteral("COMPRESS"),   QStringLiteral("NOCOMPRESS"), QStringLiteral("CACHE"),      QStringLiteral("NOCACHE"),
        QStringLiteral("PARALLEL"),   QStringLiteral("NOPARALLEL"), QStringLiteral("MONITORING"), QStringLiteral("NOMONITORING"),
        QStringLiteral("SEGMENT"),    QStringLiteral("LOB"),        QStringLiteral("COMPUTE"),    QStringLiteral("ONLINE"),
        QStringLiteral("ROWDEPENDENCIES"), QStringLiteral("NOROWDEPENDENCIES"),
    };
    // Compared in upper case, so tablespace and TABLESPACE both match.
    return node.isIdentifier() && words.contains(node.token.text.toUpper());
}

QString nameList(const SqlNode &group) {
    QStringList names;
    for (NodeSpan name : splitAt(group.children, u',')) {
        // Each entry must be exactly one name, so an expression such as UPPER(a) is refused.
        if (name.size() != 1 || !name.front().isName()) throwSyntaxError(QStringLiteral("expected a column name list"));
        names << sqliteName(name.front().token);
    }
    return u'(' + names.join(QStringLiteral(", ")) + u')';
}

// Expressions in DDL stand alone: no bind variables.
QString ddlExpression(NodeSpan nodes, const OracleCatalog &catalog) {
    ParameterMarkers parameters;
    OracleScope scope{catalog, parameters};
    const QString text = translateExpression(nodes, scope);
    // Translating with a fresh marker list shows whether the expression used a bind variable; e.g.
    // DEFAULT :x fills names() and is refused.
    if (!parameters.names().isEmpty()) throwUnsupported(QStringLiteral("A bind variable in DDL"));
    return text;
}

const SqlNode &groupAt(NodeSpan nodes, size_t i, const char *what) {
    if (i >= nodes.size() || !nodes[i].group) throwSyntaxError(QStringLiteral("expected (...) after %1").arg(QLatin1String(what)));
    return nodes[i];
}

// REFERENCES table [(columns)] [ON DELETE CASCADE | ON DELETE SET NULL] at nodes[i].
size_t references(NodeSpan nodes, size_t i, SqlWriter &out) {
    ++i;
    const QStringList table = readObjectName(nodes, i);
    out << QStringLiteral("REFERENCES") << sqliteObjectName(table);
    // The referenced column list is optional; without it SQLite uses the parent table's primary
    // key.
    if (i < nodes.size() && nodes[i].group) out << nameList(nodes[i++]);
    // Only CASCADE and SET NULL are accepted after ON DELETE, and any other action, e.g. RESTRICT,
    // is refused.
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
    while (i < nodes.size()) {
        const SqlNode &node = nodes[i];
        if (node.isWord(u"CONSTRAINT")) {
            // CONSTRAINT name only labels the next clause, which the loop reads on its next pass.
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
            // The scan starts past the first value node, so in DEFAULT NULL the NULL stays the
            // value even though NULL also starts a constraint; e.g. DEFAULT 0 NOT NULL gives the
            // value 0.
            size_t end = i + 2;  // the value itself may be NULL
            while (end < nodes.size() && !startsConstraint(nodes[end])) ++end;
            // The value goes in parentheses, which SQLite requires for a DEFAULT that is an
            // expression and not a literal.
            out << QStringLiteral("DEFAULT") << u'(' + ddlExpression(nodes.subspan(i + 1, end - i - 1), catalog) + u')';
            i = end;
        } else if (isWordPair(nodes, qsizetype(i), u"PRIMARY", u"KEY")) {
            out << QStringLiteral("PRIMARY KEY");
            i += 2;
            // A table-level PRIMARY KEY (columns) is written as it stands; only the column-level
            // form gets NOT NULL here.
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
            out << QStringLiteral("FOREIGN KEY") << nameList(groupAt(nodes, i + 2, "FOREIGN KEY"));
            i += 3;
            // i stays on REFERENCES, so the next pass of the loop writes the referenced table.
            if (i >= nodes.size() || !nodes[i].isWord(u"REFERENCES")) throwSyntaxError(QStringLiteral("missing REFERENCES"));
        } else if (node.isWord(u"REFERENCES")) {
            i = references(nodes, i, out);
        } else {
            // Anything unknown aborts the whole statement, and the message shows the rest of the
            // clause.
            throwUnsupported(QStringLiteral("The constraint clause '%1'").arg(oracleText(nodes.subspan(i))));
        }
    }
}

// The columns a table-level PRIMARY KEY (columns) names.
QStringList primaryKeyColumns(NodeSpan item) {
    // Only the first PRIMARY KEY in the item is read; entries that are not single names are
    // skipped here, not refused.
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
    const SqlNode &first = item.front();
    // UNIQUE and CHECK count only when a group follows at once, as in UNIQUE (A, B); otherwise the
    // item is read as a column definition.
    return first.isWord(u"CONSTRAINT") || isWordPair(item, 0, u"PRIMARY", u"KEY") || isWordPair(item, 0, u"FOREIGN", u"KEY") ||
           (first.isWord(u"UNIQUE") && item.size() > 1 && item[1].group) || (first.isWord(u"CHECK") && item.size() > 1 && item[1].group);
}

// The column list of CREATE TABLE, in parentheses: column definitions and table constraints.
QString tableElements(const SqlNode &columns, const OracleCatalog &catalog) {
    const std::vector<NodeSpan> definitions = splitAt(columns.children, u',');
    QStringList keyColumns;
    for (NodeSpan item : definitions)
        if (!item.empty() && isTableConstraint(item)) keyColumns << primaryKeyColumns(item);
    QStringList items;
    for (NodeSpan item : definitions) {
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
    // Only the first node after the column list is checked; once it is a physical option, the rest
    // is not read.
    if (i < nodes.size() && !isPhysicalOption(nodes[i]))
        throwUnsupported(QStringLiteral("The table option '%1'").arg(nodes[i].token.text));
}

} // namespace

QString translateColumnDefinition(NodeSpan item, const OracleCatalog &catalog) {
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
    // CREATE TABLE ... AS query goes to the query translator with its own scope, and no column
    // list is read.
    if (i < nodes.size() && nodes[i].isWord(u"AS")) {
        ParameterMarkers parameters;
        OracleScope scope{catalog, parameters};
        return QStringLiteral("CREATE TABLE %1 AS %2").arg(table, translateQuery(nodes.subspan(i + 1), scope));
    }
    const SqlNode &columns = groupAt(nodes, i, "CREATE TABLE");
    // i + 1 is the node right after the column group.
    refuseTableOptions(nodes, i + 1);
    return QStringLiteral("CREATE TABLE %1 %2").arg(table, tableElements(columns, catalog));
}

TemporaryTableDefinition translateTemporaryTable(NodeSpan nodes, const OracleCatalog &catalog) {
    if (!(isWordPair(nodes, 0, u"GLOBAL", u"TEMPORARY") && nodes.size() > 2 && nodes[2].isWord(u"TABLE")))
        throwSyntaxError(QStringLiteral("expected GLOBAL TEMPORARY TABLE"));
    size_t i = 3;
    TemporaryTableDefinition table;
    table.name = readObjectName(nodes, i);
    // A query-based temporary table is refused before a column group is required.
    if (indexOfWord(nodes, u"AS", qsizetype(i)) >= 0) throwUnsupported(QStringLiteral("GLOBAL TEMPORARY TABLE ... AS a query"));
    const SqlNode &columns = groupAt(nodes, i, "CREATE GLOBAL TEMPORARY TABLE");
    ++i;
    // Both pairs must follow the column group at once, ON COMMIT at i and PRESERVE ROWS at i + 2,
    // and a missing clause is refused as well.
    const bool preserveRows = isWordPair(nodes, qsizetype(i), u"ON", u"COMMIT") &&
                              isWordPair(nodes, qsizetype(i + 2), u"PRESERVE", u"ROWS");
    if (!preserveRows)
        throwUnsupported(QStringLiteral("GLOBAL TEMPORARY TABLE ... ON COMMIT DELETE ROWS (declare it ON COMMIT PRESERVE ROWS)"));
    // i + 4 is the node after ON COMMIT PRESERVE ROWS.
    refuseTableOptions(nodes, i + 4);
    // A REFERENCES in any element, including a table-level FOREIGN KEY, raises Oracle's own error
    // before translation.
    for (NodeSpan item : splitAt(columns.children, u','))
        if (indexOfWord(item, u"REFERENCES") >= 0)
            throw DatabaseError(QStringLiteral("ORA-14455: attempt to create referential integrity constraint on temporary table"));
    // The result holds the name parts and the parenthesised element list, not a full statement.
    table.columns = tableElements(columns, catalog);
    return table;
}

QString translateCreateIndex(NodeSpan nodes, const OracleCatalog &catalog) {
    size_t i = 0;
    // UNIQUE is kept and BITMAP is skipped, since SQLite has no bitmap index.
    const bool unique = nodes[i].isWord(u"UNIQUE");
    if (unique || nodes[i].isWord(u"BITMAP")) ++i;
    if (i >= nodes.size() || !nodes[i].isWord(u"INDEX")) throwSyntaxError(QStringLiteral("expected INDEX"));
    ++i;
    const QString index = sqliteObjectName(readObjectName(nodes, i));
    if (i >= nodes.size() || !nodes[i].isWord(u"ON")) throwSyntaxError(QStringLiteral("expected ON in CREATE INDEX"));
    ++i;
    const QString table = sqliteObjectName(readObjectName(nodes, i));
    const SqlNode &columns = groupAt(nodes, i, "CREATE INDEX");
    // As for tables, only the first node after the column group is checked against the physical
    // options.
    if (i + 1 < nodes.size() && !isPhysicalOption(nodes[i + 1]))
        throwUnsupported(QStringLiteral("The index option '%1'").arg(nodes[i + 1].token.text));
    QStringList items;
    for (NodeSpan item : splitAt(columns.children, u',')) {
        QString direction;
        // A trailing ASC or DESC is cut off and put back after the translated expression; e.g.
        // UPPER(name) DESC gives the translated UPPER(name) followed by DESC.
        if (!item.empty() && (item.back().isWord(u"ASC") || item.back().isWord(u"DESC"))) {
            direction = u' ' + item.back().token.text.toUpper();
            item = item.first(item.size() - 1);
        }
        items << ddlExpression(item, catalog) + direction;
    }
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(unique ? QStringLiteral("UNIQUE ") : QString(), index, table, items.join(QStringLiteral(", ")));
}

} // namespace nexor::db::sqlite
