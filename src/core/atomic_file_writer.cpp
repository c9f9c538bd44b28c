#include "core/atomic_file_writer.h"

#include "core/errors.h"
#include "core/escaped_controls.h"
#include "core/file_error_reason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace nexor {

namespace {

constexpr qsizetype kBlockSize = 256 * 1024;

// Removes the temporaries of the file that processes no longer alive left behind.
void removeLeftovers(const QString &path) {
    const QFileInfo target(path);
    const QString prefix = QFileInfo(AtomicFileWriter::temporaryPrefix(path)).fileName();
    QDir dir = target.absoluteDir();
    const QStringList names = dir.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        // PID-XXXXXX after the prefix.
        const QStringView rest = QStringView(name).sliced(prefix.size());
        const qsizetype dash = rest.indexOf(u'-');
        bool ok = false;
        const qint64 pid = dash > 0 ? rest.first(dash).toLongLong(&ok) : 0;
        if (!ok || rest.size() - dash - 1 != 6 || pid <= 0) continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;  // still alive, or not ours to judge
        QFile::remove(dir.filePath(name));
    }
}

// What a new file gets: 0666 less the process's umask, as a file created directly would.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

QString AtomicFileWriter::temporaryPrefix(const QString &path) {
    const QFileInfo target(path);
    return target.absoluteDir().filePath(u'.' + target.fileName() + QStringLiteral(".nexor-"));
}

AtomicFileWriter::AtomicFileWriter(const QString &path) : m_path(path) {
    // Moving the temporary into place would put a regular file where a device or a FIFO was.
    struct stat status {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &status) == 0;
    if (exists) {
        const QString reason = notRegularFileReason(status.st_mode);
        if (!reason.isEmpty()) fail(reason);
    }
    removeLeftovers(path);
    m_file.setFileTemplate(temporaryPrefix(path) + QString::number(::getpid()) + QStringLiteral("-XXXXXX"));
    if (!m_file.open()) fail(fileErrorReason(m_file));
    // The file that takes the place of an earlier one keeps its permissions.
    if (::fchmod(m_file.handle(), exists ? status.st_mode & 07777 : newFileMode()) != 0) fail(systemErrorReason(errno));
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
    if (!m_file.flush()) fail(fileErrorReason(m_file));
}

void AtomicFileWriter::commit() {
    flush();
    if (::fsync(m_file.handle()) != 0) fail(systemErrorReason(errno));
    if (::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_path).constData()) != 0)
        fail(systemErrorReason(errno));
    m_file.setAutoRemove(false);  // it is the file now
    m_file.close();
}

void AtomicFileWriter::fail(const QString &reason) const {
    throw FileError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(escapedControls(m_path), reason));
}

} // namespace nexor
