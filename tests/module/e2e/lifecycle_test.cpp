/*
 * End-to-end tests of the module's load, DBSync and LibExit entries against the demo database.
 * Hand-over rows are written to nexor.nexor_session with names prefixed *BDE*. Loading a
 * LoadedModule creates the application, the single windows and an unconnected Data_Base. DBSync
 * reads and deletes the hand-over rows, turns them into connection parameters and an active
 * language, and attaches the host's native handle; LibExit releases the objects. Free helpers
 * locate those objects by name, so each test can observe the module's state between entry calls.
 */
#include "loaded_module.h"

#include "core/db/database.h"
#include "core/db/database_error.h"
#include "core/errors.h"
#include "core/ui/application.h"
#include "core/ui/scripted_dialogs.h"
#include "support/erp_fixture.h"
#include "support/scoped_environment.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <sqlite3.h>

using namespace nexor;

namespace {

// One nexor_session row: name, c_value and n_value; the last gives the reading order.
struct HandOverRow {
    QString name;
    QString value;
    int order;
};

class ModuleLifecycleTest : public ErpFixture {
protected:
    void SetUp() override {
        useTestDeployment();
        session = &open(demoDatabase());
    }

    void writeHandOver(const std::vector<HandOverRow> &rows) {
        for (const HandOverRow &row : rows) {
            auto q = session->query(QStringLiteral("insert into nexor.nexor_session (name, c_value, n_value) values (:n, :c, :o)"));
            q->paramByName(QStringLiteral("n")).setAsString(row.name);
            q->paramByName(QStringLiteral("c")).setAsString(row.value);
            q->paramByName(QStringLiteral("o")).setAsInteger(row.order);
            q->execSql();
        }
    }
    // Counts only rows whose name starts with *BDE*, the ones DBSync consumes; other session rows
    // are ignored.
    int handOverRowsLeft() {
        return scalar(*session, QStringLiteral("select count(*) from nexor.nexor_session where name like '*BDE*%'")).toInt();
    }

