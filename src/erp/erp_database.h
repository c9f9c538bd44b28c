#pragma once

#include <QString>

namespace nexor::erp {

enum class DemoData { Without, With };

// Creates a new ERP database file at path: the whole schema, the application role and the
// installation's users, and the demo data when asked. Refuses to replace an existing file;
// the file appears only when complete, so a failure leaves nothing behind. A postgresql://
// (or postgres://) URI names a database of a server instead, which must not hold the ERP's
// schemas yet; it is filled in one transaction.
void createErpDatabase(const QString &path, DemoData demo);

} // namespace nexor::erp
