#pragma once
// The entries of libnexorpatch, for hosts that load it at run time.
//
// Every entry must be called on the thread that runs the host's windows. None returns a value.
// The entries catch no errors: an error inside an entry leaves it as a C++ exception derived
// from std::exception (nexor::Error and its kinds carry the message) into the host's call, so
// the host calls them inside try/catch. Host and module share the C++ runtime and
// libnexorcore. Errors raised inside the module's windows never leave through an entry: the
// module's own handler shows them.
//
// The module needs a QApplication. It uses the host's when there is one when it is loaded,
// and otherwise makes its own, which LibExit releases.

#if defined(_WIN32)
#define NEXOR_PATCH_EXPORT __declspec(dllexport)
#else
#define NEXOR_PATCH_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// Binds the module to the host's database session: databaseHandle is the host's open session
// handle (for the embedded engine, its sqlite3*). The module takes its connection parameters
// and language from the hand-over rows the host wrote into nexor.nexor_session (names
// beginning with "*BDE*", ordered by n_value) and deletes them. May be called again.
// reserved1 and reserved2 are accepted and ignored.
NEXOR_PATCH_EXPORT void DBSync(void *reserved1, void *databaseHandle, void *reserved2);

// Releases everything the module made. Call once before unloading; a second call does
// nothing. No other entry may be called after it.
NEXOR_PATCH_EXPORT void LibExit(void);

} // extern "C"

namespace nexor::patch {
// The entries' types, for QLibrary::resolve.
using DBSyncEntry = void (*)(void *, void *, void *);
using LibExitEntry = void (*)();
inline constexpr const char *kLibraryName = "nexorpatch";  // libnexorpatch.so
} // namespace nexor::patch
