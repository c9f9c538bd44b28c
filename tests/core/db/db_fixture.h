#pragma once

#include "core/db/database.h"
#include "core/db/database_error.h"
#include "core/db/query.h"
#include "core/db/sqlite/sqlite_driver.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

// A database file of the test's own, its handle owned by the test (as the host owns its
// session), and the connection "Data_Base" attached to it.
class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("test.db"));
        handle = nexor::db::sqlite::SqliteDriver::openHandle(path, true);
        db = std::make_unique<nexor::db::Database>(QStringLiteral("Data_Base"));
        db->attach(handle);
    }

    void TearDown() override {
        db.reset();
        nexor::db::sqlite::SqliteDriver::closeHandle(handle);
    }

    // Runs statements that return no rows, each through its own query.
    void exec(std::initializer_list<const char *> statements) {
        for (const char *sql : statements) {
            nexor::db::Query q;
            q.setSqlText(QString::fromUtf8(sql));
            q.execSql();
        }
    }

    // The first column of the first row of a query, as text.
    QString scalar(const QString &sql) {
        nexor::db::Query q;
        q.setSqlText(sql);
        q.open();
        return q.isEmpty() ? QStringLiteral("<no row>") : q.field(0).asString();
    }

    // A plain table of people with every kind of column.
    void createPeople() {
        exec({"CREATE TABLE PESSOA (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), NASCIMENTO DATE, "
              "NOTA CLOB, FOTO BLOB, SALDO NUMBER(15,2))",
              "INSERT INTO PESSOA (ID, NOME, NASCIMENTO, SALDO) VALUES (1, 'Ana', '1990-05-03 10:20:30', 10.5)",
              "INSERT INTO PESSOA (ID, NOME, SALDO) VALUES (2, 'Bruno', 0)",
              "INSERT INTO PESSOA (ID, NOME, NOTA) VALUES (3, 'Carla', 'longo')"});
    }

    QTemporaryDir dir;
    QString path;
    sqlite3 *handle = nullptr;
    std::unique_ptr<nexor::db::Database> db;
};
