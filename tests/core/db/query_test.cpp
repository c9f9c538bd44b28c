/*
 * Tests Query over the SQLite-backed DbFixture, where most tests seed PESSOA through createPeople.
 * The usual order is: set the SQL text (which parses the parameters), set the parameter values,
 * open, then navigate. With cached updates the tests also edit or insert, post or cancel, and
 * finally close. Hooks, Qt signals and DataSource follow these state changes. The last tests cover
 * lazy row fetching, deletion with cached updates, and literals holding line breaks.
 */
#include "db_fixture.h"

#include "core/db/data_source.h"

using nexor::db::DatabaseError;
using nexor::db::FieldType;
using nexor::db::Query;

TEST_F(DbFixture, ReplacingOrClearingTheTextClosesTheQuery) {
    createPeople();
    Query q;
    q.setSql({"SELECT ID", "  FROM PESSOA"});
    // setSql joins the lines and ends each one with CRLF, including the last.
    EXPECT_EQ(q.sqlText(), "SELECT ID\r\n  FROM PESSOA\r\n");
    q.open();
    EXPECT_TRUE(q.isActive());
    // Changing the text of an open query closes it.
    q.addSql("ORDER BY ID");
    EXPECT_FALSE(q.isActive());
    q.open();
    q.clearSql();
    EXPECT_FALSE(q.isActive());
    // With no text left, open throws instead of running nothing.
    EXPECT_THROW(q.open(), DatabaseError);
}

TEST_F(DbFixture, ParametersAreParsedFromTheTextAndKeepTheirValues) {
    createPeople();
    Query q;
    // Only :id counts. The :not_this after the line comment and the one inside the quoted literal
    // are not parameters.
    q.setSql({"SELECT NOME FROM PESSOA", "WHERE ID = :id -- :not_this", "  AND NOME <> ':nor_this'"});
    ASSERT_EQ(q.params().count(), 1);
    // Parameter lookup ignores case, so ID finds :id.
    q.paramByName("ID").setAsFloat(2);
    q.open();
    EXPECT_EQ(q.fieldByName("nome").asString(), "Bruno");

    // :Id matches the earlier :id regardless of case, so its value 2 is kept. The quoted name may
    // contain a space and accents.
    q.setSql({"SELECT NOME FROM PESSOA WHERE ID = :Id OR ID = :\"Outro Código\""});
    EXPECT_EQ(q.params().count(), 2);
    q.paramByName("Outro Código").setAsInteger(3);
    q.open();
    // ID = 2 or ID = 3 gives two rows, which proves the old value was reused.
    EXPECT_EQ(q.recordCount(), 2) << "the value of :id stays across a new text";
}

TEST_F(DbFixture, AnUnsetParameterIsAnError) {
    createPeople();
    Query q;
    q.setSqlText("SELECT NOME FROM PESSOA WHERE ID = :ID");
    // A parameter that was never set makes open throw rather than bind a null.
    EXPECT_THROW(q.open(), DatabaseError);
}

TEST_F(DbFixture, ABoundEmptyTextIsNull) {
    createPeople();
    Query q;
    q.setSqlText("UPDATE PESSOA SET NOME = :NOME WHERE ID = 1");
    q.paramByName("NOME").setAsString(QString());
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 1);
    // scalar returns text, so the count is compared as the string 1.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PESSOA WHERE NOME IS NULL"), "1");
}

TEST_F(DbFixture, FieldsAreTypedFromDeclaredTypesAndComputedValues) {
    createPeople();
    Query q;
    // P.* expands to the six PESSOA columns, plus the two computed ones, for eight fields in all.
    // The product ID * 2 is expected as Float and the concatenation as Text.
    q.setSqlText("SELECT P.*, ID * 2 DOBRO, NOME || '!' GRITO FROM PESSOA P ORDER BY ID");
    q.open();
    const struct {
        const char *name;
        FieldType type;
    } expected[] = {
        {"ID", FieldType::Float},       {"NOME", FieldType::Text}, {"NASCIMENTO", FieldType::DateTime},
        {"NOTA", FieldType::Memo},      {"FOTO", FieldType::Blob}, {"SALDO", FieldType::Float},
        {"DOBRO", FieldType::Float},    {"GRITO", FieldType::Text},
    };
    ASSERT_EQ(q.fieldCount(), 8);
    for (const auto &e : expected) {
        // ASSERT_NE stops the test before the next line could dereference a null field.
        ASSERT_NE(q.findField(e.name), nullptr) << e.name;
        EXPECT_EQ(q.findField(e.name)->dataType(), e.type) << e.name;
    }
}

