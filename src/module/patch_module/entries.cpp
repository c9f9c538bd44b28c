#include "module/patch_module/nexor_patch.h"

extern "C" {

NEXOR_PATCH_EXPORT void DBSync(void *, void *, void *) {}

NEXOR_PATCH_EXPORT void LibExit(void) {}

} // extern "C"
