#pragma once

#include <QString>

namespace nexor::erp::demo {

// Moves a sequence on so that its next NEXTVAL gives a number above lastUsedId, after rows
// were inserted with ids of their own. sequence is the Oracle name, e.g.
// "NEXOR_FIN.SQ_CHEQUE_PRE".
void advanceSequencePast(const QString &connectionName, const QString &sequence, qint64 lastUsedId);

} // namespace nexor::erp::demo