// The same text opened again after its table was made anew with other column types, or was
// given another column: the fields take the new declarations, not those of the statement's
// earlier runs, whether each run has a query of its own or one query is opened again.
TEST_F(DbFixture, FieldsFollowATableMadeAnewWithOtherTypes) {
    // The same checks run twice. The first pass uses a fresh Query for each call, and the second
    // reopens the one kept Query.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "one query opened again" : "a query for each run");
        Query kept;
        auto typesOf = [&](const char *sql) {
            Query fresh;
            Query &q = held ? kept : fresh;
            q.close();
            // Only the kept query keeps its text between calls, so the text is set just once on it
            // but every time on a fresh query.
            if (q.sql().isEmpty()) q.setSqlText(sql);
            q.open();
            std::vector<FieldType> types;
            for (int c = 0; c < q.fieldCount(); ++c) types.push_back(q.field(c).dataType());
            return types;
        };
        exec({"CREATE TABLE TROCA (A VARCHAR2(10), B DATE)", "INSERT INTO TROCA VALUES ('x', SYSDATE)"});
        const char *select = "SELECT A, B, A || 'y' C FROM TROCA";
        EXPECT_EQ(typesOf(select), (std::vector<FieldType>{FieldType::Text, FieldType::DateTime, FieldType::Text}));
        // A second run on the unchanged table must give the same types.
        EXPECT_EQ(typesOf(select), (std::vector<FieldType>{FieldType::Text, FieldType::DateTime, FieldType::Text}));
        // After the table is recreated, A and B take their new declared types, while A || 'y'
        // stays Text because concatenation yields text.
        exec({"DROP TABLE TROCA", "CREATE TABLE TROCA (A NUMBER(10), B BLOB)", "INSERT INTO TROCA VALUES (1, NULL)"});
        EXPECT_EQ(typesOf(select), (std::vector<FieldType>{FieldType::Float, FieldType::Blob, FieldType::Text}));
        kept.close();
        kept.setSqlText("SELECT * FROM TROCA");
        kept.open();
        // The column is added after the kept query has already run SELECT *. Reopening must then
        // list D as well.
        exec({"ALTER TABLE TROCA ADD (D DATE)"});
        kept.close();
        kept.open();
        EXPECT_EQ(kept.fieldNames(), (QStringList{"A", "B", "D"}));
        EXPECT_EQ(kept.field(2).dataType(), FieldType::DateTime);
        kept.close();
        // The table is dropped so the second pass can create it again.
        exec({"DROP TABLE TROCA"});
    }
}

// A column no declaration types takes its type from the rows each run reads.
TEST_F(DbFixture, AnUntypedColumnIsTypedAgainByEachRun) {
    exec({"CREATE TABLE MISTO (ID NUMBER(10), V VARCHAR2(10))", "INSERT INTO MISTO VALUES (1, 'um')"});
    Query q;
    // DECODE returns V (text) for ID 1 and ID (a number) otherwise. The outer SELECT hides any
    // declaration, so the type has to come from the rows read.
    q.setSqlText("SELECT * FROM (SELECT DECODE(ID, 1, V, ID) X FROM MISTO WHERE ID = :ID)");
    // The third pass goes back to ID 1 to show that the Float from the second run does not stick.
    for (const auto &[id, type] : {std::pair{1, FieldType::Text}, std::pair{2, FieldType::Float}, std::pair{1, FieldType::Text}}) {
        q.close();
        // Row 2 is inserted only before its first use. Its V is NULL, so DECODE returns the
        // number.
        if (id == 2) exec({"INSERT INTO MISTO VALUES (2, NULL)"});
        q.paramByName("ID").setAsInteger(id);
        q.open();
        EXPECT_EQ(q.field(0).dataType(), type) << "id " << id;
    }
}

