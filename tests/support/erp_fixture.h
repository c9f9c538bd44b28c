#pragma once

#include "core/db/database_error.h"
#include "core/db/query.h"
#include "erp/erp_database.h"
#include "erp/erp_session.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The role password the tests configure; no deployment file of the user is read or written.
inline constexpr char kTestRolePassword[] = "TESTROLEPASSWORD2024ABCDEFGHJ";

void useTestDeployment();

// A copy of a database created once per test program, so that every test starts from the
// same file and may change it. emptyDatabase() is the schema alone, demoDatabase() has the
// demo data.
class ErpFixture : public ::testing::Test {
protected:
    void TearDown() override { sessions.clear(); }

    QString copyOf(nexor::erp::DemoData demo);
    QString emptyDatabase() { return copyOf(nexor::erp::DemoData::Without); }
    QString demoDatabase() { return copyOf(nexor::erp::DemoData::With); }

    // Opens a session on path for user; the fixture keeps it until the test ends.
    nexor::erp::ErpSession &open(const QString &path, const QString &user = QStringLiteral("NEXOR"));

    // Runs a statement without rows on the session.
    void exec(nexor::erp::ErpSession &session, const QString &sql);
    // The first column of the first row (null QVariant without rows).
    QVariant scalar(nexor::erp::ErpSession &session, const QString &sql);
    // Every row as tab-joined text, NULL as empty.
    QStringList rows(nexor::erp::ErpSession &session, const QString &sql);
    // The message of the error that running sql raises; empty when it succeeds.
    QString errorOf(nexor::erp::ErpSession &session, const QString &sql);

    QTemporaryDir dir;
    std::vector<std::unique_ptr<nexor::erp::ErpSession>> sessions;
};
