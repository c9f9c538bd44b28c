#include "server_fixture.h"

using nexor::db::Query;

namespace {

class ServerCursors : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        raw("CREATE TABLE \"NUMEROS\" (\"N\" integer PRIMARY KEY)");
        raw("INSERT INTO \"NUMEROS\" SELECT generate_series(1, 3000)");
    }

    // Reads the rest of an open query; gives the sum of its first column.
    static qint64 readToEnd(Query &q) {
        qint64 sum = 0;
        for (; !q.eof(); q.next()) sum += q.field(0).asInteger();
        return sum;
    }
};

constexpr qint64 kSum = 3000 * 3001 / 2;

// A large result streams: opening reads the first batch, not every row.
TEST_F(ServerCursors, OpeningReadsOnlyTheFirstBatch) {
    Query q;
    q.setSqlText(QStringLiteral("SELECT n FROM numeros ORDER BY n"));
    q.open();
    EXPECT_LE(q.rowsFetched(), 100);
    EXPECT_EQ(readToEnd(q), kSum);
}

// Grids keep queries open while others run and while transactions start and end.
TEST_F(ServerCursors, SeveralQueriesStayOpenAcrossCommitAndRollback) {
    Query first, second;
    first.setSqlText(QStringLiteral("SELECT n FROM numeros ORDER BY n"));
    second.setSqlText(QStringLiteral("SELECT n FROM numeros ORDER BY n DESC"));
    first.open();
    second.open();
    EXPECT_EQ(first.field(0).asInteger(), 1);
    EXPECT_EQ(second.field(0).asInteger(), 3000);

    db->startTransaction();
    Query inside;
    inside.setSqlText(QStringLiteral("SELECT n FROM numeros ORDER BY n"));
    inside.open();
    exec(QStringLiteral("INSERT INTO numeros (n) VALUES (5000)"));
    db->commit();
    EXPECT_EQ(rawValue("SELECT count(*) FROM \"NUMEROS\""), "3001");

    db->startTransaction();
    Query undone;
    undone.setSqlText(QStringLiteral("SELECT n FROM numeros WHERE n <= 3000 ORDER BY n"));
    undone.open();
    exec(QStringLiteral("DELETE FROM numeros WHERE n = 5000"));
    db->rollback();
    EXPECT_EQ(rawValue("SELECT count(*) FROM \"NUMEROS\""), "3001");

    EXPECT_EQ(readToEnd(first), kSum);   // opened before the transaction: reads as it began
    EXPECT_EQ(readToEnd(second), kSum);
    EXPECT_EQ(readToEnd(inside), kSum);  // opened inside the committed transaction
    EXPECT_EQ(readToEnd(undone), kSum);  // opened inside the transaction that was undone
    EXPECT_EQ(rawValue("SELECT count(*) FROM pg_cursors"), "0");
    EXPECT_FALSE(db->inTransaction());
}

// A write outside a transaction commits on its own even while a query reads.
TEST_F(ServerCursors, AWriteWhileAQueryReadsCommitsAtOnce) {
    Query q;
    q.setSqlText(QStringLiteral("SELECT n FROM numeros ORDER BY n"));
    q.open();
    exec(QStringLiteral("INSERT INTO numeros (n) VALUES (9000)"));
    PGconn *other = server->connect();
    PGresult *r = PQexec(other, "SELECT count(*) FROM \"NUMEROS\"");
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "3001");
    PQclear(r);
    PQfinish(other);
    EXPECT_EQ(readToEnd(q), kSum);  // the query reads what it read when it opened
    EXPECT_EQ(PQtransactionStatus(handle), PQTRANS_IDLE);
}

// The server aborts a whole transaction on a failed statement; here only the statement
// fails, and the work around it goes on and is committed.
TEST_F(ServerCursors, AFailedStatementLeavesTheTransactionUsable) {
    db->startTransaction();
    exec(QStringLiteral("INSERT INTO numeros (n) VALUES (4001)"));
    EXPECT_NE(errorOf(QStringLiteral("INSERT INTO numeros (n) VALUES (4001)")), "<no error>");
    EXPECT_NE(errorOf(QStringLiteral("SELECT n / 0 FROM numeros")), "<no error>");
    EXPECT_NE(errorOf(QStringLiteral("SELECT nada FROM numeros")), "<no error>");
    exec(QStringLiteral("INSERT INTO numeros (n) VALUES (4002)"));
    Query q;
    q.setSqlText(QStringLiteral("SELECT n FROM numeros WHERE n > 4000 ORDER BY n FOR UPDATE"));
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    db->commit();
    EXPECT_EQ(rawValue("SELECT count(*) FROM \"NUMEROS\" WHERE \"N\" > 4000"), "2");
}