TEST_F(DbFixture, FieldReadersByNameAndPosition) {
    createPeople();
    Query q;
    q.setSqlText("SELECT ID, NOME, NASCIMENTO, SALDO FROM PESSOA ORDER BY ID");
    q.open();
    EXPECT_EQ(q.fieldByName("nome").asString(), "Ana");
    EXPECT_EQ(q.field(0).asInteger(), 1);
    EXPECT_DOUBLE_EQ(q.fieldByName("Saldo").asFloat(), 10.5);
    // A float field reads as text without trailing zeros.
    EXPECT_EQ(q.fieldByName("SALDO").asString(), "10.5");
    // Date-times format as day/month/year followed by the time.
    EXPECT_EQ(q.fieldByName("nascimento").asString(), "03/05/1990 10:20:30");
    EXPECT_THROW(q.fieldByName("missing"), DatabaseError);

    q.next();  // Bruno: no birth date
    EXPECT_TRUE(q.fieldByName("NASCIMENTO").isNull());
    // A null date-time reads as day count 0, which formats as the epoch day without a time part.
    EXPECT_DOUBLE_EQ(q.fieldByName("NASCIMENTO").asDateTime(), 0.0);
    EXPECT_EQ(nexor::db::formatDateTime(q.fieldByName("NASCIMENTO").asDateTime()), "30/12/1899");
    // A null number reads as the text 0.
    EXPECT_EQ(q.fieldByName("SALDO").asString(), "0");
}

TEST_F(DbFixture, NavigationOverRows) {
    createPeople();
    Query q;
    q.setSqlText("SELECT NOME FROM PESSOA ORDER BY ID");
    q.open();
    // Right after open, the cursor is at the start.
    EXPECT_TRUE(q.bof());
    QStringList names;
    for (q.first(); !q.eof(); q.next()) names << q.field(0).asString();
    EXPECT_EQ(names, QStringList({"Ana", "Bruno", "Carla"}));
    EXPECT_EQ(q.field(0).asString(), "Carla") << "the cursor stays on the last row at the end";
    // Stepping back from the end lands on the row before the last, because the cursor stayed on
    // the last row.
    q.prior();
    EXPECT_EQ(q.field(0).asString(), "Bruno");
    q.last();
    // last() leaves eof set as well.
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recordCount(), 3);

    Query empty;
    empty.setSqlText("SELECT NOME FROM PESSOA WHERE ID < 0");
    empty.open();
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.recordCount(), 0);
}

TEST_F(DbFixture, EditOfAnEmptyQueryEntersInsert) {
    createPeople();
    Query q;
    q.setSqlText("SELECT ID, NOME FROM PESSOA WHERE ID < 0");
    q.setCachedUpdates(true);
    q.open();
    // Editing a query with no rows turns into an insert.
    q.edit();
    EXPECT_EQ(q.state(), Query::State::Insert);
}

TEST_F(DbFixture, StatesAndEventHooks) {
    createPeople();
    Query q;
    q.setSqlText("SELECT ID, NOME FROM PESSOA ORDER BY ID");
    q.setCachedUpdates(true);
    QStringList events;
    q.afterOpen = [&](Query &) { events << "afterOpen"; };
    q.afterScroll = [&](Query &) { events << "afterScroll"; };
    q.afterInsert = [&](Query &qq) {
        events << "afterInsert";
        // The hook can write fields because the query is already in Insert state when it runs.
        qq.fieldByName("ID").setAsInteger(99);
    };
    q.beforePost = [&](Query &) { events << "beforePost"; };
    q.afterPost = [&](Query &) { events << "afterPost"; };
    q.beforeClose = [&](Query &) { events << "beforeClose"; };

    q.open();
    EXPECT_EQ(q.state(), Query::State::Browse);
    q.append();
    EXPECT_EQ(q.state(), Query::State::Insert);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 99) << "defaults from the after-insert hook";
    q.fieldByName("NOME").setAsString("Zeca");
    q.post();
    EXPECT_EQ(q.state(), Query::State::Browse);
    q.edit();
    EXPECT_EQ(q.state(), Query::State::Edit);
    q.cancel();
    q.close();
    // The exact list proves one afterScroll over the whole sequence, and no listed hook fires for
    // edit or cancel.
    EXPECT_EQ(events, QStringList({"afterOpen", "afterScroll", "afterInsert", "beforePost", "afterPost", "beforeClose"}));
}

