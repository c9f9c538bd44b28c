// A stand-in for libnexorpatch in the host's tests. It appends one line per call to the file
// named by NEXOR_FAKE_MODULE_LOG: "DBSync" with the hand-over rows it finds on the handle, in
// their order ("DBSync *BDE*LANGUAGE=1, ..."), and "LibExit". On request through the
// environment, DBSync shows a warning box (NEXOR_FAKE_DBSYNC_BOX) and throws nexor::Error
// (NEXOR_FAKE_DBSYNC_ERROR), and LibExit throws (NEXOR_FAKE_LIBEXIT_ERROR). The custody
// entries always fail: the remittance with an error whose text lives in this library, the
// return with the silent abort. Built without LibExit when FAKE_MODULE_WITHOUT_LIBEXIT is
// defined.
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/errors.h"
#include "core/ui/dialogs.h"
#include "module/api/nexor_patch.h"

#include <QFile>
#include <QStringList>

namespace {

void record(const QString &line) {
    QFile log(qEnvironmentVariable("NEXOR_FAKE_MODULE_LOG"));
    if (log.fileName().isEmpty() || !log.open(QIODevice::Append | QIODevice::Text)) return;
    log.write((line + u'\n').toUtf8());
}

QStringList handOverRows(void *databaseHandle) {
    nexor::db::Database database(QStringLiteral("FakeModule"));
    database.attach(databaseHandle);
    nexor::db::Query query;
    query.setDatabaseName(database.databaseName());
    query.setSqlText(QStringLiteral("select name, c_value from nexor.nexor_session where name like '*BDE*%' order by n_value"));
    QStringList rows;
    for (query.open(); !query.eof(); query.next()) rows << query.field(0).asString() + u'=' + query.field(1).asString();
    query.close();
    database.detach();
    return rows;
}

void failIfAsked(const char *variable) {
    const QString message = qEnvironmentVariable(variable);
    if (!message.isEmpty()) throw nexor::Error(message);
}

} // namespace

extern "C" {

NEXOR_PATCH_EXPORT void DBSync(void *, void *databaseHandle, void *) {
    const QStringList rows = handOverRows(databaseHandle);
    record(rows.isEmpty() ? QStringLiteral("DBSync") : QStringLiteral("DBSync ") + rows.join(QStringLiteral(", ")));
    const QString box = qEnvironmentVariable("NEXOR_FAKE_DBSYNC_BOX");
    if (!box.isEmpty()) nexor::ui::showWarning(box);
    failIfAsked("NEXOR_FAKE_DBSYNC_ERROR");
}

NEXOR_PATCH_EXPORT void ex_remessa_custodia_cheque_bradesco(nexor::patch::CustodyRemittanceWindow *const *) {
    throw nexor::Error(QStringLiteral("Remessa recusada pelo módulo"));
}

NEXOR_PATCH_EXPORT void ex_retorno_custodia_cheque_bradesco(nexor::patch::CustodyReturnWindow *const *) {
    throw nexor::SilentAbort();
}

#ifndef FAKE_MODULE_WITHOUT_LIBEXIT
NEXOR_PATCH_EXPORT void LibExit(void) {
    record(QStringLiteral("LibExit"));
    failIfAsked("NEXOR_FAKE_LIBEXIT_ERROR");
}
#endif

} // extern "C"
