/*
 * Runs the custody commands of the host executable against FIFOs, devices, folders, missing paths,
 * oversized lines, control characters and a file-size limit, and checks that each refusal exits
 * with code 1 and a Portuguese reason on stderr. Each refusal must also leave the database file
 * byte for byte unchanged and leave whatever stood at the path in place. Most cases go through the
 * fixture's run(); the size-limit case starts its own process so that the limit binds only that
 * process. Two cases drive the import in-process through a window whose item query fails, to check
 * the message shown after the commit.
 */
#include "custody_fixture.h"

#include "core/db/database.h"
#include "core/ui/scripted_dialogs.h"
#include "host/custody_exchange.h"
#include "host/demo_return_file.h"
#include "host/host_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Refusal text of the return layout, shared by the endless-line case and the over-long-record
// case.
const QString kLayoutRefusal =
    QStringLiteral("O Arquivo que está sendo importado não satisfaz o layout de retorno. Por favor verifique!");
const QString kNotRegular = QStringLiteral("não de um arquivo comum");

// Files and devices that the custody commands are given instead of what they expect. Every
// refusal leaves the database as it was, byte for byte, and whatever stood at the path.
class CustodyHostileInputTest : public CustodyFixture {
protected:
    // An unreadable database yields an empty array, so any later comparison against a real
    // snapshot fails instead of passing silently.
    QByteArray databaseBytes() const {
        QFile file(database);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString fifo(const QString &name) const {
        const QString path = file(name);
        // Mode 0600 creates the pipe with no writer, so any command that opened it for reading
        // would block there.
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
    QString writeFile(const QString &name, const QByteArray &bytes) const {
        QFile out(file(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }
    // The bank's answer for batch 3, with lines added after its header.
    QString returnFileWith(const QString &name, const QByteArray &extraLine) {
        // Writes a valid return file for kBatch, then opens it read-write to splice extraLine in
        // as the second line.
        const QString path = file(name);
        nexor::erp::ErpSession session(database, QStringLiteral("NEXOR"));
        nexor::host::writeDemoReturnFile(session, kBatch, path);
        QFile edited(path);
        EXPECT_TRUE(edited.open(QIODevice::ReadWrite));
        QByteArray bytes = edited.readAll();
        // The splice lands just past the first CRLF, after the header; if the file had no CRLF,
        // indexOf would give -1 and the splice would land at offset 1.
        bytes.insert(bytes.indexOf("\r\n") + 2, extraLine + "\r\n");
        // The edited bytes are only ever longer than the original, so rewriting from offset 0
        // replaces all of the old content without a truncate.
        edited.seek(0);
        edited.write(bytes);
        return path;
    }
    static bool isFifo(const QString &path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
    }
};

struct HostileCase {
    const char *use;
    QStringList arguments;
    QString message;  // a part of stderr
};

TEST_F(CustodyHostileInputTest, RetornoRefusesWhatIsNoReturnFileAndChangesNothing) {
    // A 100 MB line without a break, sparse on disk.
    const QString endlessLine = file(QStringLiteral("LONG.RET"));
    {
        QFile out(endlessLine);
        // Resizing a new empty file fills it with 100 MB of zero bytes and no line break.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.resize(100 * 1024 * 1024));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("PASTA.RET")));
    // A single raw NUL character, used to check that no control byte reaches stderr unescaped.
    const QString nul = QString(QChar(0));
    const QByteArray identification = "23700001234567890123456789012345678";
    const auto retorno = [&](const QString &path) {
        return QStringList{"retorno", "--db", database, "--account", QString::number(kBatchAccount), "--file", path};
    };
    // Each case pairs a hostile --file argument with the part of stderr that its refusal must
    // contain.
    const HostileCase cases[] = {
        {"a FIFO, never waited on", retorno(fifo(QStringLiteral("FIFO.RET"))), "o nome é de um FIFO (pipe), " + kNotRegular},
        {"an endless device", retorno(QStringLiteral("/dev/zero")), "o nome é de um dispositivo, " + kNotRegular},
        {"a folder", retorno(file(QStringLiteral("PASTA.RET"))), QStringLiteral("o nome é de uma pasta")},
        {"a missing file", retorno(file(QStringLiteral("NADA.RET"))),
         QStringLiteral("Não foi possível abrir o arquivo %1: o arquivo ou a pasta não existe").arg(file(QStringLiteral("NADA.RET")))},
        {"one line of 100 MB", retorno(endlessLine), "warning: " + kLayoutRefusal},
        {"a cheque line longer than a record", retorno(returnFileWith(QStringLiteral("LINHA.RET"), QByteArray(300, '1'))),
         "error: Não foi possível importar os dados do arquivo selecionado! " + kLayoutRefusal + " Linha: 2"},
        {"control characters in a line, shown escaped",
         retorno(returnFileWith(QStringLiteral("NUL.RET"), identification + QByteArray("\0\a\x1b[2J", 7))),
         QStringLiteral("Cheque não encontrado: %1\\x00\\x07\\x1B[2J. Linha: 2").arg(QLatin1String(identification))},
    };
    // One snapshot serves every case, so a change made by any case is caught whatever the order of
    // the cases.
    const QByteArray before = databaseBytes();
    for (const HostileCase &c : cases) {
        SCOPED_TRACE(c.use);
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.out, QString());
        EXPECT_TRUE(outcome.err.contains(c.message)) << outcome.err.toStdString();
        // Guards the escaped case, where the line holds \0, \a and ESC; they must appear as \x00,
        // \x07 and \x1B.
        EXPECT_FALSE(outcome.err.contains(nul)) << "a control character written raw";
        EXPECT_EQ(databaseBytes(), before);
    }
    // The refusal did not remove the FIFO or replace it with a regular file.
    EXPECT_TRUE(isFifo(file(QStringLiteral("FIFO.RET"))));
}

// The file is refused before the import touches the database: another session's write in
// progress neither delays the refusal nor turns it into "database is locked".
TEST_F(CustodyHostileInputTest, RetornoRefusesTheFileBeforeItWaitsForTheDatabase) {
    nexor::erp::ErpSession &writer = open(database);
    // The open transaction with a DELETE holds the write lock for the whole run; the rollback
    // afterwards undoes it.
    writer.database().startTransaction();
    exec(writer, QStringLiteral("DELETE FROM nexor_fin.custodia_cheque_retorno_item"));
    const Outcome outcome = run({"retorno", "--db", database, "--account", QString::number(kBatchAccount), "--file",
                                 fifo(QStringLiteral("FIFO.RET"))});
    writer.database().rollback();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.err.contains("o nome é de um FIFO (pipe), " + kNotRegular)) << outcome.err.toStdString();
}

TEST_F(CustodyHostileInputTest, OutputTargetsThatAreNoRegularFileAreLeftAlone) {
    const QString device = QStringLiteral("/dev/full");
    // Device cases are added only where /dev/full exists.
    const bool haveDevice = QFileInfo(device).exists();
    const QString pipe = fifo(QStringLiteral("FIFO.REM"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("PASTA.REM")));
    const QString folder = file(QStringLiteral("PASTA.REM"));
    std::vector<HostileCase> cases;
    // Both writing commands get the same four targets: a device, a pipe, a folder, and a path
    // whose parent folder NADA does not exist.
    for (const char *command : {"remessa", "demo-retorno"}) {
        const auto to = [&](const QString &path) {
            return QStringList{command, "--db", database, "--batch", QString::number(kBatch), "--out", path};
        };
        if (haveDevice)
            cases.push_back({command, to(device),
                             QStringLiteral("Não foi possível gravar o arquivo /dev/full: o nome é de um dispositivo, ") + kNotRegular});
        cases.push_back({command, to(pipe), "o nome é de um FIFO (pipe), " + kNotRegular});
        cases.push_back({command, to(folder), QStringLiteral("Não foi possível gravar o arquivo %1: o nome é de uma pasta").arg(folder)});
        cases.push_back({command, to(file(QStringLiteral("NADA/X.REM"))), QStringLiteral("o arquivo ou a pasta não existe")});
    }
    // Taken once, before either command runs any case.
    const QByteArray before = databaseBytes();
    for (const HostileCase &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.out, QString());
        EXPECT_TRUE(outcome.err.contains(c.message)) << outcome.err.toStdString();
        EXPECT_EQ(databaseBytes(), before);
    }
    EXPECT_TRUE(isFifo(pipe));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    if (haveDevice) {
        EXPECT_FALSE(QFileInfo(device).isFile()) << "the device was replaced by a file";
    }
    // After all eight or six cases the folder still holds exactly one regular file, so no command
    // left an output or a temporary file beside its target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << QDir(dir.path()).entryList(QDir::Files).join(u' ').toStdString();
}

// A name may hold any byte but '/': what the commands echo of it stays one line.
TEST_F(CustodyHostileInputTest, ControlCharactersOfAnOutputPathAreEchoedEscaped) {
    for (const char *command : {"remessa", "demo-retorno"}) {
        SCOPED_TRACE(command);
        // The name holds a raw newline and tab; left(3) gives "rem" or "dem", so the two commands
        // write different files.
        const QString path = file(QStringLiteral("A\nB\t%1.TXT").arg(QLatin1String(command).left(3)));
        const Outcome outcome = run({command, "--db", database, "--batch", QString::number(kBatch), "--out", path});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
        EXPECT_TRUE(QFileInfo(path).isFile());
        // Only the first line of stdout is taken, so a newline echoed raw would cut the path short
        // and fail the check below.
        const QString echoed = outcome.out.section(u'\n', 0, 0);
        EXPECT_TRUE(echoed.endsWith(file(QStringLiteral("A\\x0AB\\x09%1.TXT").arg(QLatin1String(command).left(3))))) << echoed.toStdString();
    }
}

// Run as a process of its own under a file-size limit that leaves the database's own files
// room (its shared-memory index takes 32 KB): a file of the batch, grown to 208 cheques,
// passes the limit. The write fails with the system's reason in Portuguese, and no file, not
// even a temporary, is left.
TEST_F(CustodyHostileInputTest, AFileSizeLimitIsAFailureWithItsReason) {
    {
        nexor::erp::ErpSession session(database, QStringLiteral("NEXOR"));
        session.database().startTransaction();
        // Adds 200 items, 900001 to 900200; each reuses the smallest SEQUENCIAL_CHEQUE_PRE already
        // in the batch.
        for (int item = 900001; item <= 900200; ++item)
            exec(session, QStringLiteral("INSERT INTO NEXOR_FIN.CUSTODIA_CHEQUE_ITEM VALUES (%1, %2, (SELECT MIN(SEQUENCIAL_CHEQUE_PRE) "
                                         "FROM NEXOR_FIN.CUSTODIA_CHEQUE_ITEM WHERE ID_CUSTODIA_CHEQUE = %2))")
                              .arg(item)
                              .arg(kBatch));
        session.database().commit();
    }
    // 48 × 1024 = 49152 bytes: room for the 32 KB shared-memory index, but not for a file of 208
    // cheques.
    constexpr rlim_t kLimit = 48 * 1024;
    for (const char *command : {"remessa", "demo-retorno"}) {
        SCOPED_TRACE(command);
        // The same name is used for both commands, so the second starts from the same empty folder
        // that the first must leave.
        const QString path = file(QStringLiteral("LIMITE.TXT"));
        QProcess process;
        // Qt runs the modifier in the child after fork and before exec, so the limit binds only
        // the host process and not the test.
        process.setChildProcessModifier([] {
            const rlimit limit{kLimit, kLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        process.start(QStringLiteral(NEXOR_HOST_EXECUTABLE), {command, "--db", database, "--batch", QString::number(kBatch), "--out", path});
        ASSERT_TRUE(process.waitForFinished(60000));
        // NormalExit with code 1 means the host reported the failure itself, rather than being
        // ended by a signal.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(process.readAllStandardOutput(), QByteArray());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(err.contains(QStringLiteral("Não foi possível gravar o arquivo %1: o arquivo passou do tamanho máximo que o sistema permite")
                                     .arg(path)))
            << err.toStdString();
        // QDir::Hidden widens the listing to hidden entries, so a leftover hidden file whose name
        // starts with LIMITE is also caught.
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("LIMITE*")}, QDir::Files | QDir::Hidden), QStringList());
    }
}

