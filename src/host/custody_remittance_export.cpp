/*
 * Runs one batch's remittance through the module. It checks that the batch query sits on a row and
 * reopens the cheque query for that row's id. Then it calls the module's remittance entry with the
 * window, inside the loader's call wrapper.
 */
#include "host/custody_remittance_export.h"

#include "core/db/query.h"
#include "core/errors.h"
#include "host/module_loader.h"

namespace nexor::host {

void CustodyRemittanceExport::run(patch::CustodyRemittanceWindow &window) {
    db::Query &batches = window.Q_MainTable();
    if (!batches.isActive() || batches.isEmpty()) throw Error(QStringLiteral("Nenhum lote de custódia foi escolhido"));
    db::Query &cheques = window.Q_RemessaChequesCustodia();
    cheques.close();
    cheques.paramByName(QStringLiteral("ID_CUSTODIA_CHEQUE"))
        .setAsInteger(batches.fieldByName(QStringLiteral("ID_CUSTODIA_CHEQUE")).asInteger());
    cheques.open();
    const auto entry = m_module.entry<patch::RemittanceEntry>("ex_remessa_custodia_cheque_bradesco");
    // The entry takes the address of a window pointer, so the pointer is kept in this local for
    // the whole call.
    patch::CustodyRemittanceWindow *const held = &window;
    m_module.call([&] { entry(&held); });
}

} // namespace nexor::host
