#pragma once

#include "core/db/query.h"
#include "core/db/update_sql.h"
#include "module/patch_module/nexor_patch.h"

namespace nexor::erp {
class ErpSession;
}

namespace nexor::host {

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

} // namespace nexor::host