// A reader in the middle of its transaction neither stops an import nor sees it before it
// ends its own.
TEST_F(CustodyHostileInputTest, AReaderDoesNotBlockAnImport) {
    const QString returnFile = file(QStringLiteral("RET3.TXT"));
    // The return file is produced by the host's own command before the reader's transaction opens.
    ASSERT_EQ(run({"demo-retorno", "--db", database, "--batch", QString::number(kBatch), "--out", returnFile}).exitCode, 0);
    nexor::erp::ErpSession &reader = open(database);
    reader.database().startTransaction();
    const QString count = QStringLiteral("SELECT COUNT(1) FROM nexor_fin.custodia_cheque_retorno_item");
    // This first read starts the reader's snapshot, which sees no items.
    ASSERT_EQ(scalar(reader, count).toInt(), 0);

    const Outcome outcome = run({"retorno", "--db", database, "--account", QString::number(kBatchAccount), "--file", returnFile});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    // The import has committed, but the reader's open transaction still sees its earlier snapshot.
    EXPECT_EQ(scalar(reader, count).toInt(), 0);
    reader.database().rollback();
    // Once the reader has ended its transaction, it sees every item of the batch.
    EXPECT_EQ(scalar(reader, count).toInt(), kBatchCheques);
}

// The host's return window over the batch being imported, whose items cannot be read back
// once they exist (a division by zero on every row).
class UnreadableItemsWindow final : public nexor::patch::CustodyReturnWindow {
public:
    explicit UnreadableItemsWindow(nexor::erp::ErpSession &session) {
        // Both queries run on the database of the given session.
        for (nexor::db::Query *query : {&batch, &items}) query->setDatabaseName(session.database().databaseName());
        batch.setSqlText(nexor::host::custodyReturnStatement());
        // RI.ID_CUSTODIA_RETORNO_ITEM minus itself is 0 on every row, so fetching any inserted
        // item divides by zero.
        items.setSqlText(QStringLiteral(
            "SELECT RI.ID_CUSTODIA_RETORNO_ITEM, RI.ID_CUSTODIA_CHEQUE_RETORNO, RI.ID_CUSTODIA_CHEQUE_ITEM,\n"
            "       1 / (RI.ID_CUSTODIA_RETORNO_ITEM - RI.ID_CUSTODIA_RETORNO_ITEM) BROKEN\n"
            "  FROM NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM RI\n"
            " WHERE RI.ID_CUSTODIA_CHEQUE_RETORNO = :ID_CUSTODIA_CHEQUE_RETORNO"));
        // The insert statement is handed over one line per list element.
        update.setInsertSql(nexor::host::custodyReturnItemInsertStatement().split(u'\n'));
        // With cached updates on, the inserted items stay pending until the update object applies
        // them.
        items.setCachedUpdates(true);
        items.setUpdateObject(&update);
    }
    nexor::db::Query &MainTable() override { return batch; }
    nexor::db::Query &Q_RetornoCustodia() override { return items; }

