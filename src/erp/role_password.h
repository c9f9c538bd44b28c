#pragma once

#include <QString>

namespace nexor::erp {

// The password of the application role for a new database: the one the deployment settings
// hold, or, when they hold none, a new random one of 29 upper-case letters and digits, which
// is stored in the deployment file so that the module's sessions can enable the role.
QString rolePasswordForNewDatabase();

} // namespace nexor::erp
