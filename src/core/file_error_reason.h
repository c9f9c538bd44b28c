#pragma once

#include <QString>

class QFileDevice;

namespace nexor {

// Why an operation on the file failed, in Portuguese for the common causes (a missing file
// or folder, no permission, a full disk, a file larger than the system allows, a folder
// where a file was expected, a read-only disk); the system's own text otherwise. For
// messages such as "Não foi possível gravar o arquivo X: <reason>".
QString fileErrorReason(const QFileDevice &file);

// The same for a system error number (errno).
QString systemErrorReason(int errorNumber);

// Why something that is not a regular file cannot be read or replaced as one: a folder, a
// device, a FIFO or a socket; mode is st_mode as stat() gives it. Empty for a regular file.
QString notRegularFileReason(unsigned mode);

} // namespace nexor