    // update is declared before items, so it is built before the constructor body passes its
    // address, and it is destroyed after items.
    nexor::db::Query batch;
    nexor::db::UpdateSql update;
    nexor::db::Query items;
};

TEST_F(CustodyHostileInputTest, AFailureAfterTheCommitSaysTheImportWasStored) {
    nexor::host::HostSession host(database, QStringLiteral("NEXOR"), 1);
    host.start();
    const QString returnFile = file(QStringLiteral("RET3.TXT"));
    nexor::host::writeDemoReturnFile(host.session(), kBatch, returnFile);
    nexor::ui::ScriptedDialogs dialogs;
    // While in scope, the dialogs' answers come from the script, and every box shown is recorded.
    const nexor::ui::ScopedDialogs installed(dialogs);
    UnreadableItemsWindow window(host.session());

    const nexor::host::CustodyReturnResult result =
        nexor::host::CustodyReturnImport(host.session(), host.module()).run(window, kBatchAccount, returnFile);
    // The import still reports all kBatchCheques items, even though showing them failed.
    EXPECT_EQ(result.items, kBatchCheques);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, nexor::ui::MessageKind::Warning);
    const QString expected = QStringLiteral("O arquivo de retorno foi importado e gravado (ID_CUSTODIA_CHEQUE_RETORNO=%1, 8 itens), "
                                            "mas não foi possível mostrar os itens: ORA-01476")
                                 .arg(result.id);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(expected)) << dialogs.shown()[0].text.toStdString();
    // Read through committed(), the items are stored under the returned id.
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(1) FROM nexor_fin.custodia_cheque_retorno_item WHERE id_custodia_cheque_retorno = %1")
                            .arg(result.id)),
              kBatchCheques);
}

} // namespace
