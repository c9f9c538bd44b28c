#include "host/host_session.h"

#include "core/ui/application.h"
#include "core/ui/scripted_dialogs.h"
#include "host/command_line.h"
#include "host/main_window.h"
#include "host_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace {

using nexor::host::MainWindowOptions;
using nexor::host::openHostSession;

class HostSessionTest : public FakeModuleFixture {
protected:
    void SetUp() override {
        FakeModuleFixture::SetUp();
        environment.set("NEXOR_PATCH_MODULE", NEXOR_FAKE_MODULE);
    }

    QString expectedSync(int language) const {
        return QStringLiteral("DBSync *BDE*LANGUAGE=%1, *BDE*DEFAULT COMPANY=1, *BDE*SERVER NAME=%2, *BDE*USER NAME=NEXOR")
            .arg(language)
            .arg(QFileInfo(path).absoluteFilePath());
    }

    MainWindowOptions options(int language = 1) const { return {path, QStringLiteral("nexor"), language}; }

    QString err;
    QTextStream errStream{&err};
};

// The module finds the hand-over rows at every DBSync, and is closed once with the session.
TEST_F(HostSessionTest, EveryDBSyncFindsTheHandOverRows) {
    {
        nexor::ui::Application application;
        const auto host = openHostSession(application, options(3), errStream);
        ASSERT_TRUE(host);
        EXPECT_TRUE(host->module().isLoaded());
        host->sync();
    }
    EXPECT_EQ(calls(), (QStringList{expectedSync(3), expectedSync(3), "LibExit"}));
}

// The window runs until it is closed; then the module is closed.
TEST_F(HostSessionTest, MainWindowRunsUntilClosed) {
    QTimer::singleShot(0, [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *exit = window->findChild<QAction *>(QStringLiteral("ActionSair"))) exit->trigger();
    });
    EXPECT_EQ(nexor::host::runMainWindow({QStringLiteral("--db"), path, QStringLiteral("--language"), QStringLiteral("2")}, errStream), 0);
    EXPECT_EQ(calls(), (QStringList{expectedSync(2), "LibExit"}));
}

// Whatever fails while opening is shown as an error box. Without a session there is nothing
// to open the window on; without the module the window still opens.
TEST_F(HostSessionTest, FailuresWhileOpeningAreShown) {
    const QString missingModule = dir.filePath(QStringLiteral("libnada.so"));
    const QString missingDatabase = dir.filePath(QStringLiteral("nada.db"));
    const struct {
        const char *variable;  // set for the case, when not null
        QString value;
        QString database;
        bool opens;
        QString message;
    } cases[] = {
        {"NEXOR_FAKE_DBSYNC_ERROR", QStringLiteral("Falha na sincronização"), path, true, QStringLiteral("Falha na sincronização")},
        {"NEXOR_PATCH_MODULE", missingModule, path, true, QStringLiteral("Não foi possível carregar o módulo %1").arg(missingModule)},
        {nullptr, {}, missingDatabase, false, QStringLiteral("Banco de dados não encontrado: %1").arg(missingDatabase)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ScopedEnvironment changed;
        if (c.variable) changed.set(c.variable, c.value.toUtf8());
        nexor::ui::ScriptedDialogs dialogs;
        const nexor::ui::ScopedDialogs installed(dialogs);
        nexor::ui::Application application;
        MainWindowOptions given = options();
        given.database = c.database;
        EXPECT_EQ(bool(openHostSession(application, given, errStream)), c.opens);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown().front().kind, nexor::ui::MessageKind::Error);
        EXPECT_TRUE(dialogs.shown().front().text.startsWith(c.message)) << dialogs.shown().front().text.toStdString();
    }
}

// On the command line the module's boxes, and the errors of its entries, are one line each
// on stderr.
TEST_F(HostSessionTest, OnTheCommandLineBoxesAreLinesOnStderr) {
    environment.set("NEXOR_FAKE_DBSYNC_BOX", "Atenção:\n  confira a remessa");
    environment.set("NEXOR_FAKE_DBSYNC_ERROR", "Falha na sincronização");
    const nexor::host::CommandLineDialogs dialogs(errStream);
    nexor::ui::Application application;
    EXPECT_TRUE(openHostSession(application, options(), errStream));
    errStream.flush();
    EXPECT_EQ(err, QStringLiteral("warning: Atenção: confira a remessa\nerror: Falha na sincronização\n"));
}

} // namespace
