#pragma once

#include <QString>

namespace nexor::host {

// How to call nexor-host: the main window and every command, in Portuguese.
const QString &usageText();

} // namespace nexor::host
