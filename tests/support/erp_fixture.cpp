/*
 * Builds test databases from templates made once per test program, and gives fixture helpers that
 * open sessions and run SQL on them. templateDatabase creates each kind of template on its first
 * request, after useTestDeployment has set the environment. copyOf copies that template to a
 * numbered file in the fixture's directory, so each test changes its own copy. Sessions opened by
 * a test stay in the fixture's vector until TearDown clears it.
 */
#include "support/erp_fixture.h"

#include "support/scoped_environment.h"

#include <QDir>

using nexor::erp::DemoData;
using nexor::erp::ErpSession;

void useTestDeployment() {
    // For the whole test program; the user's own settings are back when it ends.
    static QTemporaryDir deploymentDir;
    // Being static, the environment object keeps the variables set for every later test.
    static ScopedEnvironment environment;
    environment.set("NEXOR_ROLE_PASSWORD", kTestRolePassword);
    environment.set("NEXOR_DEPLOYMENT_FILE", deploymentDir.filePath(QStringLiteral("deployment.ini")).toUtf8());
}

namespace {

// One template database of each kind for the whole test program.
QString templateDatabase(DemoData demo) {
    static QTemporaryDir templates;
    const QString path = templates.filePath(demo == DemoData::With ? QStringLiteral("demo.db") : QStringLiteral("empty.db"));
    // The file's existence marks a template as made: the first call for With creates demo.db, and
    // later calls only return its path.
    if (!QFile::exists(path)) {
        useTestDeployment();
        nexor::erp::createErpDatabase(path, demo);
    }
    return path;
}

} // namespace

QString ErpFixture::copyOf(DemoData demo) {
    // The counter is shared by every fixture in the program, so copy names never repeat: the first
    // call gives copy1.db and the second copy2.db.
    static int copies = 0;
    const QString path = dir.filePath(QStringLiteral("copy%1.db").arg(++copies));
    // EXPECT rather than ASSERT: a failed copy is reported, the path is still returned, and the
    // test goes on.
    EXPECT_TRUE(QFile::copy(templateDatabase(demo), path));
    return path;
}

ErpSession &ErpFixture::open(const QString &path, const QString &user) {
    sessions.push_back(std::make_unique<ErpSession>(path, user));
    return *sessions.back();
}

void ErpFixture::exec(ErpSession &session, const QString &sql) { session.query(sql)->execSql(); }

QVariant ErpFixture::scalar(ErpSession &session, const QString &sql) {
    const auto q = session.query(sql);
    q->open();
    return q->isEmpty() ? QVariant() : q->field(0).value();
}

QStringList ErpFixture::rows(ErpSession &session, const QString &sql) {
    const auto q = session.query(sql);
    q->open();
    QStringList result;
    for (q->first(); !q->eof(); q->next()) {
        QStringList values;
        for (int c = 0; c < q->fieldCount(); ++c) values << q->field(c).asString();
        result << values.join(u'\t');
    }
    return result;
}

QString ErpFixture::errorOf(ErpSession &session, const QString &sql) {
    try {
        // Only DatabaseError is caught; any other exception reaches the test.
        session.query(sql)->run();
    } catch (const nexor::db::DatabaseError &e) {
        return e.message();
    }
    return QString();
}
