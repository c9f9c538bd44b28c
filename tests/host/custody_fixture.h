#pragma once

#include "host_fixture.h"
#include "support/erp_fixture.h"

#include <QStringList>

// A copy of the demo database (database) and the module the build makes. Batch 3 of the demo
// data holds eight cheques on account 4 (agency 3391, account 0118432); account 1 is at
// agency 512.
class CustodyFixture : public ErpFixture {
protected:
    static constexpr int kBatch = 3;
    static constexpr int kBatchCheques = 8;
    static constexpr int kBatchAccount = 4;
    static constexpr int kOtherAccount = 1;

    void SetUp() override;
    void TearDown() override;

    using Outcome = CommandOutcome;
    static Outcome run(const QStringList &arguments) { return runHostCommand(arguments); }

    QString file(const QString &name) const { return dir.filePath(name); }
    // One value read on a session of its own, which sees only what was committed.
    qint64 committed(const QString &sql);
    // The custody item ids of the batch, in order.
    QStringList batchItems();

    QString database;
    ScopedEnvironment environment;
};
