// The owner's statements on the server: tables with PostgreSQL's types and their limits
// (NUMBER(15,2) is numeric(15,2), VARCHAR2(100) varchar(100), DATE timestamp(0)), sequences,
// indexes, views, grants, roles. A schema is made with its first object. Global temporary
// tables keep each session's rows apart: the rows sit in a table beside a view of the
// session's own rows, which carries the table's name.

#include "core/db/postgres/postgres_dialect.h"
#include "core/db/postgres/postgres_writer.h"
#include "core/db/postgres/role_gate.h"
#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/translate/ddl.h"
#include "core/db/sqlite/translate/expression.h"
#include "core/db/sqlite/translate/query.h"

#include <QRegularExpression>

namespace nexor::db::postgres {

using namespace nexor::db::sqlite;

namespace {

// Names come as their parts, e.g. {"APP","T"}, and the server's dialect renders them.
QString object(const QStringList &parts) { return postgresDialect().objectName(parts); }

// An object without a schema goes where the session's search path puts it (the user's own
// schema on the ERP's server).
QString schemaOf(const QStringList &parts) {
    // A one-part name yields an empty string, which change() drops, so only a schema-qualified
    // object gets a schema statement ahead of it.
    return parts.size() < 2 ? QString() : createSchemaStatement(parts.front());
}

QString schemaUsage(const QStringList &parts) {
    // The schema is opened to PUBLIC so that the SELECT granted to PUBLIC on its tables can
    // actually be used.
    return parts.size() < 2 ? QString() : QStringLiteral("GRANT USAGE ON SCHEMA ") + quotedName(parts.front()) + QStringLiteral(" TO PUBLIC");
}

// Empty statements are skipped, and block is set only when more than one statement is left. For
// example, CREATE TABLE T (...) without a schema gives {"", "", CREATE, GRANT}, which leaves two
// statements run as a block.
PostgresTranslation change(const QStringList &statements) {
    PostgresTranslation translation;
    for (const QString &sql : statements)
        if (!sql.isEmpty()) translation.statements.push_back({sql, {}});
    translation.block = translation.statements.size() > 1;
    translation.changesCatalog = true;
    return translation;
}

// Used where a statement must end: any leftover nodes are reported back in their Oracle text.
void expectEnd(NodeSpan nodes, size_t i) {
    if (i < nodes.size()) throwUnsupported(QStringLiteral("The clause '%1'").arg(oracleText(nodes.subspan(i))));
}

// Each comma-separated item must be a single name; "(A, B)" becomes the two names, quoted and
// joined as "(.., ..)".
QString nameList(const SqlNode &group) {
    QStringList names;
    for (NodeSpan item : splitAt(group.children, u',')) {
        if (item.size() != 1 || !item.front().isName()) throwSyntaxError(QStringLiteral("expected a list of column names"));
        names << quotedName(oracleName(item.front().token));
    }
    return u'(' + names.join(QStringLiteral(", ")) + u')';
}

// DDL statements are sent with no parameter values (change() gives each an empty list), so a bind
// variable in a CHECK or DEFAULT is refused here.
QString expression(NodeSpan nodes, const OracleCatalog &catalog) {
    PostgresScope scope(catalog);
    const QString sql = translateExpression(nodes, scope.scope());
    if (!scope.parameters().isEmpty()) throwUnsupported(QStringLiteral("A bind variable in DDL"));
    return sql;
}

// REFERENCES table [(columns)] [ON DELETE CASCADE | SET NULL] from nodes[i]; i moves past it.
QString references(NodeSpan nodes, size_t &i) {
    // Steps over the REFERENCES word; readObjectName then moves i past the table's name.
    ++i;
    QString out = QStringLiteral("REFERENCES ") + object(readObjectName(nodes, i));
    if (i < nodes.size() && nodes[i].group) out += u' ' + nameList(nodes[i++]);
    // Only the CASCADE and SET NULL delete actions are accepted; any other word after ON DELETE
    // throws.
    if (isWordPair(nodes, qsizetype(i), u"ON", u"DELETE")) {
        i += 2;
        if (i < nodes.size() && nodes[i].isWord(u"CASCADE")) {
            out += QStringLiteral(" ON DELETE CASCADE");
            ++i;
        } else if (isWordPair(nodes, qsizetype(i), u"SET", u"NULL")) {
            out += QStringLiteral(" ON DELETE SET NULL");
            i += 2;
        } else {
            throwUnsupported(QStringLiteral("This ON DELETE action"));
        }
    }
    return out;
}

// The constraints and default after a column's type, or a table's constraint.
QString constraints(NodeSpan nodes, size_t i, const OracleCatalog &catalog) {
    // Clauses are translated one at a time in source order and joined with spaces. CONSTRAINT name
    // is emitted on its own, so the clause after it follows in the joined text, e.g. CONSTRAINT
    // "PK" PRIMARY KEY ("ID").
    QStringList out;
    while (i < nodes.size()) {
        const SqlNode &node = nodes[i];
        if (node.isWord(u"CONSTRAINT") && i + 1 < nodes.size() && nodes[i + 1].isName()) {
            out << QStringLiteral("CONSTRAINT ") + quotedName(oracleName(nodes[i + 1].token));
            i += 2;
        } else if (isWordPair(nodes, qsizetype(i), u"PRIMARY", u"KEY")) {
            out << QStringLiteral("PRIMARY KEY");
            i += 2;
            // A column-level PRIMARY KEY has no group after it; a table-level one takes its column
            // list.
            if (i < nodes.size() && nodes[i].group) out.last() += u' ' + nameList(nodes[i++]);
        } else if (node.isWord(u"UNIQUE")) {
            out << QStringLiteral("UNIQUE");
            ++i;
            if (i < nodes.size() && nodes[i].group) out.last() += u' ' + nameList(nodes[i++]);
        } else if (isWordPair(nodes, qsizetype(i), u"NOT", u"NULL")) {
            out << QStringLiteral("NOT NULL");
            i += 2;
        } else if (node.isWord(u"NULL")) {
            out << QStringLiteral("NULL");
            ++i;
        } else if (node.isWord(u"CHECK") && i + 1 < nodes.size() && nodes[i + 1].group) {
            out << QStringLiteral("CHECK (") + expression(nodes[i + 1].children, catalog) + u')';
            i += 2;
        } else if (isWordPair(nodes, qsizetype(i), u"FOREIGN", u"KEY") && i + 2 < nodes.size() && nodes[i + 2].group) {
            QString foreign = QStringLiteral("FOREIGN KEY ") + nameList(nodes[i + 2]);
            i += 3;
            if (i >= nodes.size() || !nodes[i].isWord(u"REFERENCES")) throwSyntaxError(QStringLiteral("REFERENCES expected"));
            out << foreign + u' ' + references(nodes, i);
        } else if (node.isWord(u"REFERENCES")) {
            out << references(nodes, i);
        } else if (node.isWord(u"DEFAULT")) {
            // The default runs to the next node marked ColumnConstraint and always holds at least
            // the node after DEFAULT. For example, DEFAULT SYSDATE NOT NULL translates SYSDATE,
            // and NOT NULL is handled on the next pass.
            size_t end = i + 2;
            while (end < nodes.size() && !nodes[end].is(ColumnConstraint)) ++end;
            out << QStringLiteral("DEFAULT ") + expression(nodes.subspan(i + 1, end - i - 1), catalog);
            i = end;
        } else {
            // Any other clause in this position throws with its text.
            throwUnsupported(QStringLiteral("The clause '%1'").arg(oracleText(nodes.subspan(i))));
        }
    }
    return out.join(u' ');
}

// These are the words that open a table-level constraint inside a column list, rather than a
// column name.
bool opensTableConstraint(const SqlNode &node) {
    return node.isWord(u"CONSTRAINT") || node.isWord(u"PRIMARY") || node.isWord(u"UNIQUE") || node.isWord(u"FOREIGN") ||
           node.isWord(u"CHECK");
}

// definitions keeps columns and table constraints in source order. columns holds only the column
// names, which become the select list of a temporary table's view.
struct TableBody {
    QStringList definitions;
    QStringList columns;  // quoted
};

// A column's type runs from its name to the first ColumnConstraint node and is mapped to the
// server's type; whatever follows goes through constraints().
TableBody tableBody(const SqlNode &group, const OracleCatalog &catalog) {
    TableBody body;
    for (NodeSpan item : splitAt(group.children, u',')) {
        if (item.empty()) throwSyntaxError(QStringLiteral("missing column definition"));
        if (opensTableConstraint(item.front())) {
            body.definitions << constraints(item, 0, catalog);
            continue;
        }
        if (!item.front().isName()) throwSyntaxError(QStringLiteral("expected a column name"));
        const QString column = quotedName(oracleName(item.front().token));
        size_t typeEnd = 1;
        while (typeEnd < item.size() && !item[typeEnd].is(ColumnConstraint)) ++typeEnd;
        QString definition = column + u' ' + postgresType(translateDataType(item.subspan(1, typeEnd - 1)));
        const QString rest = constraints(item, typeEnd, catalog);
        if (!rest.isEmpty()) definition += u' ' + rest;
        body.definitions << definition;
        body.columns << column;
    }
    return body;
}

// What may follow a table's columns: storage clauses, which mean nothing on the server.
void skipPhysicalOptions(NodeSpan nodes, size_t i) {
    // Nothing is emitted for these nodes. Physical-option words, groups, numbers and names are
    // passed over, so a tablespace name or a storage number is accepted, and any other node
    // throws.
    for (; i < nodes.size(); ++i)
        if (!nodes[i].is(PhysicalOption) && nodes[i].group == false && nodes[i].token.kind != SqlToken::Number && !nodes[i].isName())
            throwUnsupported(QStringLiteral("The clause '%1'").arg(oracleText(nodes.subspan(i))));
}

// Every user reads every table, as on the embedded engine; writing takes a grant.
QString readableByAll(const QStringList &name) { return QStringLiteral("GRANT SELECT ON TABLE ") + object(name) + QStringLiteral(" TO PUBLIC"); }

// The statements run in a fixed order: the schema, its usage grant, the table, and then the read
// grant, so the schema exists before the table goes into it.
PostgresTranslation createTable(NodeSpan nodes, size_t i, const OracleCatalog &catalog) {
    const QStringList name = readObjectName(nodes, i);
    if (i >= nodes.size() || !nodes[i].group) throwSyntaxError(QStringLiteral("expected the columns of the table"));
    const TableBody body = tableBody(nodes[i], catalog);
    skipPhysicalOptions(nodes, i + 1);
    return change({schemaOf(name), schemaUsage(name),
                   QStringLiteral("CREATE TABLE ") + object(name) + QStringLiteral(" (") + body.definitions.join(QStringLiteral(", ")) + u')',
                   readableByAll(name)});
}

// ALTER TABLE name ADD (column definitions): the columns only.
PostgresTranslation alterTable(NodeSpan nodes, const OracleCatalog &catalog) {
    // Reading starts at 2 because nodes 0 and 1 are ALTER TABLE.
    size_t i = 2;
    if (nodes.size() < 3 || !nodes[1].isWord(u"TABLE")) throwUnsupported(QStringLiteral("The statement ALTER"));
    const QStringList name = readObjectName(nodes, i);
    // The statement must end right after the ADD group; MODIFY, DROP and anything after the group
    // are refused.
    if (i + 2 != nodes.size() || !nodes[i].isWord(u"ADD") || !nodes[i + 1].group)
        throwUnsupported(QStringLiteral("This form of ALTER TABLE"));
    const TableBody body = tableBody(nodes[i + 1], catalog);
    QStringList added;
    // Definitions starting with a constraint keyword get ADD and the others get ADD COLUMN. For
    // example, ADD (QTY NUMBER, CONSTRAINT C CHECK (...)) gives ADD COLUMN for QTY and ADD for the
    // constraint, in one ALTER TABLE.
    static const QRegularExpression constraint(QStringLiteral("^(CONSTRAINT|PRIMARY|UNIQUE|FOREIGN|CHECK)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    for (const QString &definition : body.definitions)
        added << (constraint.match(definition).hasMatch() ? QStringLiteral("ADD ") : QStringLiteral("ADD COLUMN ")) + definition;
    return change({QStringLiteral("ALTER TABLE ") + object(name) + u' ' + added.join(QStringLiteral(", "))});
}

PostgresTranslation createTemporaryTable(NodeSpan nodes, size_t i, const OracleCatalog &catalog) {
    const QStringList name = readObjectName(nodes, i);
    if (i >= nodes.size() || !nodes[i].group) throwSyntaxError(QStringLiteral("expected the columns of the table"));
    const TableBody body = tableBody(nodes[i], catalog);
    ++i;
    // Exactly four nodes must follow the columns: ON COMMIT PRESERVE ROWS. ON COMMIT DELETE ROWS,
    // or nothing at all, is refused.
    if (!(isWordPair(nodes, qsizetype(i), u"ON", u"COMMIT") && i + 4 == nodes.size() && nodes[i + 2].isWord(u"PRESERVE") &&
          nodes[i + 3].isWord(u"ROWS")))
        throwUnsupported(QStringLiteral("A global temporary table without ON COMMIT PRESERVE ROWS"));
    // The rows go in a table whose last name part gains "$ROWS", e.g. APP.TMP gives APP.TMP$ROWS,
    // and the table's own name goes to the view.
    QStringList rowsName = name;
    rowsName.last() += QStringLiteral("$ROWS");
    const QString rows = object(rowsName);
    // The row table adds "ORA$SESSION", defaulted to the session's key and indexed. The view shows
    // only the current session's rows and leaves that column out, so an insert through the view
    // takes the default key, and the check option refuses a row for another session. The catalog
    // query skips this column.
    return change({schemaOf(name), schemaUsage(name),
                   QStringLiteral("CREATE TABLE ") + rows + QStringLiteral(" (") + body.definitions.join(QStringLiteral(", ")) +
                       QStringLiteral(", \"ORA$SESSION\" text NOT NULL DEFAULT nexor_ora.session_key())"),
                   QStringLiteral("CREATE INDEX ON ") + rows + QStringLiteral(" (\"ORA$SESSION\")"),
                   QStringLiteral("CREATE VIEW ") + object(name) + QStringLiteral(" AS SELECT ") + body.columns.join(QStringLiteral(", ")) +
                       QStringLiteral(" FROM ") + rows + QStringLiteral(" WHERE \"ORA$SESSION\" = nexor_ora.session_key() WITH CASCADED CHECK OPTION"),
                   readableByAll(name)});
}

PostgresTranslation createSequence(NodeSpan nodes, size_t i) {
    const QStringList name = readObjectName(nodes, i);
    QStringList options;
    // Reads an optional + or - and then a number token, moving k past both; "- 5" gives "-5". A
    // group or a non-number throws.
    auto number = [&](size_t &k) {
        QString sign;
        if (k < nodes.size() && (nodes[k].isOperator(u"-") || nodes[k].isOperator(u"+"))) sign = nodes[k++].token.text;
        if (k >= nodes.size() || nodes[k].group || nodes[k].token.kind != SqlToken::Number) throwSyntaxError(QStringLiteral("expected a whole number"));
        return sign + nodes[k++].token.text;
    };
    while (i < nodes.size()) {
        if (isWordPair(nodes, qsizetype(i), u"START", u"WITH")) {
            i += 2;
            options << QStringLiteral("START WITH ") + number(i);
        } else if (isWordPair(nodes, qsizetype(i), u"INCREMENT", u"BY")) {
            i += 2;
            options << QStringLiteral("INCREMENT BY ") + number(i);
        } else if (nodes[i].isWord(u"MINVALUE") || nodes[i].isWord(u"MAXVALUE")) {
            const QString word = nodes[i++].token.text.toUpper();
            options << word + u' ' + number(i);
        } else if (nodes[i].isWord(u"NOMINVALUE") || nodes[i].isWord(u"NOMAXVALUE")) {
            // NOMINVALUE becomes NO MINVALUE: mid(2) drops the leading "NO".
            options << QStringLiteral("NO ") + nodes[i++].token.text.toUpper().mid(2);
        } else if (nodes[i].isWord(u"CYCLE")) {
            options << QStringLiteral("CYCLE");
            ++i;
        } else if (nodes[i].isWord(u"NOCYCLE")) {
            options << QStringLiteral("NO CYCLE");
            ++i;
        } else if (nodes[i].isWord(u"CACHE")) {
            i += 1;
            number(i);  // the server hands numbers out one by one to each session
        } else if (nodes[i].isWord(u"NOCACHE") || nodes[i].isWord(u"ORDER") || nodes[i].isWord(u"NOORDER")) {
            ++i;
        } else {
            throwUnsupported(QStringLiteral("The clause '%1'").arg(oracleText(nodes.subspan(i))));
        }
    }
    const QString sequence = object(name);
    // Every session may draw numbers, as on the embedded engine.
    return change({schemaOf(name), schemaUsage(name), QStringLiteral("CREATE SEQUENCE ") + sequence + (options.isEmpty() ? QString() : u' ' + options.join(u' ')),
                   QStringLiteral("GRANT USAGE, SELECT ON SEQUENCE ") + sequence + QStringLiteral(" TO PUBLIC")});
}

// Only the last part of the index name is used, because the server puts an index in its table's
// schema and refuses a qualified index name in CREATE INDEX.
PostgresTranslation createIndex(NodeSpan nodes, size_t i, bool unique) {
    const QStringList name = readObjectName(nodes, i);
    if (i >= nodes.size() || !nodes[i].isWord(u"ON")) throwSyntaxError(QStringLiteral("ON table expected"));
    ++i;
    const QStringList table = readObjectName(nodes, i);
    if (i >= nodes.size() || !nodes[i].group) throwSyntaxError(QStringLiteral("expected the columns of the index"));
    QStringList columns;
    for (NodeSpan item : splitAt(nodes[i].children, u',')) {
        // Each item must be one column name, optionally followed by ASC or DESC; anything longer
        // is taken as an expression and refused.
        if (item.empty() || !item.front().isName()) throwUnsupported(QStringLiteral("An index on an expression"));
        QString column = quotedName(oracleName(item.front().token));
        if (item.size() == 2 && (item[1].isWord(u"ASC") || item[1].isWord(u"DESC"))) column += u' ' + item[1].token.text.toUpper();
        else if (item.size() != 1) throwUnsupported(QStringLiteral("An index on an expression"));
        columns << column;
    }
    skipPhysicalOptions(nodes, i + 1);
    return change({QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quotedName(name.back()), object(table), columns.join(QStringLiteral(", ")))});
}

// The view is always made with CREATE OR REPLACE, whether or not the source said OR REPLACE, and
// it gets the schema and read grant that tables get.
PostgresTranslation createView(NodeSpan nodes, size_t i, const OracleCatalog &catalog) {
    const QStringList name = readObjectName(nodes, i);
    QString columns;
    if (i < nodes.size() && nodes[i].group) columns = u' ' + nameList(nodes[i++]);
    if (i >= nodes.size() || !nodes[i].isWord(u"AS")) throwSyntaxError(QStringLiteral("AS expected in CREATE VIEW"));
    PostgresScope scope(catalog);
    const QString query = translateQuery(nodes.subspan(i + 1), scope.scope());
    return change({schemaOf(name), schemaUsage(name), QStringLiteral("CREATE OR REPLACE VIEW ") + object(name) + columns + QStringLiteral(" AS ") + query,
                   readableByAll(name)});
}

// A role is the server's, shared by its databases: made only when missing. It logs in as
// nobody; the logins that hold it enable it with SET ROLE. Its password's verifier is this
// database's (role_gate.h): the server's role has no password.
PostgresTranslation createRole(NodeSpan nodes) {
    // Three shapes are accepted: CREATE ROLE r, CREATE ROLE r NOT IDENTIFIED, and CREATE ROLE r
    // IDENTIFIED BY pw with the password as the sixth node.
    if (nodes.size() < 3 || !nodes[2].isName()) throwSyntaxError(QStringLiteral("CREATE ROLE needs a name"));
    const QString role = oracleName(nodes[2].token);
    std::optional<QString> password;
    if (isWordPair(nodes, 3, u"IDENTIFIED", u"BY")) {
        if (nodes.size() != 6 || nodes[5].group) throwSyntaxError(QStringLiteral("invalid password after IDENTIFIED BY"));
        const SqlToken &token = nodes[5].token;
        // A quoted password gives its value without the quotes; an unquoted one is taken as
        // written.
        password = token.kind == SqlToken::QuotedIdentifier ? token.value() : token.text;
    } else if (nodes.size() != 3 && !(nodes.size() == 5 && isWordPair(nodes, 3, u"NOT", u"IDENTIFIED"))) {
        throwSyntaxError(QStringLiteral("expected IDENTIFIED BY after the role name"));
    }
    // The existence check uses the lower-cased name. The exception handler covers two sessions
    // creating the same role at once, so a role that already exists is left as it is.
    PostgresTranslation translation =
        change({QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = %1) THEN CREATE ROLE %2 NOLOGIN; "
                               "END IF; EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$")
                    .arg(sqlStringLiteral(role.toLower()), roleName(role))});
    // A password adds the verifier statement, so the translation always runs as a block and is not
    // marked cacheable.
    if (password) {
        translation.statements.push_back(storeVerifierStatement(role, *password));
        translation.block = true;
        translation.cacheable = false;
    }
    return translation;
}

// PUBLIC stays the keyword; every other grantee goes through roleName.
QString grantee(const SqlNode &node) {
    if (!node.isName()) throwSyntaxError(QStringLiteral("expected a grantee"));
    return node.isWord(u"PUBLIC") ? QStringLiteral("PUBLIC") : roleName(oracleName(node.token));
}

PostgresTranslation grant(NodeSpan nodes) {
    // Whether ON is present decides the form: without it, roles are granted to users; with it,
    // privileges are granted on a table.
    const qsizetype on = indexOfWord(nodes, u"ON");
    const qsizetype to = indexOfWord(nodes, u"TO");
    if (to < 0) throwSyntaxError(QStringLiteral("TO expected in GRANT"));
    QStringList grantees;
    for (NodeSpan item : splitAt(nodes.subspan(size_t(to) + 1), u',')) {
        if (item.size() != 1) throwUnsupported(QStringLiteral("The clause '%1'").arg(oracleText(item)));
        grantees << grantee(item.front());
    }
    if (on < 0) {  // roles to users
        QStringList roles;
        for (NodeSpan item : splitAt(nodes.subspan(1, size_t(to) - 1), u',')) {
            if (item.size() != 1 || !item.front().isName()) throwSyntaxError(QStringLiteral("expected a role"));
            roles << roleName(oracleName(item.front().token));
        }
        return change({QStringLiteral("GRANT ") + roles.join(QStringLiteral(", ")) + QStringLiteral(" TO ") + grantees.join(QStringLiteral(", "))});
    }
    QStringList privileges;
    for (NodeSpan item : splitAt(nodes.subspan(1, size_t(on) - 1), u',')) {
        if (item.empty()) throwSyntaxError(QStringLiteral("expected a privilege"));
        QStringList words;
        for (const SqlNode &word : item) {
            if (!word.isIdentifier()) throwUnsupported(QStringLiteral("The privilege '%1'").arg(oracleText(item)));
            words << word.token.text.toUpper();
        }
        const QString privilege = words.join(u' ');
        // Only whole-table privileges are accepted; EXECUTE, ALTER and the like are refused.
        if (privilege != u"SELECT" && privilege != u"INSERT" && privilege != u"UPDATE" && privilege != u"DELETE" && privilege != u"ALL" &&
            privilege != u"ALL PRIVILEGES" && privilege != u"REFERENCES")
            throwUnsupported(QStringLiteral("The privilege %1").arg(privilege));
        privileges << privilege;
    }
    size_t i = size_t(on) + 1;
    const QStringList target = readObjectName(nodes, i);
    // The object name must end exactly where TO begins.
    if (qsizetype(i) != to) throwSyntaxError(QStringLiteral("unexpected '%1' in GRANT").arg(oracleText(nodes.subspan(i, size_t(to) - i))));
    // The may-grant check comes first in the block, so the GRANT runs only if it passes.
    QStringList statements{checkMayGrantStatement(object(target)),
                           QStringLiteral("GRANT ") + privileges.join(QStringLiteral(", ")) + QStringLiteral(" ON TABLE ") + object(target) +
                               QStringLiteral(" TO ") + grantees.join(QStringLiteral(", "))};
    // A role's writing goes through the gate of roles with a password.
    const bool writes =
        std::any_of(privileges.begin(), privileges.end(), [](const QString &p) { return p != u"SELECT" && p != u"REFERENCES"; });
    // The gate is added when any privilege other than SELECT or REFERENCES goes to anyone but
    // PUBLIC alone. For example, GRANT INSERT ON T TO CLERK gives three statements, while GRANT
    // INSERT ON T TO PUBLIC gives two.
    if (writes && grantees != QStringList{QStringLiteral("PUBLIC")}) statements << gateWritesStatement(object(target));
    return change(statements);
}

PostgresTranslation comment(NodeSpan nodes) {
    if (nodes.size() < 6 || !nodes[1].isWord(u"ON")) throwSyntaxError(QStringLiteral("COMMENT ON expected"));
    const QString kind = nodes[2].token.text.toUpper();
    if (kind != u"TABLE" && kind != u"COLUMN") throwUnsupported(QStringLiteral("COMMENT ON %1").arg(kind));
    size_t i = 3;
    const QStringList name = readObjectName(nodes, i);
    // For COLUMN the name is read as table.column parts. The string token's text is put into the
    // output unchanged.
    if (i + 2 != nodes.size() || !nodes[i].isWord(u"IS") || nodes[i + 1].token.kind != SqlToken::String)
        throwSyntaxError(QStringLiteral("IS 'text' expected in COMMENT"));
    return change({QStringLiteral("COMMENT ON %1 %2 IS %3").arg(kind, object(name), nodes[i + 1].token.text)});
}

PostgresTranslation drop(NodeSpan nodes) {
    if (nodes.size() < 3) throwSyntaxError(QStringLiteral("DROP needs an object"));
    const QString kind = nodes[1].token.text.toUpper();
    if (kind == u"ROLE") {
        // The server's own, shared by its databases: the server decides who may drop it.
        if (nodes.size() != 3 || !nodes[2].isName()) throwSyntaxError(QStringLiteral("DROP ROLE needs a role"));
        const QString role = oracleName(nodes[2].token);
        // Dropping a role also deletes its stored verifier, keyed by the lower-cased name as it
        // was stored.
        return change({QStringLiteral("DROP ROLE ") + roleName(role),
                       QStringLiteral("DELETE FROM nexor_ora.role_verifier WHERE role = %1").arg(sqlStringLiteral(role.toLower()))});
    }
    if (kind != u"TABLE" && kind != u"VIEW" && kind != u"SEQUENCE" && kind != u"INDEX" && kind != u"FUNCTION" && kind != u"PROCEDURE")
        throwUnsupported(QStringLiteral("DROP %1").arg(kind));
    size_t i = 2;
    const QStringList name = readObjectName(nodes, i);
    // Functions and procedures are both dropped as DROP FUNCTION, with the joined name passed
    // through the dialect's routine naming.
    if (kind == u"FUNCTION" || kind == u"PROCEDURE") {
        expectEnd(nodes, i);
        return change({QStringLiteral("DROP FUNCTION ") + postgresDialect().routineName(name.join(u'.'))});
    }
    QString cascade;
    // CASCADE CONSTRAINTS becomes CASCADE, which on the server also drops dependent views and not
    // only foreign keys.
    if (kind == u"TABLE" && isWordPair(nodes, qsizetype(i), u"CASCADE", u"CONSTRAINTS")) {
        cascade = QStringLiteral(" CASCADE");
        i += 2;
    }
    expectEnd(nodes, i);
    return change({QStringLiteral("DROP %1 %2%3").arg(kind, object(name), cascade)});
}

} // namespace