// The same statement run again, with few rows and with many, reads all of them.
TEST_F(ServerCursors, RepeatedStatementsReadEveryRow) {
    const struct {
        int limit;
        qint64 rows;
    } cases[] = {{5, 5}, {5, 5}, {2000, 2000}, {5, 5}, {3000, 3000}, {3000, 3000}};
    for (const auto &c : cases) {
        Query q;
        q.setSqlText(QStringLiteral("SELECT n FROM numeros WHERE n <= :limite ORDER BY n"));
        q.paramByName(QStringLiteral("limite")).setAsInteger(c.limit);
        q.open();
        EXPECT_EQ(q.recordCount(), c.rows) << c.limit;
    }
}

// Statements whose texts are each new (what users type into a filter) do not pile up on the
// server; the host's own prepared statements stay.
TEST_F(ServerCursors, TheSessionKeepsABoundedNumberOfPreparedStatements) {
    raw("PREPARE do_anfitriao AS SELECT 1");
    for (int n = 1; n <= 1200; ++n) EXPECT_EQ(count(QStringLiteral("numeros WHERE n <= %1").arg(n)), n);
    EXPECT_LE(std::stoi(rawValue("SELECT count(*) FROM pg_prepared_statements")), 501);
    EXPECT_EQ(rawValue("SELECT count(*) FROM pg_prepared_statements WHERE name = 'do_anfitriao'"), "1");
}

} // namespace

namespace {

// Statements separated by ';' as one block, as the translation gives an anonymous block.
nexor::db::postgres::PostgresTranslation asBlock(const QString &sql, const nexor::db::sqlite::OracleCatalog &catalog) {
    nexor::db::postgres::PostgresTranslation block;
    for (const QString &part : sql.split(u';', Qt::SkipEmptyParts))
        block.statements.push_back(nexor::db::postgres::serverSqlAsWritten(part, catalog).statements.front());
    block.block = true;
    return block;
}

class ServerBlocks : public ServerCursors {
protected:
    qint64 runBlock(const QString &sql) {
        nexor::db::Database blocks(QStringLiteral("Blocos"), std::make_unique<nexor::db::postgres::PostgresDriver>(asBlock));
        blocks.attach(handle);
        Query q;
        q.setDatabaseName(QStringLiteral("Blocos"));
        q.setSqlText(sql);
        q.paramByName(QStringLiteral("n")).setAsInteger(7000);
        q.execSql();
        return q.rowsAffected();
    }
};

// A block runs all or nothing, inside a transaction and outside one, and gives the rows its
// statements changed.
TEST_F(ServerBlocks, ABlockRunsAsOneUnit) {
    EXPECT_EQ(runBlock(QStringLiteral("INSERT INTO \"NUMEROS\" VALUES (:n); UPDATE \"NUMEROS\" SET \"N\" = \"N\" + 10000 WHERE \"N\" <= 2; "
                                      "SELECT count(*) FROM \"NUMEROS\"")),
              3);
    EXPECT_EQ(rawValue("SELECT count(*) FROM \"NUMEROS\" WHERE \"N\" >= 7000"), "3");
    for (bool inTransaction : {false, true}) {
        if (inTransaction) db->startTransaction();
        EXPECT_THROW(runBlock(QStringLiteral("DELETE FROM \"NUMEROS\" WHERE \"N\" >= 7000; INSERT INTO \"NUMEROS\" VALUES (:n); "
                                             "INSERT INTO \"NUMEROS\" VALUES (:n)")),
                     nexor::db::DatabaseError);
        EXPECT_EQ(count(QStringLiteral("numeros WHERE n >= 7000")), 3) << inTransaction;
        if (inTransaction) db->commit();
    }
}

} // namespace
