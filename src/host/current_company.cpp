/*
 * Returns the session's current company: the first field of a one-row package query, narrowed to
 * int.
 */
#include "host/current_company.h"

#include "core/db/query.h"
#include "erp/erp_session.h"

namespace nexor::host {

int currentCompany(const erp::ErpSession &session) {
    const auto query = session.query(QStringLiteral("SELECT nexor.pkg_nexor.get_empresa FROM dual"));
    query->open();
    return int(query->field(0).asInteger());
}

} // namespace nexor::host
