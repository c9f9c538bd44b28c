#pragma once

#include <QString>

class QFileDevice;

namespace nexor {

// Why an operation on the file failed, in Portuguese for the common causes (a missing file
// or folder, no permission, a full disk, a folder where a file was expected, a read-only
// disk); the system's own text otherwise. For messages such as
// "Não foi possível gravar o arquivo X: <reason>".
QString fileErrorReason(const QFileDevice &file);

} // namespace nexor
