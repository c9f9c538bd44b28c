/*
 * Tests connection parameters and the Database connection: lookup by name, attaching to a SQLite
 * handle the test owns, logging in on a session of its own from SERVER NAME, the after-connect
 * hook, transactions and engine errors. The fixture's connection is attached to the borrowed
 * handle, so detaching or destroying it must leave that handle usable. Once detached with
 * parameters, the next query logs in and runs the after-connect hook. Transaction scopes roll back
 * unless committed, and a nested scope leaves the decision to whoever started the transaction.
 */
#include "db_fixture.h"

#include "core/db/connection_params.h"

using nexor::db::ConnectionParams;
using nexor::db::Database;
using nexor::db::DatabaseError;
using nexor::db::Query;
using nexor::db::Transaction;

TEST(ConnectionParams, NamesIgnoreCaseAndTheFirstLineWins) {
    ConnectionParams params;
    // Four lines: the repeated LANGUAGE line keeps its first value 2, and EMPTY= gives a present
    // but empty value.
    params.setText(QStringLiteral("LANGUAGE=2\r\nServer Name=a.db\r\nlanguage=3\r\nEMPTY=\r\n"));
    EXPECT_EQ(params.value("language"), QStringLiteral("2"));
    EXPECT_EQ(params.value("SERVER NAME"), QStringLiteral("a.db"));
    EXPECT_EQ(params.value("empty"), QString());
    // A missing name differs from an empty value: it has no value at all.
    EXPECT_FALSE(params.value("missing").has_value());
    EXPECT_EQ(params.lines().size(), 4);

    // Empty text leaves no lines.
    params.setText(QString());
    EXPECT_TRUE(params.isEmpty());
}

TEST_F(DbFixture, QueriesFindTheirDatabaseByNameWithoutRegardToCase) {
    // The fixture created the connection as Data_Base, so both spellings find it.
    EXPECT_EQ(Database::find("data_base"), db.get());
    EXPECT_EQ(Database::find("DATA_BASE"), db.get());
    EXPECT_EQ(Database::find("other"), nullptr);

    Query q;
    q.setDatabaseName("data_base");
    q.setSqlText("SELECT 1 N FROM DUAL");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);

    Query lost;
    lost.setDatabaseName("Nowhere");
    lost.setSqlText("SELECT 1 FROM DUAL");
    // A query whose database name matches no connection fails when it is opened.
    EXPECT_THROW(lost.open(), DatabaseError);
}

