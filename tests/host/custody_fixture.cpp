/*
 * Prepares the custody tests on a copy of the demo database with the module the build makes, and
 * reads committed values through short-lived NEXOR sessions.
 */
#include "custody_fixture.h"

#include "host/command_line.h"

#include <QTextStream>

void CustodyFixture::SetUp() {
    useTestDeployment();
    environment.set("NEXOR_PATCH_MODULE", NEXOR_PATCH_LIBRARY);
    database = demoDatabase();
}

void CustodyFixture::TearDown() {
    ErpFixture::TearDown();
}

// A new session for each call sees only committed rows, never the uncommitted work of a session
// the test keeps open.
qint64 CustodyFixture::committed(const QString &sql) {
    nexor::erp::ErpSession reader(database, QStringLiteral("NEXOR"));
    return scalar(reader, sql).toLongLong();
}

QStringList CustodyFixture::batchItems() {
    nexor::erp::ErpSession reader(database, QStringLiteral("NEXOR"));
    return rows(reader, QStringLiteral("SELECT id_custodia_cheque_item FROM nexor_fin.custodia_cheque_item "
                                       "WHERE id_custodia_cheque = %1 ORDER BY 1")
                            .arg(kBatch));
}
