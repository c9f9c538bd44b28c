#pragma once

#include "core/db/query.h"
#include "core/db/update_sql.h"
#include "host/custody_statements.h"
#include "module/api/nexor_patch.h"

#include <QString>

namespace nexor::erp {
class ErpSession;
}

namespace nexor::host {

class ModuleLoader;

// The host's side of the cheque-custody exchange with the module, shared by the command line
// and the custody windows: the statements over the custody tables (custody_statements.h), the datasets the module's
// entries read and fill, and the two runs through the module.

// What the remittance entry reads, on the host's session: the custody batches (Q_MainTable),
// the cheques of the batch being sent (Q_RemessaChequesCustodia, filled by
// CustodyRemittanceExport) and the file to write. The command line hands this to the module
// as its window; the remittance window holds one.
class CustodyRemittanceDatasets final : public patch::CustodyRemittanceWindow {
public:
    explicit CustodyRemittanceDatasets(erp::ErpSession &session);

    db::Query &Q_MainTable() override { return m_batches; }
    db::Query &Q_RemessaChequesCustodia() override { return m_cheques; }
    QString outputPath() const override { return m_outputPath; }
    void setOutputPath(const QString &path) { m_outputPath = path; }

    // Opens the batch list afresh, on its first batch.
    void openBatches();
    // Opens the batch list on the batch with that id; throws when there is none.
    void openOnBatch(qint64 id);

private:
    db::Query m_batches;
    db::Query m_cheques;
    QString m_outputPath;
};

// The remittance of one custody batch through the module, for the window and the command
// line alike.
class CustodyRemittanceExport {
public:
    explicit CustodyRemittanceExport(ModuleLoader &module) : m_module(module) {}

    // Fills the window's cheque query with the cheques of the batch its batch query is on,
    // then has the module write them to the window's output path. The entry's errors go
    // through; a refusal leaves as SilentAbort after the module showed its message.
    void run(patch::CustodyRemittanceWindow &window);

private:
    ModuleLoader &m_module;
};

// What the return entry reads and fills, on the host's session: the imported return file
// being processed (MainTable) and its items (Q_RetornoCustodia, in cached-updates mode, with
// UpdRetornoCustodia inserting them). Both statements take the file's
// :ID_CUSTODIA_CHEQUE_RETORNO. The command line hands this to the module as its window; the
// return detail window holds one.
class CustodyReturnDatasets final : public patch::CustodyReturnWindow {
public:
    explicit CustodyReturnDatasets(erp::ErpSession &session);

    db::Query &MainTable() override { return m_batch; }
    db::Query &Q_RetornoCustodia() override { return m_items; }
    db::UpdateSql &UpdRetornoCustodia() { return m_update; }

private:
    db::Query m_batch;
    db::UpdateSql m_update;
    db::Query m_items;
};

struct CustodyReturnResult {
    qint64 id = 0;  // ID_CUSTODIA_CHEQUE_RETORNO of the new return row
    int items = 0;  // the return items the module imported
};

// The import of one return file through the module, for the window and the command line
// alike. The file is opened and checked first (a regular file only), outside any
// transaction. Then everything happens in one transaction on the host's session: the new
// return row, the items the module appends and applies. They are committed when the module
// accepts the whole file; otherwise everything is rolled back and the window's item cache
// discarded. Once committed, the import has succeeded: a failure in showing the items
// afterwards is a warning that says so.
class CustodyReturnImport {
public:
    CustodyReturnImport(erp::ErpSession &session, ModuleLoader &module) : m_session(session), m_module(module) {}

    // Registers filePath (a full path) as a return file of the account, opens the window's
    // datasets on it and calls the module's entry. On success the window's items show what
    // was imported. Throws when the account does not exist or the file cannot be read as a
    // regular file, passes the entry's errors on (a refusal as SilentAbort, after the module
    // showed its message).
    CustodyReturnResult run(patch::CustodyReturnWindow &window, qint64 account, const QString &filePath);

private:
    void checkAccount(qint64 account) const;
    void lockAccount(qint64 account) const;
    qint64 insertReturn(qint64 account, const QString &filePath) const;
    void callEntry(patch::CustodyReturnWindow &window);

    erp::ErpSession &m_session;
    ModuleLoader &m_module;
};

} // namespace nexor::host
