#pragma once

namespace nexor::erp {
class ErpSession;
}

namespace nexor::host {

// The company the session works for now, as the ERP's package tells it.
int currentCompany(const erp::ErpSession &session);

} // namespace nexor::host
