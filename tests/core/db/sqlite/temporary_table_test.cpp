// Global temporary tables: one definition for the database, rows of each session's own.
#include "core/db/db_fixture.h"

using nexor::db::Database;
using nexor::db::DatabaseError;
using nexor::db::Query;
using nexor::db::sqlite::SqliteDriver;

namespace {

// The name the fixture's own database is reached by; kOther names the second session.
const QString kMain = QStringLiteral("Data_Base");
const QString kOther = QStringLiteral("Other");

class TemporaryTable : public DbFixture {
protected:
    // Every test starts with nexor.nexor_session defined once, keeping its rows across commits.
    void SetUp() override {
        DbFixture::SetUp();
        exec({"CREATE GLOBAL TEMPORARY TABLE nexor.nexor_session (name VARCHAR2(100), c_value VARCHAR2(4000), "
              "n_value NUMBER) ON COMMIT PRESERVE ROWS"});
    }

    void TearDown() override {
        // The second session is dropped before the fixture's own teardown runs.
        closeOtherSession();
        DbFixture::TearDown();
    }

    // A second session on the file, with a handle of its own, as another user would have.
    void openOtherSession() {
        // A separate handle on the same file, attached to a Database named kOther so that Query
        // can select it by name.
        otherHandle = SqliteDriver::openHandle(path, false);
        other = std::make_unique<Database>(kOther);
        other->attach(otherHandle);
    }

    void closeOtherSession() {
        // The Database is released before the handle it was attached to is closed.
        other.reset();
        SqliteDriver::closeHandle(otherHandle);
        otherHandle = nullptr;
    }

    // Runs one statement on the database with the given name and returns the number of rows it
    // changed.
    qint64 execOn(const QString &database, const QString &sql) {
        Query q;
        q.setDatabaseName(database);
        q.setSqlText(sql);
        q.execSql();
        return q.rowsAffected();
    }

    // Reads the name column of every row. The default query orders by name so that the list
    // comparisons are stable.
    QStringList namesOn(const QString &database, const QString &sql = QStringLiteral("SELECT name FROM nexor.nexor_session ORDER BY name")) {
        Query q;
        q.setDatabaseName(database);
        q.setSqlText(sql);
        q.open();
        QStringList names;
        for (; !q.eof(); q.next()) names << q.fieldByName(QStringLiteral("name")).asString();
        return names;
    }

    // Returns the message of the DatabaseError raised when running on the main database, or an
    // empty string on success.
    QString errorOf(const QString &sql) {
        try {
            execOn(kMain, sql);
        } catch (const DatabaseError &e) {
            return e.message();
        }
        return QString();
    }

    sqlite3 *otherHandle = nullptr;
    std::unique_ptr<Database> other;
};

TEST_F(TemporaryTable, EachSessionSeesOnlyItsOwnRows) {
    openOtherSession();
    // A session opened after the CREATE already has the table, and sees none of the other
    // session's rows.
    EXPECT_EQ(namesOn(kOther), QStringList()) << "a session opened later has the table, empty";
    execOn(kMain, "INSERT INTO nexor.nexor_session (name, n_value) VALUES ('principal', 1)");
    execOn(kOther, "INSERT INTO nexor.nexor_session (name, n_value) VALUES ('outra', 2)");
    EXPECT_EQ(namesOn(kMain), QStringList{"principal"});
    EXPECT_EQ(namesOn(kOther), QStringList{"outra"});
    // No table under the Oracle name is kept in sqlite_master, so the two sessions' rows do not
    // share one table in the file.
    EXPECT_EQ(scalar("SELECT COUNT(1) FROM sqlite_master WHERE name = 'NEXOR.NEXOR_SESSION'"), "0")
        << "no table of the name is shared in the file";
}

TEST_F(TemporaryTable, RowsOutliveACommitAndAnswerTheDialect) {
    db->startTransaction();
    exec({"INSERT INTO nexor.nexor_session (name, c_value, n_value) VALUES ('*BDE*ORDEM', 'b', 2)",
          "INSERT INTO nexor.nexor_session (name, c_value, n_value) VALUES ('*BDE*FILTRO', 'a', 1)",
          "INSERT INTO nexor.nexor_session (name, c_value, n_value) VALUES ('EMPRESA', '7', 7)"});
    // ON COMMIT PRESERVE ROWS keeps the rows after the commit.
    db->commit();
    // '*BDE*%' matches two of the three rows, ordered by n_value 1 then 2. The DELETE without FROM
    // then removes exactly those two and reports 2.
    EXPECT_EQ(namesOn(kMain, "select * from nexor.nexor_session where name like '*BDE*%' order by n_value"),
              (QStringList{"*BDE*FILTRO", "*BDE*ORDEM"}));
    EXPECT_EQ(execOn(kMain, "delete nexor.nexor_session where name like '*BDE*%'"), 2);
    EXPECT_EQ(namesOn(kMain), QStringList{"EMPRESA"});
}

TEST_F(TemporaryTable, DropTakesItFromThisAndLaterSessions) {
    // After DROP, the table is gone both for this session and for a session opened later.
    // Recreating it gives an empty table again.
    exec({"DROP TABLE nexor.nexor_session"});
    EXPECT_THROW(namesOn(kMain), DatabaseError);
    openOtherSession();
    EXPECT_THROW(namesOn(kOther), DatabaseError);
    exec({"CREATE GLOBAL TEMPORARY TABLE nexor.nexor_session (name VARCHAR2(100)) ON COMMIT PRESERVE ROWS"});
    EXPECT_EQ(namesOn(kMain), QStringList());
}

// Only ON COMMIT PRESERVE ROWS is honoured: a definition with no ON COMMIT clause is refused with
// the same message as DELETE ROWS. AS a query, a foreign key (ORA-14455) and an existing name are
// refused too.
TEST_F(TemporaryTable, DefinitionsItCannotHonourAreRefused) {
    const struct {
        const char *sql;
        const char *message;
    } cases[] = {
        {"CREATE GLOBAL TEMPORARY TABLE nexor.t (a NUMBER) ON COMMIT DELETE ROWS", "ON COMMIT DELETE ROWS"},
        {"CREATE GLOBAL TEMPORARY TABLE nexor.t (a NUMBER)", "ON COMMIT DELETE ROWS"},
        {"CREATE GLOBAL TEMPORARY TABLE nexor.t ON COMMIT PRESERVE ROWS AS SELECT 1 a FROM DUAL", "AS a query"},
        {"CREATE GLOBAL TEMPORARY TABLE nexor.t (a VARCHAR2(100) REFERENCES nexor.nexor_session (name)) "
         "ON COMMIT PRESERVE ROWS", "ORA-14455"},
        {"CREATE GLOBAL TEMPORARY TABLE nexor.nexor_session (a NUMBER) ON COMMIT PRESERVE ROWS", "already exists"},
    };
    for (const auto &c : cases) EXPECT_TRUE(errorOf(QString::fromUtf8(c.sql)).contains(QLatin1String(c.message))) << c.sql;
}

} // namespace
