#pragma once

#include <QPointer>

namespace nexor::patch {

class TDataModule_Library;
class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;

// What a window of the module is given when it is made: the lookup dialogs every window
// shares and the data module, whose connection "Data_Base" is the session the windows work
// on. The library object fills it at start-up and empties it in LibExit; a test fills what
// the windows under test use. A window keeps a reference, so the context outlives it.
struct ModuleContext {
    QPointer<TDataModule_Library> DataModule_Library;
    QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;
    QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;
    QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;
    QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;
};

} // namespace nexor::patch
