#pragma once

#include "module/framework/windows/module_context.h"

#include <QPointer>
#include <exception>
#include <memory>

class QApplication;

namespace nexor::ui {
class Application;
}

namespace nexor::patch {

class TF_Erro;

// The loaded module: its application object and the module-wide windows and data module,
// from start-up to LibExit.
class PatchModule {
public:
    static PatchModule &instance();

    // Runs when the library is loaded. A failure is kept and raised by the first entry
    // called, since a library's loading cannot fail on its behalf.
    void startUp() noexcept;
    void dbSync(void *databaseHandle);
    void libExit();
    // When the library goes without LibExit, releases what is left as LibExit would.
    void unload() noexcept;

    ui::Application &application();
    // Raises the start-up failure, or refuses a call after LibExit.
    void checkUsable() const;

    // What the module's windows are given when they are made: the lookups and the data
    // module, made at start-up and released by LibExit.
    const ModuleContext &context() const { return m_context; }


private:
    PatchModule() = default;
    void createModuleObjects();
    void initializeToolkit();
    void finalizeToolkit();

    // Made at start-up and released by LibExit in this order: the lookups, the error dialog,
    // the data module.
    ModuleContext m_context;
    QPointer<TF_Erro> F_Erro;
    std::unique_ptr<QApplication> m_ownApplication;
    QPointer<ui::Application> m_application;
    std::exception_ptr m_startUpFailure;
    bool m_toolkitInitialized = false;
    bool m_released = false;
};

} // namespace nexor::patch
