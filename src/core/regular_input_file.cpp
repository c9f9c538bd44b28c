/*
 * Opens a path for reading through a raw descriptor, so the file's kind is checked on that
 * descriptor before QFile takes it over. A local owner closes the descriptor on any throw.
 * Ownership passes to QFile only after it accepts the descriptor with AutoCloseHandle. Every
 * failure goes through refuse, which throws FileError with the path's control characters escaped.
 */
#include "core/regular_input_file.h"

#include "core/errors.h"
#include "core/escaped_controls.h"
#include "core/file_error_reason.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace nexor {

namespace {

[[noreturn]] void refuse(const QString &path, const QString &reason) {
    throw FileError(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(escapedControls(path), reason));
}

// The descriptor, closed on the way out unless handed over.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    // Stores -1 so the destructor skips the close once another owner holds the descriptor.
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

} // namespace

RegularInputFile::RegularInputFile(const QString &path) : m_file(path) {
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer; O_NOCTTY stops a terminal from
    // becoming the controlling one.
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) refuse(path, systemErrorReason(errno));
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) refuse(path, systemErrorReason(errno));
    const QString notRegular = notRegularFileReason(status.st_mode);
    if (!notRegular.isEmpty()) refuse(path, notRegular);
    // A regular file is read as usual from here on.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    // Non-blocking mode is cleared so later reads of the regular file wait as normal reads do.
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) refuse(path, systemErrorReason(errno));
    if (!m_file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) refuse(path, fileErrorReason(m_file));
    // Must come after the successful open. Releasing earlier would leak the descriptor when refuse
    // throws, and never releasing would close it under QFile.
    fd.release();
}

} // namespace nexor
