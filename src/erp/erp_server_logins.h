#pragma once

struct pg_conn;

namespace nexor::erp {

// On a server the ERP's users are the server's logins: every user of SYS.USER$ but SYS and
// SYSTEM gets a login of his name in lower case when the server has none (roles are the whole
// server's), holding NEXOR_USER when SYS.SYSAUTH$ grants it to him, to be enabled with SET ROLE
// as on the ERP's server; a holder of DBA gets every right on the ERP's schemas. The logins
// have no password: a test server trusts its own socket; a real one is told how each clerk
// logs in (a password, or the server's other methods) by its administrator.
void grantServerLogins(pg_conn *conn);

// The login of NEXOR becomes the owner of the ERP's schemas, of everything in them and of
// nexor_ora, as NEXOR owns them on the ERP's server: he alone runs DDL there, and the package
// routines run with his rights (not with those of the administrator who made the database).
// Runs after grantServerLogins, which makes the login.
void handOverToOwner(pg_conn *conn);

} // namespace nexor::erp
