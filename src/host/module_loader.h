#pragma once

#include "module/api/nexor_patch.h"

#include <QLibrary>
#include <QString>
#include <functional>
#include <type_traits>

namespace nexor::host {

// The patch module, loaded at run time as the ERP loads its patch (the host never links it).
// load() resolves DBSync and LibExit; further entries are resolved by their exact names with
// entry(). close() calls LibExit once and unloads; the destructor closes too.
//
// The entries may throw (see nexor_patch.h). dbSync() and call() let the error through for
// the caller to show, as a copy made by the host's code that outlives the module (the
// original's text may live in the module's code); close() unloads even when LibExit fails and
// then throws such a copy of the failure.
class ModuleLoader {
public:
    explicit ModuleLoader(const QString &fileName = defaultFileName());
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader &) = delete;
    ModuleLoader &operator=(const ModuleLoader &) = delete;

    // The file named by NEXOR_PATCH_MODULE, else libnexorpatch beside the host's executable.
    static QString defaultFileName();

    QString fileName() const { return m_library.fileName(); }
    bool isLoaded() const { return m_loaded; }

    // Loads the library and resolves its binding entries; throws when the file cannot be
    // loaded or an entry is missing (the library is then unloaded). Nothing when loaded.
    void load();

    // The entry of that exact name, as a pointer to a function of type Entry; throws naming
    // the entry when the module lacks it, and when the module is not loaded.
    template <class Entry>
    Entry entry(const char *name) {
        static_assert(std::is_pointer_v<Entry> && std::is_function_v<std::remove_pointer_t<Entry>>,
                      "Entry is a pointer to a function");
        return reinterpret_cast<Entry>(resolve(name));
    }

    // Whether the loaded module has the entry of that exact name.
    bool hasEntry(const char *name) { return m_loaded && m_library.resolve(name); }

    // DBSync with the host's open session handle, through call().
    void dbSync(void *databaseHandle);

    // Runs a call of an entry; what it throws leaves as a copy made by the host's code (a
    // SilentAbort stays one), so that the caller may show it after the module is gone.
    void call(const std::function<void()> &entryCall);

    // LibExit, then unloads. Nothing when not loaded.
    void close();

private:
    QFunctionPointer resolve(const char *name);
    void checkLoaded() const;

    QLibrary m_library;
    bool m_loaded = false;
    patch::DBSyncEntry m_dbSync = nullptr;
    patch::LibExitEntry m_libExit = nullptr;
};

} // namespace nexor::host