TEST_F(DbFixture, DetachLeavesTheBorrowedHandleOpen) {
    createPeople();
    db->detach();
    EXPECT_FALSE(db->isConnected());
    // The owner's handle still works.
    sqlite3_stmt *stmt = nullptr;
    // Raw SQLite calls on the fixture's handle still see the three rows created before the detach.
    ASSERT_EQ(sqlite3_prepare_v2(handle, "SELECT COUNT(*) FROM PESSOA", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 3);
    sqlite3_finalize(stmt);
}

TEST_F(DbFixture, DestroyingAnAttachedConnectionLeavesTheHandleOpen) {
    createPeople();
    Query q;
    q.setSqlText("SELECT ID FROM PESSOA");
    q.open();
    // Destroying the connection closes its open queries; the handle itself stays open, because the
    // fixture closes it in TearDown.
    db.reset();
    EXPECT_FALSE(q.isActive()) << "its queries are closed with it";
    EXPECT_EQ(sqlite3_exec(handle, "SELECT COUNT(*) FROM PESSOA", nullptr, nullptr, nullptr), SQLITE_OK);
    // TearDown resets db again, so a fresh connection is put back for it.
    db = std::make_unique<Database>("Data_Base");
}

TEST_F(DbFixture, AQueryOnADetachedConnectionLogsInAndRunsTheAfterConnectHook) {
    createPeople();
    int afterConnectRuns = 0;
    db->setAfterConnect([&](Database &) { ++afterConnectRuns; });

    db->detach();
    db->attach(handle);
    EXPECT_EQ(afterConnectRuns, 0) << "attaching never runs the after-connect steps";

    db->detach();
    // Detached and given a server name, the connection logs in as ana on the same file when the
    // next query needs it, and only this login runs the hook.
    db->params().setLines({QStringLiteral("SERVER NAME=") + path, QStringLiteral("USER NAME=ana")});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PESSOA"), "3");
    EXPECT_EQ(afterConnectRuns, 1);
    EXPECT_TRUE(db->isConnected());
    EXPECT_NE(db->nativeHandle(), static_cast<void *>(handle)) << "a session of its own";
}

TEST_F(DbFixture, LoginWithoutAServerNameFails) {
    db->detach();
    db->params().setLines({QStringLiteral("USER NAME=ana")});
    // A login with no SERVER NAME fails, and so does one naming a file that does not exist.
    EXPECT_THROW(scalar("SELECT 1 FROM DUAL"), DatabaseError);
    db->params().setLines({QStringLiteral("SERVER NAME=") + dir.filePath("missing.db")});
    EXPECT_THROW(scalar("SELECT 1 FROM DUAL"), DatabaseError);
}

TEST_F(DbFixture, AFailingAfterConnectHookLeavesTheConnectionClosed) {
    db->detach();
    db->params().setLines({QStringLiteral("SERVER NAME=") + path});
    // The hook throws after a successful login, and the connection must not stay open.
    db->setAfterConnect([](Database &) { throw DatabaseError("role refused"); });
    EXPECT_THROW(db->open(), DatabaseError);
    EXPECT_FALSE(db->isConnected());
}

TEST_F(DbFixture, TransactionsOnTheSharedSession) {
    createPeople();
    EXPECT_FALSE(db->inTransaction());
    db->startTransaction();
    EXPECT_TRUE(db->inTransaction());
    // The connection is attached to the fixture's handle, so a transaction it starts clears that
    // handle's autocommit flag.
    EXPECT_FALSE(sqlite3_get_autocommit(handle)) << "the owner's session sees the same transaction";
    exec({"DELETE FROM PESSOA WHERE ID = 1"});
    db->rollback();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PESSOA"), "3");

    db->startTransaction();
    exec({"DELETE FROM PESSOA WHERE ID = 1"});
    db->commit();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PESSOA"), "2");
}

TEST_F(DbFixture, OutsideATransactionEveryStatementCommitsOnItsOwn) {
    createPeople();
    // A query still reading its rows must not hold a later write inside its read.
    Query reader;
    reader.setSqlText("SELECT ID FROM PESSOA ORDER BY ID");
    reader.open();
    // The insert runs while reader still has rows to step through; it must commit by itself, since
    // the separate session below counts four rows.
    exec({"INSERT INTO PESSOA (ID, NOME) VALUES (4, 'Davi')"});

    // A second connection, Other, logs into the same file on its own session, which sees only
    // committed rows.
    Database other("Other");
    other.params().setLines({QStringLiteral("SERVER NAME=") + path});
    Query seen;
    seen.setDatabaseName("Other");
    seen.setSqlText("SELECT COUNT(*) FROM PESSOA");
    seen.open();
    EXPECT_EQ(seen.field(0).asInteger(), 4) << "another session sees the committed row";

    db->startTransaction();
    exec({"DELETE FROM PESSOA WHERE ID = 4"});
    db->rollback();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PESSOA"), "4") << "a rollback never undoes an earlier autocommitted write";

    int read = 0;
    for (reader.first(); !reader.eof(); reader.next()) ++read;
    // Whether the open reader also shows the later row is not fixed, so only the three earlier
    // rows are required.
    EXPECT_GE(read, 3);
}

TEST_F(DbFixture, ScopedTransactionRollsBackUnlessCommitted) {
    createPeople();
    {
        Transaction t(*db);
        // Leaving the scope without commit rolls back, so all three rows remain.
        exec({"DELETE FROM PESSOA"});
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PESSOA"), "3");
    {
        Transaction t(*db);
        exec({"DELETE FROM PESSOA WHERE ID = 3"});
        t.commit();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PESSOA"), "2");

    db->startTransaction();
    {
        // The inner scope did not start the transaction, so leaving it without commit neither
        // rolls back nor ends it; the outer rollback then restores row 2.
        Transaction inner(*db);
        exec({"DELETE FROM PESSOA WHERE ID = 2"});
    }
    EXPECT_TRUE(db->inTransaction()) << "the starter of the transaction decides";
    db->rollback();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PESSOA"), "2");
}

TEST_F(DbFixture, EngineErrorsCarryTheEngineMessage) {
    try {
        scalar("SELECT X FROM NO_SUCH_TABLE");
        FAIL() << "expected an error";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains("NO_SUCH_TABLE", Qt::CaseInsensitive)) << e.message().toStdString();
    }
    // Text holding two statements is refused with a DatabaseError.
    EXPECT_THROW(exec({"CREATE TABLE T1 (A NUMBER); DROP TABLE PESSOA"}), DatabaseError);
}
