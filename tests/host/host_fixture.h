#pragma once

#include "support/scoped_environment.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nexor::erp {
class ErpSession;
}

// What one command of the host's command line gave, run in this process.
struct CommandOutcome {
    int exitCode;
    QString out;
    QString err;
};
CommandOutcome runHostCommand(const QStringList &arguments);
// The same run by the host's executable as a process of its own (another session); an exit
// code of -1 when it did not finish.
CommandOutcome runHostProcess(const QString &executable, const QStringList &arguments);

// Each test gets path, a fresh copy of an empty ERP database made once per test program. The
// role password comes from the environment: no deployment file of the user is read or written.
class HostFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // Every row of the query as tab-joined text, NULL as empty.
    static QStringList rows(nexor::erp::ErpSession &session, const QString &sql);

    QTemporaryDir dir;
    QString path;
};

// With the fake module's record of calls kept in the test's own folder, and nothing else asked
// of the fake.
class FakeModuleFixture : public HostFixture {
protected:
    void SetUp() override;

    // The lines the fake module recorded so far.
    QStringList calls() const;

    ScopedEnvironment environment;
};
