#include "core/db/query.h"
#include "erp/erp_session.h"
#include "host_fixture.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using nexor::erp::ErpSession;

// What another session of the ERP reads with the host's command line, as its own process.
QString readInAnotherProcess(const QString &database, const QString &sql) {
    const CommandOutcome run =
        runHostProcess(QStringLiteral(NEXOR_HOST_EXECUTABLE), {QStringLiteral("sql"), QStringLiteral("--db"), database, sql});
    return run.exitCode == 0 ? run.out : QStringLiteral("<failed> ") + run.err;
}

// The locks /proc/locks lists on the file, one line each.
QStringList locksOn(const QString &path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0) return {QStringLiteral("<no file>")};
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) return {QStringLiteral("<no /proc/locks>")};
    const QRegularExpression onInode(QStringLiteral("\\s[0-9a-f]+:[0-9a-f]+:%1\\s").arg(status.st_ino));
    QStringList locks;
    for (const QString &line : QString::fromLatin1(table.readAll()).split(u'\n'))
        if (onInode.match(line).hasMatch()) locks << line;
    return locks;
}

// A save dialog over the folder, shown until it has listed the folder and told each file's
// icon and kind, as a user sees it.
void listFolderInFileDialog(const QString &folder) {
    QFileDialog dialog(nullptr, QStringLiteral("Salvar"), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    auto *model = dialog.findChild<QFileSystemModel *>();
    ASSERT_NE(model, nullptr);
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &loop, [&](const QString &path) {
        if (QFileInfo(path) != QFileInfo(folder)) return;
        loaded = true;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // a dialog that never lists the folder fails below
    dialog.show();
    loop.exec();
    ASSERT_TRUE(loaded);
    const QModelIndex root = model->index(folder);
    ASSERT_GE(model->rowCount(root), 3);  // the database, its log and its shared memory
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex file = model->index(row, 0, root);
        (void)model->fileIcon(file).pixmap(16, 16);
        (void)model->type(file);
    }
    (void)dialog.grab();
}

class DatabaseLockTest : public HostFixture {};

// The engine's hold on its file survives anything else in the process that opens and closes
// the file: a file dialog listing the database's folder, then another session reads, the
// host saves, and the other session sees the save.
TEST_F(DatabaseLockTest, FileDialogOverTheDatabaseFolderKeepsTheSessionsTogether) {
    ErpSession host(path, QStringLiteral("NEXOR"));
    host.query(QStringLiteral("UPDATE nexor.config_nexor SET nome_sistema = 'antes'"))->execSql();
    const QString sharedMemory = path + QStringLiteral("-shm");
    ASSERT_TRUE(QFile::exists(sharedMemory));
    ASSERT_FALSE(locksOn(sharedMemory).isEmpty()) << "the session holds no lock before the dialog";

    listFolderInFileDialog(QFileInfo(path).absolutePath());
    EXPECT_FALSE(locksOn(sharedMemory).isEmpty()) << "the file dialog took the session's locks away";

    const QString read = QStringLiteral("select nome_sistema from nexor.config_nexor");
    EXPECT_EQ(readInAnotherProcess(path, read), QStringLiteral("NOME_SISTEMA\nantes\n"));
    host.query(QStringLiteral("UPDATE nexor.config_nexor SET nome_sistema = 'salvo'"))->execSql();
    EXPECT_EQ(readInAnotherProcess(path, read), QStringLiteral("NOME_SISTEMA\nsalvo\n"));
    EXPECT_TRUE(QFile::exists(sharedMemory)) << "another session took the shared memory away";
    EXPECT_FALSE(locksOn(sharedMemory).isEmpty());
}

// Several connections of the process on one file share its locks, as with a journal that
// takes the whole file: the last reader to finish releases the lock the first one took, a
// connection may then write, and so may another process once it is done.
TEST_F(DatabaseLockTest, ConnectionsOfOneProcessShareTheirLocks) {
    const QByteArray file = QFile::encodeName(path);
    sqlite3 *first = nullptr;
    sqlite3 *second = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.constData(), &first, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_open_v2(file.constData(), &second, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const auto closeBoth = qScopeGuard([&] {
        sqlite3_close_v2(first);
        sqlite3_close_v2(second);
    });
    ASSERT_EQ(sqlite3_exec(first, "PRAGMA journal_mode = DELETE; CREATE TABLE probe(n)", nullptr, nullptr, nullptr), SQLITE_OK);

    sqlite3_stmt *firstRead = nullptr;
    sqlite3_stmt *secondRead = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(first, "SELECT count(*) FROM sqlite_master", -1, &firstRead, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(second, "SELECT count(*) FROM sqlite_master", -1, &secondRead, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(firstRead), SQLITE_ROW);
    EXPECT_EQ(sqlite3_step(secondRead), SQLITE_ROW);
    sqlite3_finalize(firstRead);
    sqlite3_finalize(secondRead);
    EXPECT_EQ(sqlite3_exec(second, "INSERT INTO probe VALUES (1)", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(second);

    EXPECT_FALSE(readInAnotherProcess(path, QStringLiteral("UPDATE nexor.config_nexor SET nome_sistema = 'outro'")).startsWith(u'<'));
    EXPECT_EQ(readInAnotherProcess(path, QStringLiteral("select nome_sistema from nexor.config_nexor")),
              QStringLiteral("NOME_SISTEMA\noutro\n"));
}

} // namespace
