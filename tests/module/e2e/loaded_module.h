#pragma once

#include "module/api/nexor_patch.h"

#include <QLibrary>
#include <QString>

namespace nexor::db {
class Database;
}
namespace nexor::ui {
class Application;
}

// The built module, loaded and driven through its entries as the host does.
class LoadedModule {
public:
    LoadedModule();
    ~LoadedModule();  // LibExit unless the test called it, then unload
    LoadedModule(const LoadedModule &) = delete;
    LoadedModule &operator=(const LoadedModule &) = delete;

    void dbSync(void *databaseHandle) { m_dbSync(nullptr, databaseHandle, nullptr); }
    // Ex_F_OcorrenciaPagar: the occurrence register, modal or not.
    void ocorrenciaPagar(bool modal) { m_ocorrenciaPagar(nullptr, modal ? 1 : 0); }
    void libExit() {
        m_libExit();
        m_exited = true;
    }

private:
    QLibrary m_library;
    nexor::patch::DBSyncEntry m_dbSync = nullptr;
    nexor::patch::LibExitEntry m_libExit = nullptr;
    nexor::patch::OcorrenciaPagarEntry m_ocorrenciaPagar = nullptr;
    bool m_exited = false;
};

// What the loaded module shows of itself in the process: its connection in the shared
// registry, its application object under the QApplication, its single windows.
nexor::db::Database *moduleConnection();
nexor::ui::Application *moduleApplication();
int moduleLanguage();
QWidget *moduleWindow(const QString &name);
