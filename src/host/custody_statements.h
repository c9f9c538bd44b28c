#pragma once

#include <QString>

namespace nexor::host {

// The host's statements over the cheque-custody tables, in the ERP's Oracle SQL.

// The cheques of one custody batch (:ID_CUSTODIA_CHEQUE) in the form the bank expects, one
// row per cheque: what the remittance window hands to the module as Q_RemessaChequesCustodia.
QString custodyRemittanceStatement();

// The custody batches with their account, company and number of cheques, by id.
QString custodyBatchListStatement();

// The imported return files with their account and number of items, newest first.
QString custodyReturnListStatement();

// One imported return file (:ID_CUSTODIA_CHEQUE_RETORNO), with the columns of the list.
QString custodyReturnStatement();

// The items of one imported return file (:ID_CUSTODIA_CHEQUE_RETORNO), with their cheque.
QString custodyReturnItemsStatement();

// The insert statement of the return items' update object (UpdRetornoCustodia).
QString custodyReturnItemInsertStatement();

// The current accounts that the bank's custody service knows (with a custody company code),
// with bank (three digits), agency and number, for choosing one.
QString custodyAccountListStatement();

} // namespace nexor::host
