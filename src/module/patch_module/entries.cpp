#include "module/patch_module/nexor_patch.h"
#include "module/patch_module/patch_module.h"

namespace {
// Start-up runs when the host loads the library; whatever LibExit did not release goes
// when the library is unloaded.
struct LibraryLifetime {
    LibraryLifetime() { nexor::patch::PatchModule::instance().startUp(); }
    ~LibraryLifetime() { nexor::patch::PatchModule::instance().unload(); }
};
const LibraryLifetime g_libraryLifetime;
} // namespace

extern "C" {

NEXOR_PATCH_EXPORT void DBSync(void *, void *databaseHandle, void *) {
    nexor::patch::PatchModule::instance().dbSync(databaseHandle);
}

NEXOR_PATCH_EXPORT void LibExit(void) { nexor::patch::PatchModule::instance().libExit(); }

} // extern "C"
