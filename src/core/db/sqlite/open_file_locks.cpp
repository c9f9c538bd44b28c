#include "core/db/sqlite/open_file_locks.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace nexor::db::sqlite {

namespace {

using FcntlCall = int (*)(int, int, ...);
using CloseCall = int (*)(int);

FcntlCall g_fcntl = nullptr;  // the VFS's own, called for everything but record locks
CloseCall g_close = nullptr;
std::atomic<bool> g_installed{false};
std::atomic<bool> g_kernelLacksThem{false};

struct FileKey {
    dev_t device;
    ino_t inode;
    bool operator==(const FileKey &other) const { return device == other.device && inode == other.inode; }
};

struct FileKeyHash {
    std::size_t operator()(const FileKey &key) const {
        return std::hash<unsigned long long>()((static_cast<unsigned long long>(key.device) << 40) ^ key.inode);
    }
};

// The descriptor every lock on one file is taken on: a duplicate of the first descriptor
// the engine locked it through, kept open while the engine has any descriptor of the file.
// One open file description per file makes the locks shared by all connections of the
// process, as SQLite's per-file lock bookkeeping (one lock per file and process) expects:
// a connection may release a lock another one took.
struct LockDescriptor {
    int fd = -1;
    int users = 0;  // the engine's descriptors of the file that it locked through
};

class LockDescriptors {
public:
    // The descriptor to lock the file of fd through; -1 when it cannot be had.
    int lockDescriptorFor(int fd) {
        std::lock_guard lock(m_mutex);
        if (const auto known = m_files.find(fd); known != m_files.end()) return m_locks.at(known->second).fd;
        struct stat status {};
        if (fstat(fd, &status) != 0) return -1;
        const FileKey key{status.st_dev, status.st_ino};
        LockDescriptor &shared = m_locks[key];
        if (shared.users == 0) {
            // Above the standard streams, as SQLite keeps its own descriptors.
            shared.fd = g_fcntl(fd, F_DUPFD_CLOEXEC, 3);
            if (shared.fd < 0) {
                m_locks.erase(key);
                return -1;
            }
        }
        ++shared.users;
        m_files.emplace(fd, key);
        return shared.fd;
    }

    // The engine closes fd: the file's lock descriptor goes with its last one, and with it
    // whatever locks are left on it, as closing would drop them.
    void forget(int fd) {
        std::lock_guard lock(m_mutex);
        const auto known = m_files.find(fd);
        if (known == m_files.end()) return;
        const auto shared = m_locks.find(known->second);
        m_files.erase(known);
        if (--shared->second.users > 0) return;
        g_close(shared->second.fd);
        m_locks.erase(shared);
    }

private:
    std::mutex m_mutex;
    std::unordered_map<int, FileKey> m_files;
    std::unordered_map<FileKey, LockDescriptor, FileKeyHash> m_locks;
};

// Never destroyed: the engine may close a file while the program exits.
LockDescriptors &lockDescriptors() {
    static LockDescriptors *const instance = new LockDescriptors;
    return *instance;
}

int descriptionCommand(int command) {
    switch (command) {
    case F_GETLK:
        return F_OFD_GETLK;
    case F_SETLK:
        return F_OFD_SETLK;
    case F_SETLKW:
        return F_OFD_SETLKW;
    default:
        return 0;
    }
}

bool kernelHasDescriptionLocks(int fd) {
    struct flock probe {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    probe.l_len = 1;
    return g_fcntl(fd, F_OFD_GETLK, &probe) == 0 || errno != EINVAL;
}

int lockingFcntl(int fd, int command, ...) {
    va_list arguments;
    va_start(arguments, command);
    void *argument = va_arg(arguments, void *);  // as the C library passes it on
    va_end(arguments);

    const int onDescription = descriptionCommand(command);
    if (onDescription == 0 || g_kernelLacksThem.load(std::memory_order_relaxed)) return g_fcntl(fd, command, argument);
    auto *request = static_cast<struct flock *>(argument);
    const int lockFd = lockDescriptors().lockDescriptorFor(fd);
    if (lockFd < 0) return g_fcntl(fd, command, argument);
    struct flock lock = *request;
    lock.l_pid = 0;  // required of these locks; SQLite leaves it unset
    const int result = g_fcntl(lockFd, onDescription, &lock);
    if (result != 0) {
        const int error = errno;  // what SQLite reads to tell a busy lock from a failure
        if (error == EINVAL && !kernelHasDescriptionLocks(lockFd)) {
            g_kernelLacksThem = true;
            return g_fcntl(fd, command, argument);
        }
        errno = error;
    }
    if (command == F_GETLK && result == 0) {
        request->l_type = lock.l_type;
        request->l_whence = lock.l_whence;
        request->l_start = lock.l_start;
        request->l_len = lock.l_len;
        request->l_pid = lock.l_pid;
    }
    return result;
}

int lockKeepingClose(int fd) {
    lockDescriptors().forget(fd);
    return g_close(fd);
}

} // namespace

void installOpenFileLocks() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs *unix = sqlite3_vfs_find("unix");
        if (!unix || unix->iVersion < 3 || !unix->xSetSystemCall || !unix->xGetSystemCall) return;
        g_fcntl = reinterpret_cast<FcntlCall>(unix->xGetSystemCall(unix, "fcntl"));
        g_close = reinterpret_cast<CloseCall>(unix->xGetSystemCall(unix, "close"));
        if (!g_fcntl || !g_close) return;
        // Both or neither: a lock descriptor must be let go of when the engine closes its file.
        if (unix->xSetSystemCall(unix, "close", reinterpret_cast<sqlite3_syscall_ptr>(&lockKeepingClose)) != SQLITE_OK) return;
        if (unix->xSetSystemCall(unix, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&lockingFcntl)) != SQLITE_OK) {
            unix->xSetSystemCall(unix, "close", reinterpret_cast<sqlite3_syscall_ptr>(g_close));
            return;
        }
        g_installed = true;
    });
}

bool openFileLocksInstalled() { return g_installed; }

namespace {
// Before any database of the process opens.
[[maybe_unused]] const bool g_installedAtLoad = (installOpenFileLocks(), true);
} // namespace

} // namespace nexor::db::sqlite