// The state and record signals reach whoever connects, however late and however often
// receivers come and go.
TEST_F(DbFixture, SignalsReachEveryReceiverHoweverLate) {
    Query q;
    q.setSqlText("SELECT 1 N FROM DUAL");
    q.open();
    q.close();  // nobody listening yet
    QStringList heard;
    const auto listen = [&] {
        // These lambdas are connected without a context object, so they stay connected until
        // disconnected explicitly. A stateChanged heard while closing would add closed to the
        // list.
        return std::pair{QObject::connect(&q, &Query::stateChanged, [&] { heard << (q.isActive() ? "open" : "closed"); }),
                         QObject::connect(&q, &Query::recordChanged, [&] { heard << "record"; })};
    };
    auto first = listen();
    q.open();
    QObject::disconnect(first.first);
    QObject::disconnect(first.second);
    q.close();
    // The returned connections are dropped, but the lambdas stay connected until q.disconnect()
    // below.
    listen();
    {
        QObject receiver;
        QObject::connect(&q, &Query::stateChanged, &receiver, [] {});
    }  // a receiver that goes takes its connection along
    q.open();
    q.disconnect();  // every receiver at once
    q.close();
    listen();
    q.open();
    // Each of the three listened opens gives open then record. No closed entry shows that neither
    // close was heard.
    EXPECT_EQ(heard.join(' ').toStdString(), "open record open record open record");
}

TEST_F(DbFixture, WritingAFieldOutsideEditIsRefused) {
    createPeople();
    Query q;
    q.setSqlText("SELECT ID FROM PESSOA");
    q.open();
    // In Browse state a field write throws.
    EXPECT_THROW(q.field(0).setAsInteger(5), DatabaseError);
}

TEST_F(DbFixture, AFailingBeforePostKeepsTheEdit) {
    createPeople();
    Query q;
    q.setSqlText("SELECT ID, NOME FROM PESSOA ORDER BY ID");
    q.setCachedUpdates(true);
    q.beforePost = [](Query &) { throw DatabaseError("refused"); };
    q.open();
    q.edit();
    q.fieldByName("NOME").setAsString("Outra");
    // The exception from beforePost propagates out of post.
    EXPECT_THROW(q.post(), DatabaseError);
    EXPECT_EQ(q.state(), Query::State::Edit);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Outra");
    // The refused post leaves the edit in place, with its value, and queues nothing.
    EXPECT_FALSE(q.updatesPending());
}

TEST_F(DbFixture, OldValuesAndModifiedLargeFields) {
    createPeople();
    Query q;
    q.setSqlText("SELECT ID, NOME, NOTA FROM PESSOA ORDER BY ID");
    q.setCachedUpdates(true);
    q.open();
    q.edit();
    q.fieldByName("NOME").setAsString("Ana Maria");
    // oldValue is the value as read, even while the field holds the edited one.
    EXPECT_EQ(q.fieldByName("NOME").oldValue().toString(), "Ana");
    EXPECT_FALSE(q.fieldByName("NOTA").isModified());
    q.fieldByName("NOTA").setAsString("nova nota");
    EXPECT_TRUE(q.fieldByName("NOTA").isModified());
    q.post();
    EXPECT_TRUE(q.fieldByName("NOTA").isModified()) << "until the record is left";
    q.next();
    // Moving to another record clears the flag.
    EXPECT_FALSE(q.fieldByName("NOTA").isModified());
}

TEST_F(DbFixture, DataSourceAsksControlsToWriteBeforePost) {
    createPeople();
    Query q;
    q.setSqlText("SELECT ID, NOME FROM PESSOA ORDER BY ID");
    q.setCachedUpdates(true);
    nexor::db::DataSource ds;
    ds.setDataSet(&q);
    int recordChanges = 0;
    QObject::connect(&ds, &nexor::db::DataSource::recordChanged, [&] { ++recordChanges; });
    // updateData fires during post, before the record is written. The value set here is therefore
    // the one that is kept.
    QObject::connect(&ds, &nexor::db::DataSource::updateData, [&] { q.fieldByName("NOME").setAsString("typed"); });
    q.open();
    q.next();
    // Both open and next change the current record, so at least two notifications arrive.
    EXPECT_GE(recordChanges, 2);
    q.edit();
    q.post();
    EXPECT_EQ(q.fieldByName("NOME").asString(), "typed");
}

TEST_F(DbFixture, RowsAreFetchedLazily) {
    // The view counts to a million recursively. Errors from sqlite3_exec are ignored here.
    sqlite3_exec(handle,
                 "CREATE VIEW MILHAO AS WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 1000000) "
                 "SELECT X FROM N",
                 nullptr, nullptr, nullptr);
    Query q;
    q.setSqlText("SELECT X FROM MILHAO");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
    // Opening and reading the first row must fetch only a small part of the view.
    EXPECT_LT(q.rowsFetched(), 1000) << "opening and reading the first row must not fetch the rest";
    for (int i = 0; i < 250; ++i) q.next();
    // After 250 calls to next the cursor is on row 251.
    EXPECT_EQ(q.field(0).asInteger(), 251);
    EXPECT_LT(q.rowsFetched(), 1000);
}

