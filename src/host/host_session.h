#pragma once

#include "erp/erp_session.h"
#include "host/module_loader.h"

namespace nexor::host {

// The host's session on the ERP database with the patch module bound to it. The module is
// closed (LibExit, unload) before the session, whichever way this object goes.
class HostSession {
public:
    // Opens the session; throws when the database or the user does not exist. The module is
    // not loaded yet.
    HostSession(const QString &databasePath, const QString &user, int language,
                const QString &moduleFileName = ModuleLoader::defaultFileName());

    erp::ErpSession &session() { return m_session; }
    ModuleLoader &module() { return m_module; }
    int language() const { return m_language; }

    // Loads the module and binds it to the session (sync()).
    void start();
    // Writes the hand-over rows and calls DBSync with the session's handle.
    void sync();
    // LibExit and unload; the session stays open.
    void closeModule() { m_module.close(); }

private:
    erp::ErpSession m_session;
    ModuleLoader m_module;
    int m_language;
};

} // namespace nexor::host