    erp::ErpSession *session = nullptr;
};

// Loading alone reads no hand-over. The LANGUAGE=3 row stays and the language keeps its default of
// 1. The connection is unconnected, with default company 1, TNS protocol and no server or
// password, and F_Erro exists but is hidden.
TEST_F(ModuleLifecycleTest, LoadingCreatesTheModuleObjectsAndDoesNoDatabaseWork) {
    ASSERT_EQ(moduleConnection(), nullptr);
    writeHandOver({{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1}});
    LoadedModule module;

    db::Database *connection = moduleConnection();
    ASSERT_NE(connection, nullptr);
    EXPECT_FALSE(connection->isConnected());
    EXPECT_EQ(connection->params().value(QStringLiteral("default company")), QStringLiteral("1"));
    EXPECT_EQ(connection->params().value(QStringLiteral("NET PROTOCOL")), QStringLiteral("TNS"));
    EXPECT_FALSE(connection->params().value(QStringLiteral("SERVER NAME")).has_value());
    EXPECT_FALSE(connection->params().value(QStringLiteral("PASSWORD")).has_value());
    EXPECT_EQ(moduleLanguage(), 1);
    QWidget *errorDialog = moduleWindow(QStringLiteral("F_Erro"));
    ASSERT_NE(errorDialog, nullptr);
    EXPECT_FALSE(errorDialog->isVisible());
    EXPECT_EQ(handOverRowsLeft(), 1);
}

// Each row becomes a NAME=value line in n_value order with every *BDE* marker removed. The first
// LANGUAGE line sets the language when it parses as an integer, even out of range like 7;
// otherwise it stays 1. E.g. LANGUAGE=3 at order 2 and LANGUAGE=2 at order 1 give the lines
// LANGUAGE=2, LANGUAGE=3 and language 2.
TEST_F(ModuleLifecycleTest, DBSyncTakesTheHostsParametersAndLanguage) {
    const QString marker = QStringLiteral("*BDE*");
    const struct {
        const char *title;
        std::vector<HandOverRow> rows;
        QStringList lines;
        int language;
    } cases[] = {
        {"no rows", {}, {}, 1},
        {"English", {{marker + "LANGUAGE", "3", 1}}, {"LANGUAGE=3"}, 3},
        {"Spanish", {{marker + "LANGUAGE", "2", 1}}, {"LANGUAGE=2"}, 2},
        {"not a number", {{marker + "LANGUAGE", "inglês", 1}}, {"LANGUAGE=inglês"}, 1},
        {"no language line", {{marker + "USER NAME", "NEXOR", 1}}, {"USER NAME=NEXOR"}, 1},
        {"out of range passes unchanged", {{marker + "LANGUAGE", "7", 1}}, {"LANGUAGE=7"}, 7},
        {"in n_value order, the first of a name wins",
         {{marker + "LANGUAGE", "3", 2}, {marker + "LANGUAGE", "2", 1}, {marker + "SERVER NAME", "", 3}},
         {"LANGUAGE=2", "LANGUAGE=3", "SERVER NAME="},
         2},
        {"every marker removed", {{marker + "X" + marker + "Y", "v", 1}}, {"XY=v"}, 1},
        {"other session rows stay", {{"OTHER", "x", 1}, {marker + "LANGUAGE", "3", 2}}, {"LANGUAGE=3"}, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // Empties the session table so each case sees only its own rows.
        exec(*session, QStringLiteral("delete nexor.nexor_session"));
        writeHandOver(c.rows);
        LoadedModule module;
        module.dbSync(session->handle());
        db::Database *connection = moduleConnection();
        ASSERT_NE(connection, nullptr);
        EXPECT_EQ(connection->params().lines(), c.lines);
        EXPECT_EQ(moduleLanguage(), c.language);
        EXPECT_EQ(connection->nativeHandle(), session->handle());
        EXPECT_TRUE(connection->isConnected());
        EXPECT_EQ(handOverRowsLeft(), 0);
    }
    // Only the OTHER row of the last case survives, because DBSync deletes just the marked rows.
    EXPECT_EQ(scalar(*session, QStringLiteral("select count(*) from nexor.nexor_session")).toInt(), 1);
}

// The first DBSync consumed the rows, so the second finds none: the parameters become empty and
// the language returns to 1 rather than accumulating.
TEST_F(ModuleLifecycleTest, ASecondDBSyncSeesOnlyNewRows) {
    LoadedModule module;
    writeHandOver({{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1}});
    module.dbSync(session->handle());
    EXPECT_EQ(moduleLanguage(), 3);
    module.dbSync(session->handle());
    EXPECT_TRUE(moduleConnection()->params().isEmpty());
    EXPECT_EQ(moduleLanguage(), 1);
    EXPECT_TRUE(moduleConnection()->isConnected());
}

// A bare SQLite file has no nexor_session, so the read throws DatabaseError. Parameters and
// language keep their previous values, yet the native handle has already moved to the bare
// database and the error handler stays installed.
TEST_F(ModuleLifecycleTest, AFailingHandOverReadKeepsThePreviousParameters) {
    LoadedModule module;
    writeHandOver({{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1}, {QStringLiteral("*BDE*USER NAME"), QStringLiteral("NEXOR"), 2}});
    module.dbSync(session->handle());

    sqlite3 *bare = nullptr;
    ASSERT_EQ(sqlite3_open(dir.filePath(QStringLiteral("bare.db")).toUtf8().constData(), &bare), SQLITE_OK);
    EXPECT_THROW(module.dbSync(bare), db::DatabaseError);
    db::Database *connection = moduleConnection();
    EXPECT_EQ(connection->params().lines(), (QStringList{QStringLiteral("LANGUAGE=3"), QStringLiteral("USER NAME=NEXOR")}));
    EXPECT_EQ(moduleLanguage(), 3);
    EXPECT_EQ(connection->nativeHandle(), static_cast<void *>(bare));
    EXPECT_TRUE(moduleApplication()->hasErrorHandler());

    // Reattaching to the host session and exiting before sqlite3_close keeps the module from
    // holding a closed handle.
    module.dbSync(session->handle());  // back on the host's session
    module.libExit();
    sqlite3_close(bare);
}

// LibExit destroys the connection, F_Erro and the application; a second call is a no-op, and the
// host's own session still answers queries.
TEST_F(ModuleLifecycleTest, LibExitReleasesEverythingOnce) {
    LoadedModule module;
    module.dbSync(session->handle());
    module.libExit();
    EXPECT_EQ(moduleConnection(), nullptr);
    EXPECT_EQ(moduleWindow(QStringLiteral("F_Erro")), nullptr);
    EXPECT_EQ(moduleApplication(), nullptr);
    module.libExit();  // does nothing
    EXPECT_EQ(scalar(*session, QStringLiteral("select count(*) from dual")).toInt(), 1) << "the host's session stays open";
}

// The single windows in the order start-up makes them and LibExit releases them.
const QStringList kModuleWindows = {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                    "F_PesquisaGlobal5Report", "F_Erro"};

// Windows are destroyed in kModuleWindows order, and DataModule_Library, a child of the
// application, last.
TEST_F(ModuleLifecycleTest, LibExitReleasesTheModuleObjectsInTheirOrder) {
    LoadedModule module;
    QStringList released;
    for (const QString &name : kModuleWindows) {
        QWidget *window = moduleWindow(name);
        ASSERT_NE(window, nullptr) << name.toStdString();
        EXPECT_FALSE(window->isVisible());
        QObject::connect(window, &QObject::destroyed, [&released, name] { released << name; });
    }
    QObject *dataModule = moduleApplication()->findChild<QObject *>(QStringLiteral("DataModule_Library"));
    ASSERT_NE(dataModule, nullptr);
    QObject::connect(dataModule, &QObject::destroyed, [&released] { released << QStringLiteral("DataModule_Library"); });
    module.libExit();
    EXPECT_EQ(released, kModuleWindows + QStringList{"DataModule_Library"});
}

// No entry calls the column-search lookups; a host reaches them by name.
TEST_F(ModuleLifecycleTest, TheColumnSearchLookupsOpenByName) {
    // Open is called by name through the meta-object system. A zero-delay single shot clicks B_OK
    // once the lookup's loop runs, so the first row's NOME, UM, comes back; the two lookups differ
    // in argument count.
    LoadedModule module;
    module.dbSync(session->handle());
    const QString statement = QStringLiteral("select 'UM' \"NOME\", 1 \"N\" from dual union all select 'DOIS', 2 from dual");
    for (const char *name : {"F_PesquisaGlobal5", "F_PesquisaGlobal2"}) {
        QWidget *lookup = moduleWindow(QString::fromLatin1(name));
        ASSERT_NE(lookup, nullptr) << name;
        QTimer::singleShot(0, lookup, [lookup] { lookup->findChild<QAbstractButton *>(QStringLiteral("B_OK"))->click(); });
        QVariant result;
        const bool invoked = std::string(name) == "F_PesquisaGlobal5"
            ? QMetaObject::invokeMethod(lookup, "Open", Q_RETURN_ARG(QVariant, result), Q_ARG(QString, statement),
                                        Q_ARG(int, 1), Q_ARG(int, 1), Q_ARG(int, 3), Q_ARG(int, 1), Q_ARG(QString, QString()))
            : QMetaObject::invokeMethod(lookup, "Open", Q_RETURN_ARG(QVariant, result), Q_ARG(QString, statement),
                                        Q_ARG(int, 1), Q_ARG(int, 1), Q_ARG(int, 1), Q_ARG(int, 1));
        ASSERT_TRUE(invoked) << name;
        EXPECT_EQ(result.toString(), QStringLiteral("UM")) << name;
    }
}

// The report lookup takes its parameter record as a property and returns a list of texts.
TEST_F(ModuleLifecycleTest, TheReportLookupOpensByName) {
    // Parameters travel as the parametrosPesquisa property; ResultField 2 selects the NOME column,
    // so accepting the first row returns the list UM.
    LoadedModule module;
    module.dbSync(session->handle());
    QWidget *lookup = moduleWindow(QStringLiteral("F_PesquisaGlobal5Report"));
    ASSERT_NE(lookup, nullptr);
    lookup->setProperty("parametrosPesquisa",
                        QVariantMap{{"Sql", QStringLiteral("select 1 \"ID\", 'UM' \"NOME\" from dual union all select 2, 'DOIS' from dual")},
                                    {"ResultField", 2}});
    QTimer::singleShot(0, lookup, [lookup] { lookup->findChild<QAbstractButton *>(QStringLiteral("B_OK"))->click(); });
    QVariant result;
    ASSERT_TRUE(QMetaObject::invokeMethod(lookup, "Open", Q_RETURN_ARG(QVariant, result)));
    EXPECT_EQ(result.toStringList(), QStringList{QStringLiteral("UM")});
}

// Before DBSync no error handler exists: an Error becomes one plain error message with its text,
// and SilentAbort adds nothing, hence exactly one shown dialog.
TEST_F(ModuleLifecycleTest, BeforeDBSyncAnErrorInAWindowGetsAPlainMessage) {
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs scoped(dialogs);
    LoadedModule module;
    ui::Application *app = moduleApplication();
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(app->hasErrorHandler());
    app->guard(nullptr, [] { throw Error(QStringLiteral("Falha na janela")); });
    app->guard(nullptr, [] { throw SilentAbort(); });
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Falha na janela"));
}

// A translation file that cannot be read (here a folder by its name) fails the start-up; the
// host learns it from its first entry call.
TEST_F(ModuleLifecycleTest, AnUnreadableTranslationFileFailsTheStartUp) {
    // A directory at the translation file's path makes the read fail. DBSync reports it as a
    // FileError naming that path, and LibExit still releases the connection.
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    const QString path = own.filePath(QStringLiteral("traducaodevexpress.ini"));
    ASSERT_TRUE(QDir().mkpath(path));
    ScopedEnvironment environment;
    environment.set("NEXOR_TOOLKIT_TRANSLATION_FILE", path.toLocal8Bit());
    LoadedModule module;
    try {
        module.dbSync(session->handle());
        FAIL() << "DBSync ran";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    module.libExit();
    EXPECT_EQ(moduleConnection(), nullptr);
}

// The first module's destructor runs LibExit and unloads; a fresh load rebuilds an unconnected
// Data_Base with language 1, so nothing carries over.
TEST_F(ModuleLifecycleTest, ModuleCanBeLoadedAgainAfterUnloading) {
    {
        LoadedModule module;
        module.dbSync(session->handle());
    }
    LoadedModule again;
    EXPECT_NE(moduleConnection(), nullptr);
    EXPECT_FALSE(moduleConnection()->isConnected());
    EXPECT_EQ(moduleLanguage(), 1);
}

} // namespace
