#pragma once

#include <QPointer>
#include <exception>
#include <memory>

class QApplication;

namespace nexor::ui {
class Application;
}

namespace nexor::patch {

class TDataModule_Library;
class TF_Erro;
class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;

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

    // Made at start-up and released by LibExit, in this order.
    QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;
    QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;
    QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;
    QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;
    QPointer<TF_Erro> F_Erro;
    QPointer<TDataModule_Library> DataModule_Library;

private:
    PatchModule() = default;
    void createModuleObjects();
    void initializeToolkit();
    void finalizeToolkit();

    std::unique_ptr<QApplication> m_ownApplication;
    QPointer<ui::Application> m_application;
    std::exception_ptr m_startUpFailure;
    bool m_toolkitInitialized = false;
    bool m_released = false;
};

} // namespace nexor::patch
