#include "host/module_loader.h"
#include "host/host_session.h"

#include "core/errors.h"
#include "erp/erp_session.h"
#include "host_fixture.h"

#include <QCoreApplication>
#include <QDir>

namespace {

using nexor::Error;
using nexor::FileError;
using nexor::erp::ErpSession;
using nexor::host::ModuleLoader;
using nexor::host::writeHandOverRows;

// The message of the error that action raises; empty when it succeeds.
template <class Failure, class Action>
QString messageOf(Action action) {
    try {
        action();
    } catch (const Failure &e) {
        return e.message();
    }
    return QString();
}

class ModuleLoaderTest : public FakeModuleFixture {};

// The module the build makes: bound to a session and released again, any number of times.
TEST_F(ModuleLoaderTest, RealModuleLoadsBindsAndUnloads) {
    ErpSession session(path, QStringLiteral("NEXOR"));
    ModuleLoader module(QStringLiteral(NEXOR_PATCH_LIBRARY));
    for (int round = 0; round < 2; ++round) {
        module.load();
        ASSERT_TRUE(module.isLoaded());
        writeHandOverRows(session, 1);
        module.dbSync(session.handle());
        EXPECT_EQ(messageOf<Error>([&] { module.entry<void (*)(void *)>("ex_nao_existe"); }),
                  QStringLiteral("O módulo %1 não tem a entrada ex_nao_existe").arg(module.fileName()));
        module.close();
        EXPECT_FALSE(module.isLoaded());
    }
    EXPECT_TRUE(messageOf<Error>([&] { module.dbSync(session.handle()); }).contains(QStringLiteral("não está carregado")));
}

TEST_F(ModuleLoaderTest, DefaultFileIsBesideTheExecutableUnlessTheEnvironmentNamesOne) {
    environment.unset("NEXOR_PATCH_MODULE");
    EXPECT_EQ(ModuleLoader::defaultFileName(), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("nexorpatch")));
    environment.set("NEXOR_PATCH_MODULE", NEXOR_FAKE_MODULE);
    EXPECT_EQ(ModuleLoader::defaultFileName(), QStringLiteral(NEXOR_FAKE_MODULE));
}

// LibExit runs once, on close or else on destruction, after every DBSync.
TEST_F(ModuleLoaderTest, LibExitRunsOnceOnClose) {
    ErpSession session(path, QStringLiteral("NEXOR"));
    {
        ModuleLoader module(QStringLiteral(NEXOR_FAKE_MODULE));
        module.load();
        module.dbSync(session.handle());
        module.dbSync(session.handle());
        module.close();
        module.close();
    }
    {
        ModuleLoader module(QStringLiteral(NEXOR_FAKE_MODULE));
        module.load();
    }
    EXPECT_EQ(calls(), (QStringList{"DBSync", "DBSync", "LibExit", "LibExit"}));
}

TEST_F(ModuleLoaderTest, LoadFailuresNameTheFileOrTheEntry) {
    ModuleLoader missingFile(dir.filePath(QStringLiteral("libnada.so")));
    const QString fileMessage = messageOf<FileError>([&] { missingFile.load(); });
    EXPECT_TRUE(fileMessage.startsWith(QStringLiteral("Não foi possível carregar o módulo %1").arg(dir.filePath(QStringLiteral("libnada.so")))))
        << fileMessage.toStdString();

    ModuleLoader withoutLibExit(QStringLiteral(NEXOR_FAKE_MODULE_WITHOUT_LIBEXIT));
    EXPECT_EQ(messageOf<Error>([&] { withoutLibExit.load(); }),
              QStringLiteral("O módulo %1 não tem a entrada LibExit").arg(withoutLibExit.fileName()));
    EXPECT_FALSE(withoutLibExit.isLoaded());
    EXPECT_FALSE(QLibrary(QStringLiteral(NEXOR_FAKE_MODULE_WITHOUT_LIBEXIT)).isLoaded());
}

// The module's errors reach the host as the error family with their message; a failing LibExit
// still unloads the module, and its error outlives it.
TEST_F(ModuleLoaderTest, ErrorsOfTheEntriesReachTheHost) {
    environment.set("NEXOR_FAKE_DBSYNC_ERROR", "Falha na sincronização");
    environment.set("NEXOR_FAKE_LIBEXIT_ERROR", "Falha na saída");
    ErpSession session(path, QStringLiteral("NEXOR"));
    ModuleLoader module(QStringLiteral(NEXOR_FAKE_MODULE));
    module.load();
    EXPECT_EQ(messageOf<Error>([&] { module.dbSync(session.handle()); }), QStringLiteral("Falha na sincronização"));
    EXPECT_EQ(messageOf<Error>([&] { module.close(); }), QStringLiteral("Falha na saída"));
    EXPECT_FALSE(module.isLoaded());
    EXPECT_EQ(calls(), (QStringList{"DBSync", "LibExit"}));
}

// What an entry throws reaches the caller as a copy that outlives the module, even when its
// text was a literal of the module's code.
TEST_F(ModuleLoaderTest, FailuresOfTheEntriesOutliveTheModule) {
    const struct {
        const char *entry;
        QString message;  // empty for the silent abort
    } cases[] = {
        {"ex_remessa_custodia_cheque_bradesco", QStringLiteral("Remessa recusada pelo módulo")},
        {"ex_retorno_custodia_cheque_bradesco", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        std::exception_ptr failure;
        {
            ModuleLoader module(QStringLiteral(NEXOR_FAKE_MODULE));
            module.load();
            try {
                module.call([&] { module.entry<void (*)(void *)>(c.entry)(nullptr); });
            } catch (...) {
                failure = std::current_exception();
            }
        }
        ASSERT_TRUE(failure);
        ASSERT_FALSE(QLibrary(QStringLiteral(NEXOR_FAKE_MODULE)).isLoaded());
        if (c.message.isEmpty())
            EXPECT_THROW(std::rethrow_exception(failure), nexor::SilentAbort);
        else
            EXPECT_EQ(messageOf<Error>([&] { std::rethrow_exception(failure); }), c.message);
    }
}

} // namespace
