#include "erp/demo/demo_data.h"

namespace nexor::erp {

void insertDemoData(const QString &) {}

} // namespace nexor::erp