// A grid that shows a screen of rows has only those read at the opening; the others come
// as the rows are walked, and every row is there once.
TEST_F(DbFixture, RowsReadAtTheOpeningCanBeAScreenOnly) {
    sqlite3_exec(handle,
                 "CREATE VIEW DUZENTOS AS WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 250) "
                 "SELECT X FROM N",
                 nullptr, nullptr, nullptr);
    Query q;
    q.setSqlText("SELECT X FROM DUZENTOS");
    // Only twelve rows are fetched at open. The rest arrive as the cursor walks.
    q.setRowsAtOpen(12);
    q.open();
    EXPECT_EQ(q.rowsFetched(), 12);
    EXPECT_TRUE(q.canFetchMoreRows());
    qint64 sum = 0;
    int rows = 0;
    for (; !q.eof(); q.next(), ++rows) sum += q.field(0).asInteger();
    EXPECT_EQ(rows, 250);
    // 250 * 251 / 2 = 31375 holds only if every row is read exactly once, with no gap and no
    // repeat.
    EXPECT_EQ(sum, 250 * 251 / 2);

    q.close();
    // 0 goes back to the full first batch, which is 100 rows here because the view has 250.
    q.setRowsAtOpen(0);
    q.open();
    EXPECT_EQ(q.rowsFetched(), 100) << "a whole batch again";
}

TEST_F(DbFixture, DeletingMovesToTheNextRowOrBackToThePriorOne) {
    createPeople();
    Query q;
    q.setSqlText("SELECT ID FROM PESSOA ORDER BY ID");
    q.setCachedUpdates(true);
    q.open();
    q.next();
    q.deleteRecord();  // 2
    // Deleting a middle row moves the cursor to the next row.
    EXPECT_EQ(q.field(0).asInteger(), 3);
    q.deleteRecord();  // 3, the last
    // Deleting the last row moves the cursor back to the prior row without setting eof.
    EXPECT_EQ(q.field(0).asInteger(), 1);
    EXPECT_FALSE(q.eof());
    q.deleteRecord();  // 1, the only one left
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    // Deleting from an empty query throws.
    EXPECT_THROW(q.deleteRecord(), DatabaseError);
    EXPECT_EQ(q.recordCount(), 0);
    q.cancelUpdates();
    // With cached updates, the deletions were only pending, so cancelling brings all three rows
    // back.
    EXPECT_EQ(q.recordCount(), 3);
}

TEST_F(DbFixture, AForwardOnlyQueryReadsEveryRowOnce) {
    sqlite3_exec(handle,
                 "CREATE VIEW MIL AS WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 1000) "
                 "SELECT X FROM N",
                 nullptr, nullptr, nullptr);
    Query q;
    q.setUniDirectional(true);
    q.setSqlText("SELECT X FROM MIL");
    q.open();
    qint64 sum = 0;
    int rows = 0;
    for (; !q.eof(); q.next()) {
        sum += q.field(0).asInteger();
        ++rows;
    }
    EXPECT_EQ(rows, 1000);
    // 1000 * 1001 / 2 = 500500, so each row was read once going forward only.
    EXPECT_EQ(sum, 500500);
}

// A statement runs as it was typed: a line break inside a literal is stored as the one typed,
// whatever the lines of the text end with.
TEST_F(DbFixture, ALineBreakTypedInALiteralStaysAsTyped) {
    exec({"CREATE TABLE NOTA (ID NUMBER(10), TEXTO VARCHAR2(20))"});
    const struct {
        const char *lineBreak;
        const char *stored;
    } cases[] = {{"\n", "a\nb"}, {"\r\n", "a\r\nb"}, {"\r", "a\rb"}};
    int id = 0;
    for (const auto &c : cases) {
        nexor::db::Query insert;
        // %1 is the row id and %2 puts the raw line break inside the literal.
        insert.setSqlText(QStringLiteral("INSERT INTO NOTA VALUES (%1, 'a%2b')").arg(++id).arg(QLatin1String(c.lineBreak)));
        insert.execSql();
        EXPECT_EQ(scalar(QStringLiteral("SELECT TEXTO FROM NOTA WHERE ID = %1").arg(id)), QLatin1String(c.stored)) << id;
    }
}
