// A sequence number once handed out is never handed out again: not after the statement or
// the transaction that drew it failed, and not after the process that drew it was killed.

#include "core/db/sqlite/functions/sql_functions.h"
#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/translator.h"

#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nexor::db::sqlite;

namespace {

using Handle = std::unique_ptr<sqlite3, int (*)(sqlite3 *)>;

Handle openFile(const QByteArray &path) {
    sqlite3 *db = nullptr;
    sqlite3_open(path.constData(), &db);
    sqlite3_busy_timeout(db, 5000);
    registerOracleFunctions(db);
    return Handle(db, &sqlite3_close_v2);
}

// Runs one Oracle statement; the engine's message when it fails, empty otherwise.
std::string run(sqlite3 *db, const QString &oracleSql, qint64 *value = nullptr) {
    for (const SqliteStatement &statement : translateOracle(oracleSql, OracleCatalog::load(db)).statements) {
        sqlite3_stmt *prepared = nullptr;
        if (sqlite3_prepare_v2(db, statement.sql.toUtf8().constData(), -1, &prepared, nullptr) != SQLITE_OK)
            return sqlite3_errmsg(db);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(prepared)) == SQLITE_ROW)
            if (value) *value = sqlite3_column_int64(prepared, 0);
        sqlite3_finalize(prepared);
        if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
    }
    return {};
}

qint64 nextval(sqlite3 *db) {
    qint64 value = -1;
    EXPECT_EQ(run(db, QStringLiteral("select s.numero.nextval from dual"), &value), "");
    return value;
}

// Another process draws a number inside a transaction and is killed before it ends.
qint64 drawnByAKilledProcess(const QByteArray &path) {
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        Handle db = openFile(path);
        sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr);
        qint64 value = -1;
        run(db.get(), QStringLiteral("select s.numero.nextval from dual"), &value);
        if (::write(pipe[1], &value, sizeof value) != sizeof value) _exit(1);
        for (;;) pause();  // holding the transaction until it is killed
    }
    ::close(pipe[1]);
    qint64 value = -1;
    const bool read = ::read(pipe[0], &value, sizeof value) == sizeof value;
    ::close(pipe[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return read ? value : -1;
}

TEST(SequenceNumbers, ANumberDrawnIsNeverDrawnAgain) {
    const struct {
        const char *what;
        // Draws a number on the file in a way that leaves no row with it; returns it.
        std::function<qint64(const QByteArray &)> draw;
    } cases[] = {
        {"a rolled-back transaction",
         [](const QByteArray &path) {
             Handle db = openFile(path);
             sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr);
             const qint64 value = nextval(db.get());
             sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
             return value;
         }},
        {"a statement that failed",
         [](const QByteArray &path) {
             Handle db = openFile(path);
             EXPECT_NE(run(db.get(), QStringLiteral("insert into s.item values (s.numero.nextval, null)")), "");
             qint64 value = -1;
             run(db.get(), QStringLiteral("select s.numero.currval from dual"), &value);
             return value;
         }},
        {"a killed process", drawnByAKilledProcess},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QByteArray path = dir.filePath("sequencia.db").toUtf8();
        {
            Handle db = openFile(path);
            for (const char *ddl : {"create sequence s.numero", "create table s.item (id number(10) primary key, nome varchar2(5) not null)"})
                ASSERT_EQ(run(db.get(), QString::fromLatin1(ddl)), "");
        }
        const qint64 drawn = c.draw(path);
        ASSERT_GT(drawn, 0) << c.what;
        Handle db = openFile(path);
        const qint64 next = nextval(db.get());
        EXPECT_GT(next, drawn) << c.what;
        // The number already drawn stays unused: a row inserted with the next one never collides.
        EXPECT_EQ(run(db.get(), QStringLiteral("insert into s.item values (s.numero.nextval, 'ok')")), "") << c.what;
    }
}

} // namespace
