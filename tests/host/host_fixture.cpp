/*
 * Support shared by the host tests. Each HostFixture copies a once-made empty ERP database into
 * its own temporary folder, and FakeModuleFixture also points the fake module's call log there.
 * runHostCommand and runHostProcess capture a command's exit code and output.
 */
#include "host_fixture.h"

#include "core/db/query.h"
#include "erp/erp_database.h"
#include "erp/erp_session.h"
#include "host/command_line.h"

#include "support/scoped_environment.h"

#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace {

// Every variable the fake module reads. FakeModuleFixture::SetUp unsets them all, so a value left
// in the outer environment cannot ask the fake for a box or an error.
const char *const kFakeModuleVariables[] = {"NEXOR_FAKE_MODULE_LOG", "NEXOR_FAKE_DBSYNC_BOX", "NEXOR_FAKE_DBSYNC_ERROR",
                                            "NEXOR_FAKE_LIBEXIT_ERROR"};

// The template is created only while its file does not exist, so createErpDatabase runs once per
// test program and later calls just return the path. The static folder and environment last until
// the program ends.
QString templateDatabase() {
    static QTemporaryDir templates;
    const QString path = templates.filePath(QStringLiteral("empty.db"));
    if (!QFile::exists(path)) {
        static ScopedEnvironment environment;  // the test program's deployment
        environment.set("NEXOR_ROLE_PASSWORD", "HOSTFIXTUREROLEPASSWORD");
        environment.set("NEXOR_DEPLOYMENT_FILE", templates.filePath(QStringLiteral("deployment.ini")).toUtf8());
        nexor::erp::createErpDatabase(path, nexor::erp::DemoData::Without);
    }
    return path;
}

} // namespace

void HostFixture::SetUp() {
    path = dir.filePath(QStringLiteral("erp.db"));
    // QFile::copy does not overwrite, so the ASSERT also stops the test if a file already sits at
    // path.
    ASSERT_TRUE(QFile::copy(templateDatabase(), path));
}

QStringList HostFixture::rows(nexor::erp::ErpSession &session, const QString &sql) {
    const auto query = session.query(sql);
    QStringList result;
    for (query->open(); !query->eof(); query->next()) {
        QStringList values;
        for (int c = 0; c < query->fieldCount(); ++c) values << query->field(c).asString();
        result << values.join(u'\t');
    }
    return result;
}

void FakeModuleFixture::SetUp() {
    HostFixture::SetUp();
    for (const char *variable : kFakeModuleVariables) environment.unset(variable);
    // The log lives in the test's own folder, where calls() reads it back.
    environment.set("NEXOR_FAKE_MODULE_LOG", dir.filePath(QStringLiteral("calls.log")).toUtf8());
}

QStringList FakeModuleFixture::calls() const {
    QFile log(dir.filePath(QStringLiteral("calls.log")));
    // A missing log means the module has recorded nothing yet, so the list is empty.
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

CommandOutcome runHostCommand(const QStringList &arguments) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int code = nexor::host::runCommandLine(arguments, outStream, errStream);
    // Flushing pushes what the QTextStreams buffered into out and err before they are returned.
    outStream.flush();
    errStream.flush();
    return {code, out, err};
}

CommandOutcome runHostProcess(const QString &executable, const QStringList &arguments) {
    QProcess process;
    process.start(executable, arguments);
    // A run that lasts beyond 60 seconds gives exit code -1 and a message in err instead of its
    // output.
    if (!process.waitForFinished(60000)) return {-1, QString(), QStringLiteral("the process did not finish")};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