PostgresTranslation translateDdl(NodeSpan statement, const OracleCatalog &catalog) {
    // Dispatch goes on the first word, and for CREATE on the words after it; whatever is not
    // matched is refused as unsupported.
    const SqlNode &first = statement.front();
    if (first.isWord(u"GRANT")) return grant(statement);
    if (first.isWord(u"COMMENT")) return comment(statement);
    if (first.isWord(u"DROP")) return drop(statement);
    if (first.isWord(u"ALTER")) return alterTable(statement, catalog);
    if (first.isWord(u"TRUNCATE")) {
        // TRUNCATE works with or without the TABLE word.
        size_t i = statement.size() > 1 && statement[1].isWord(u"TABLE") ? 2 : 1;
        const QStringList name = readObjectName(statement, i);
        expectEnd(statement, i);
        return change({QStringLiteral("TRUNCATE TABLE ") + object(name)});
    }
    if (!first.isWord(u"CREATE") || statement.size() < 2) throwUnsupported(QStringLiteral("The statement %1").arg(first.token.text.toUpper()));
    size_t i = 1;
    // OR REPLACE moves the object word to index 3. Tables and sequences then fall through to the
    // unsupported error, indexes and temporary tables ignore it, and views always replace.
    const bool orReplace = isWordPair(statement, 1, u"OR", u"REPLACE");
    if (orReplace) i = 3;
    if (i >= statement.size()) throwSyntaxError(QStringLiteral("CREATE what?"));
    if (statement[i].isWord(u"TABLE") && !orReplace) return createTable(statement, i + 1, catalog);
    if (isWordPair(statement, qsizetype(i), u"GLOBAL", u"TEMPORARY") && i + 2 < statement.size() && statement[i + 2].isWord(u"TABLE"))
        return createTemporaryTable(statement, i + 3, catalog);
    if (statement[i].isWord(u"SEQUENCE") && !orReplace) return createSequence(statement, i + 1);
    if (statement[i].isWord(u"INDEX")) return createIndex(statement, i + 1, false);
    if (isWordPair(statement, qsizetype(i), u"UNIQUE", u"INDEX")) return createIndex(statement, i + 2, true);
    if (statement[i].isWord(u"VIEW")) return createView(statement, i + 1, catalog);
    if (statement[i].isWord(u"ROLE")) return createRole(statement);
    throwUnsupported(QStringLiteral("CREATE %1").arg(statement[i].token.text.toUpper()));
}

} // namespace nexor::db::postgres
