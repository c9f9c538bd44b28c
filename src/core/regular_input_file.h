#pragma once

#include <QFile>
#include <QString>

namespace nexor {

// A regular file opened for reading. Opening never waits (a FIFO without a writer would hold
// the caller forever), and anything but a regular file (a folder, a device such as
// /dev/zero, a FIFO, a socket) is refused before a byte of it is read. The check is made on
// the file that was opened, so nothing put at the path in between slips through.
class RegularInputFile {
public:
    // Throws FileError: "Não foi possível abrir o arquivo <path>: <reason>".
    explicit RegularInputFile(const QString &path);

    QFile &file() { return m_file; }

private:
    QFile m_file;
};

} // namespace nexor
