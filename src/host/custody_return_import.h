#pragma once

#include <QString>

namespace nexor::erp {
class ErpSession;
}
namespace nexor::patch {
class CustodyReturnWindow;
}

namespace nexor::host {

class ModuleLoader;

struct CustodyReturnResult {
    qint64 id = 0;  // ID_CUSTODIA_CHEQUE_RETORNO of the new return row
    int items = 0;  // the return items the module imported
};

// The import of one return file through the module, for the window and the command line
// alike. Everything happens in one transaction on the host's session: the new return row,
// the items the module appends and applies. They are committed when the module accepts the
// whole file; otherwise everything is rolled back and the window's item cache discarded.
class CustodyReturnImport {
public:
    CustodyReturnImport(erp::ErpSession &session, ModuleLoader &module) : m_session(session), m_module(module) {}

    // Registers filePath (a full path) as a return file of the account, opens the window's
    // datasets on it and calls the module's entry. On success the window's items show what
    // was imported. Throws when the account does not exist, passes the entry's errors on
    // (a refusal as SilentAbort, after the module showed its message).
    CustodyReturnResult run(patch::CustodyReturnWindow &window, qint64 account, const QString &filePath);

private:
    void checkAccount(qint64 account) const;
    qint64 insertReturn(qint64 account, const QString &filePath) const;
    void callEntry(patch::CustodyReturnWindow &window);

    erp::ErpSession &m_session;
    ModuleLoader &m_module;
};

} // namespace nexor::host
