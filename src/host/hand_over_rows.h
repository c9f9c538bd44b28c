#pragma once

namespace nexor::erp {
class ErpSession;
}

namespace nexor::host {

// Writes the parameters the patch module takes when DBSync binds it, as rows of the session
// table nexor.nexor_session named "*BDE*" and the parameter, numbered in n_value from 1:
// LANGUAGE (language), DEFAULT COMPANY (the session's current company), SERVER NAME (the
// database file, by which the module's connection would log in by itself) and USER NAME.
// No password is ever handed over. Rows left from an earlier write are replaced; the rows are
// committed on the session's own connection, private to the session.
void writeHandOverRows(erp::ErpSession &session, int language);

} // namespace nexor::host
