#include "module/api/nexor_patch.h"
#include "module/patch_module/patch_module.h"
#include "core/errors.h"
#include "module/custody/remittance_file_writer.h"
#include "module/custody/return_file_reader.h"
#include "module/occurrences/open_occurrence_list.h"

namespace {
// Start-up runs when the host loads the library; whatever LibExit did not release goes
// when the library is unloaded.
struct LibraryLifetime {
    LibraryLifetime() { nexor::patch::PatchModule::instance().startUp(); }
    ~LibraryLifetime() { nexor::patch::PatchModule::instance().unload(); }
};
const LibraryLifetime g_libraryLifetime;

// The window that the host's variable holds, once the module is usable.
template <typename Window>
Window &hostWindow(Window *const *variable) {
    nexor::patch::PatchModule::instance().checkUsable();
    if (!variable || !*variable) throw nexor::Error(QStringLiteral("O host não informou a janela"));
    return **variable;
}
} // namespace

extern "C" {

NEXOR_PATCH_EXPORT void DBSync(void *, void *databaseHandle, void *) {
    nexor::patch::PatchModule::instance().dbSync(databaseHandle);
}

NEXOR_PATCH_EXPORT void LibExit(void) { nexor::patch::PatchModule::instance().libExit(); }

NEXOR_PATCH_EXPORT void Ex_F_OcorrenciaPagar(void *, unsigned char modal) {
    nexor::patch::PatchModule &module = nexor::patch::PatchModule::instance();
    module.checkUsable();
    nexor::patch::AbreOcorrenciaPagar(module.application(), module.context(), modal != 0);
}

NEXOR_PATCH_EXPORT void ex_remessa_custodia_cheque_bradesco(nexor::patch::CustodyRemittanceWindow *const *window) {
    nexor::patch::RemessaCustodiaChequeBradesco(hostWindow(window));
}

NEXOR_PATCH_EXPORT void ex_retorno_custodia_cheque_bradesco(nexor::patch::CustodyReturnWindow *const *window) {
    nexor::patch::RetornoCustodiaChequeBradesco(hostWindow(window));
}

} // extern "C"
