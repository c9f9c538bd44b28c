#include "core/db/query.h"
#include "core/ui/application.h"
#include "host/host_session.h"
#include "host_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// The role password of the test program's databases (see host_fixture.cpp).
const QString kPassword = QStringLiteral("HOSTFIXTUREROLEPASSWORD");

class RolePasswordDialogTest : public HostFixture {};

// A statement of the module's connection that holds the role password fails into the
// module's error dialog: neither what it shows nor the technical text it copies holds the
// password or its digest.
TEST_F(RolePasswordDialogTest, TheErrorDialogNeverShowsThePassword) {
    nexor::host::HostSession host(path, QStringLiteral("NEXOR"), 1, QStringLiteral(NEXOR_PATCH_LIBRARY));
    host.start();
    auto *app = qApp->findChild<nexor::ui::Application *>(QStringLiteral("NexorPatchApplication"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(app, nullptr);

    const QString digest = QString::fromLatin1(QCryptographicHash::hash(kPassword.toUtf8(), QCryptographicHash::Sha256).toHex());
    const QString setRole = QStringLiteral("SET ROLE NEXOR_USER IDENTIFIED BY ") + kPassword;
    const QString statements[] = {
        QStringLiteral("BEGIN ") + setRole + QStringLiteral("; END;"),
        QStringLiteral("CALL ") + setRole,
        setRole + QStringLiteral("X"),
        setRole + QStringLiteral("; SELECT 1 FROM dual"),
        QStringLiteral("SELECT ORA_SET_ROLE('NEXOR_USER', '") + digest + QStringLiteral("') FROM dual"),
    };
    for (const QString &sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        QString shown;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog) return;
            if (auto *memo = dialog->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))) shown = memo->toPlainText();
            if (auto *copy = dialog->findChild<QAction *>(QStringLiteral("Copiarinformaestcnicas1"))) copy->trigger();
            dialog->close();
        });
        QApplication::clipboard()->clear();
        watcher.start(0);
        app->guard(nullptr, [&] {
            nexor::db::Query query;
            query.setSqlText(sql);
            query.execSql();
        });
        watcher.stop();
        const QString copied = QApplication::clipboard()->text();
        EXPECT_TRUE(copied.contains(QStringLiteral("Mensagem Técnica"))) << "the dialog was shown";
        for (const QString &text : {shown, copied}) {
            EXPECT_FALSE(text.contains(kPassword, Qt::CaseInsensitive)) << text.toStdString();
            EXPECT_FALSE(text.contains(digest, Qt::CaseInsensitive)) << text.toStdString();
        }
    }
    host.closeModule();
}

} // namespace
