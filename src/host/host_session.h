#pragma once

#include "erp/erp_session.h"
#include "host/module_loader.h"

namespace nexor::host {

// The company the session works for now, as the ERP's package tells it, and its name.
int currentCompany(const erp::ErpSession &session);
QString companyName(const erp::ErpSession &session, int company);

// Writes the parameters the patch module takes when DBSync binds it, as rows of the session
// table nexor.nexor_session named "*BDE*" and the parameter, numbered in n_value from 1:
// LANGUAGE (language), DEFAULT COMPANY (the session's current company), SERVER NAME (the
// database file, or the server's URI without any password, by which the module's connection
// would log in by itself) and USER NAME.
// No password is ever handed over. Rows left from an earlier write are replaced; the rows are
// committed on the session's own connection, private to the session.
void writeHandOverRows(erp::ErpSession &session, int language);


// The host's session on the ERP database with the patch module bound to it. The module is
// closed (LibExit, unload) before the session, whichever way this object goes.
class HostSession {
public:
    // Opens the session and, as the ERP does at login, enables the application role when the
    // user holds it; throws when the database or the user does not exist. The module is not
    // loaded yet.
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
