/*
 * Loads the module library for a test, resolves its three entries and, when destroyed, runs
 * LibExit unless already exited before unloading. Free helpers locate the module's objects by
 * object name inside the running application.
 */
#include "loaded_module.h"

#include "core/db/database.h"
#include "core/i18n/language_dispatcher.h"
#include "core/ui/application.h"

#include <QApplication>
#include <QWidget>
#include <stdexcept>

// Throws if loading fails or any entry is missing, so a constructed instance always holds all
// three.
LoadedModule::LoadedModule() : m_library(QStringLiteral(NEXOR_PATCH_LIBRARY)) {
    if (!m_library.load()) throw std::runtime_error(m_library.errorString().toStdString());
    m_dbSync = reinterpret_cast<nexor::patch::DBSyncEntry>(m_library.resolve("DBSync"));
    m_libExit = reinterpret_cast<nexor::patch::LibExitEntry>(m_library.resolve("LibExit"));
    m_ocorrenciaPagar = reinterpret_cast<nexor::patch::OcorrenciaPagarEntry>(m_library.resolve("Ex_F_OcorrenciaPagar"));
    if (!m_dbSync || !m_libExit || !m_ocorrenciaPagar) throw std::runtime_error("entries missing");
}

LoadedModule::~LoadedModule() {
    // LibExit is skipped once m_exited is set, then the library is unloaded.
    if (!m_exited) m_libExit();
    m_library.unload();
}

nexor::db::Database *moduleConnection() { return nexor::db::Database::find(QStringLiteral("Data_Base")); }

nexor::ui::Application *moduleApplication() {
    return qApp->findChild<nexor::ui::Application *>(QStringLiteral("NexorPatchApplication"), Qt::FindDirectChildrenOnly);
}

int moduleLanguage() {
    nexor::ui::Application *app = moduleApplication();
    auto *dispatcher = app ? app->findChild<nexor::i18n::LanguageDispatcher *>(QStringLiteral("siLangDispatcher_Main")) : nullptr;
    // -1 when no application or dispatcher exists, e.g. after LibExit.
    return dispatcher ? dispatcher->activeLanguage() : -1;
}

QWidget *moduleWindow(const QString &name) {
    // Returns the first top-level widget with that object name, or null.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}
