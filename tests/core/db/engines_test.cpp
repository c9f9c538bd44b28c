/*
 * Checks how the database layer picks an engine from the text that names a database, and that in
 * this process only the file engine can make a driver. engineForName is run over a table of names.
 * Then makeDriver and Database::open are both expected to refuse the server engine with a
 * DatabaseError and to leave the connection closed.
 */
#include "core/db/database.h"
#include "core/db/database_error.h"
#include "core/db/driver.h"
#include "core/db/native_handles.h"

#include <gtest/gtest.h>

using nexor::db::Database;
using nexor::db::DatabaseError;
using nexor::db::Engine;
using nexor::db::engineForName;
using nexor::db::makeDriver;

namespace {

TEST(Engines, TheNameOfTheDatabaseChoosesTheEngine) {
    const struct {
        const char *name;
        Engine engine;
    } cases[] = {
        {"postgresql://host/erp", Engine::Server},
        {"postgres://host/erp", Engine::Server},
        {"  PostgreSQL:///erp?host=/tmp", Engine::Server},
        {"/var/lib/erp/nexor.db", Engine::File},
        {"postgresql.db", Engine::File},
        {"", Engine::File},
    };
    // A name is expected to go to the server only when, after leading blanks, it starts with a
    // postgres or postgresql scheme in any letter case. postgresql.db and the empty name fall to
    // the file engine.
    for (const auto &c : cases) EXPECT_EQ(engineForName(QString::fromUtf8(c.name)), c.engine) << c.name;
}

// This program links the embedded engine and not the server's: the database layer knows only
// the engines whose libraries are loaded.
TEST(Engines, OnlyTheLoadedEnginesMakeDrivers) {
    EXPECT_NE(makeDriver(Engine::File), nullptr);
    try {
        makeDriver(Engine::Server);
        FAIL() << "a driver of an engine that is not loaded";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("O motor de banco de dados do servidor não está carregado neste processo"));
    }

    Database db(QStringLiteral("Server_Base"));
    // The URI in SERVER NAME picks the server engine, so open has to throw because that driver
    // cannot be made.
    db.params().setText(QStringLiteral("SERVER NAME=postgresql://localhost/erp\nUSER NAME=u\nPASSWORD=p"));
    EXPECT_THROW(db.open(), DatabaseError);
    EXPECT_FALSE(db.isConnected());
}

} // namespace
