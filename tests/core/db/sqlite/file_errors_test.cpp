// The engine's files that cannot be read or written are told in Portuguese with the system's
// reason, as the module's own files are: even a read fails so when the shared-memory file
// cannot be made.

#include "core/db/database_error.h"
#include "core/db/sqlite/sqlite_driver.h"

#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

using namespace nexor::db::sqlite;

namespace {

// Files of this process grow no larger than the limit while it lives (a write past it fails
// with EFBIG instead of raising SIGXFSZ).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
    void (*m_signal)(int);
};

TEST(EngineFileErrors, AReadThatCannotMakeTheSharedMemoryFileSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("banco.db"));
    {
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE T (X INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ASSERT_FALSE(QFile::exists(path + QStringLiteral("-shm")));
    QString message;
    {
        const FileSizeLimit limit(1024);  // the shared-memory file takes 32 KiB
        try {
            sqlite3 *db = SqliteDriver::openHandle(path, false);
            SqliteDriver::closeHandle(db);
        } catch (const nexor::db::DatabaseError &e) {
            message = e.message();
        }
    }
    EXPECT_EQ(message, QStringLiteral("Não foi possível ler ou gravar o banco de dados %1: o arquivo passou do tamanho máximo "
                                      "que o sistema permite")
                           .arg(path));
}

} // namespace
