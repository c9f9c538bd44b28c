#include "core/atomic_file_writer.h"

#include "core/errors.h"
#include "core/escaped_controls.h"
#include "core/file_error_reason.h"

#include <QFile>
#include <sys/stat.h>

namespace nexor {

namespace {
constexpr qsizetype kBlockSize = 256 * 1024;
} // namespace

AtomicFileWriter::AtomicFileWriter(const QString &path) : m_path(path), m_file(path) {
    // Moving the temporary into place would put a regular file where a device or a FIFO was.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        const QString reason = notRegularFileReason(status.st_mode);
        if (!reason.isEmpty()) fail(reason);
    }
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) fail(fileErrorReason(m_file));
    m_block.reserve(kBlockSize);
}

void AtomicFileWriter::write(QByteArrayView bytes) {
    if (m_block.size() + bytes.size() > kBlockSize) flush();
    m_block.append(bytes);
}

void AtomicFileWriter::flush() {
    // A write the system cuts short (at a file-size limit, on a disk filling up) is tried
    // again with the rest, which then fails with the system's reason.
    for (qsizetype done = 0; done < m_block.size();) {
        const qint64 written = m_file.write(m_block.constData() + done, m_block.size() - done);
        if (written <= 0) fail(fileErrorReason(m_file));
        done += written;
    }
    m_block.resize(0);  // keeps the capacity for the next block
}

void AtomicFileWriter::commit() {
    flush();
    if (!m_file.commit()) fail(fileErrorReason(m_file));
}

void AtomicFileWriter::fail(const QString &reason) const {
    throw FileError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(escapedControls(m_path), reason));
}

} // namespace nexor
