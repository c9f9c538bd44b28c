#pragma once

#include "core/db/query.h"
#include "module/patch_module/nexor_patch.h"

namespace nexor::erp {
class ErpSession;
}

namespace nexor::host {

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

} // namespace nexor::host
