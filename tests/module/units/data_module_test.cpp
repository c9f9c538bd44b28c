/*
 * Tests the library data module: its state right after construction, where it looks for the
 * toolkit translation file, logging in through its own connection, and loading that translation
 * file. The fixture chooses a test deployment and keeps the demo database's name. logIn fills the
 * connection's parameters from the given lines, adds the server and user, and opens it. Each test
 * that logs in builds its own module and calls logIn before it checks the session.
 */
#include "core/db/database.h"
#include "core/db/database_error.h"
#include "core/errors.h"
#include "support/scoped_environment.h"
#include "core/i18n/language_dispatcher.h"
#include "core/i18n/toolkit_localizer.h"
#include "core/i18n/toolkit_texts.h"
#include "module/session/data_module.h"
#include "module/session/database_routines.h"
#include "support/erp_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace nexor;
using namespace nexor::patch;

namespace {

class DataModuleTest : public ErpFixture {
protected:
    // The test deployment is chosen before demoDatabase() is called, and the name it returns is
    // what logIn later writes as SERVER NAME.
    void SetUp() override {
        useTestDeployment();
        database = demoDatabase();
    }
    // The data module's connection logging in by itself, as before the host's DBSync.
    void logIn(TDataModule_Library &dataModule, const QStringList &parameters) {
        // The given lines go in first, so SERVER NAME and USER NAME are the last values written,
        // whatever the lines carried.
        dataModule.Database1->params().setLines(parameters);
        dataModule.Database1->params().setValue(QStringLiteral("SERVER NAME"), database);
        dataModule.Database1->params().setValue(QStringLiteral("USER NAME"), QStringLiteral("NEXOR"));
        dataModule.Database1->open();
    }
    QString database;
};

// Languages are numbered from 1 in the dispatcher's list order, so an active language of 1 means
// the first entry, Portuguese. The module starts disconnected and with the toolkit localizer off.
TEST_F(DataModuleTest, CreatedClosedInPortugueseWithTheBuiltInParameters) {
    TDataModule_Library dataModule;
    EXPECT_EQ(dataModule.objectName(), QStringLiteral("DataModule_Library"));
    EXPECT_EQ(dataModule.siLangDispatcher_Main->activeLanguage(), 1);
    EXPECT_EQ(dataModule.siLangDispatcher_Main->languages(),
              (QStringList{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}));
    EXPECT_FALSE(dataModule.Database1->isConnected());
    // Building the module registers its connection under the name "data_base", and lookup by that
    // name returns the same object.
    EXPECT_EQ(db::Database::find(QStringLiteral("data_base")), dataModule.Database1);
    EXPECT_EQ(dataModule.Database1->params().value(QStringLiteral("BATCH COUNT")), QStringLiteral("200"));
    // The built-in parameters leave the schema cache directory empty.
    EXPECT_EQ(dataModule.Database1->params().value(QStringLiteral("SCHEMA CACHE DIR")), QString());
    EXPECT_FALSE(dataModule.cxLocalizer->isActive());
}

// ScopedEnvironment restores the variable when the test ends. Unset, the path is
// traducaodevexpress.ini in the executable's directory; set, the variable's value is used exactly
// as given.
TEST_F(DataModuleTest, TheToolkitTranslationFileIsBesideTheExecutableUnlessTheEnvironmentNamesOne) {
    ScopedEnvironment environment;
    environment.unset("NEXOR_TOOLKIT_TRANSLATION_FILE");
    EXPECT_EQ(TDataModule_Library::localizerFilePath(),
              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini")));
    environment.set("NEXOR_TOOLKIT_TRANSLATION_FILE", "/tmp/elsewhere/textos.ini");
    EXPECT_EQ(TDataModule_Library::localizerFilePath(), QStringLiteral("/tmp/elsewhere/textos.ini"));
}

// Each case gives the connection's extra parameter lines and the company expected after login.
// DEFAULT COMPANY=2 gives 2; a missing line or a value that is not a number ("dois") gives 1.
TEST_F(DataModuleTest, LoggingInByItselfEnablesTheRoleAndSetsTheDefaultCompany) {
    const struct {
        const char *title;
        QStringList parameters;
        int company;
    } cases[] = {
        {"given", {QStringLiteral("DEFAULT COMPANY=2")}, 2},
        {"missing", {}, 1},
        {"not a number", {QStringLiteral("DEFAULT COMPANY=dois")}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // A new module for each case, destroyed at the end of the iteration, so no session state
        // carries over from the case before.
        TDataModule_Library dataModule;
        logIn(dataModule, c.parameters);
        EXPECT_EQ(GetEmpresaAtual().toInt(), c.company);
        // SetEmpresa switches the current company after login, whatever the default was.
        dataModule.SetEmpresa(1);
        EXPECT_EQ(GetEmpresaAtual().toInt(), 1);
    }
}

// The role password is taken from NEXOR_ROLE_PASSWORD. A wrong one must raise an Error whose
// message does not contain the password text.
TEST_F(DataModuleTest, AWrongRolePasswordFailsTheLoginWithoutShowingIt) {
    const QByteArray wrong = "WRONGPASSWORD123";
    ScopedEnvironment environment;
    environment.set("NEXOR_ROLE_PASSWORD", wrong);
    TDataModule_Library dataModule;
    try {
        logIn(dataModule, TDataModule_Library::builtInParameters());
        // Reached only if the login succeeded.
        FAIL() << "logged in";
    } catch (const Error &e) {
        EXPECT_FALSE(e.message().contains(QString::fromLatin1(wrong))) << e.message().toStdString();
    }
    // The failed login leaves the connection closed.
    EXPECT_FALSE(dataModule.Database1->isConnected());
}

// The file has two sections, Portuguese then English. With the file loaded, the toolkit text is
// looked up in the second section, so MsgDlgYes becomes "&Yes".
TEST_F(DataModuleTest, TheLocalizerFileTranslatesTheToolkitInItsSecondLanguage) {
    const QString path = dir.filePath(QStringLiteral("traducaodevexpress.ini"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The braces close the file before LoadLocalizer reads it.
        file.write("[Português]\nMsgDlgYes=&Sim\n\n[English]\nMsgDlgYes=&Yes\n");
    }
    TDataModule_Library dataModule;
    // A missing file returns normally and leaves the localizer inactive.
    dataModule.LoadLocalizer(dir.filePath(QStringLiteral("nao_existe.ini")));
    EXPECT_FALSE(dataModule.cxLocalizer->isActive());
    dataModule.LoadLocalizer(path);
    EXPECT_TRUE(dataModule.cxLocalizer->isActive());
    // The second argument is the fallback; it is returned once the localizer is deactivated.
    EXPECT_EQ(i18n::toolkitText(QStringLiteral("MsgDlgYes"), QStringLiteral("&Sim")), QStringLiteral("&Yes"));
    dataModule.cxLocalizer->deactivate();
    EXPECT_EQ(i18n::toolkitText(QStringLiteral("MsgDlgYes"), QStringLiteral("&Sim")), QStringLiteral("&Sim"));

    // A separate module, because the first one already has an active localizer.
    TDataModule_Library another;
    // A path that exists but is a directory raises FileError instead of being skipped like a
    // missing file.
    EXPECT_THROW(another.LoadLocalizer(dir.path()), FileError);  // a folder cannot be read
}

} // namespace
