#pragma once

#include "core/db/postgres/postgres_translation.h"

#include <QStringList>
#include <optional>

namespace nexor::db::postgres {

// A role with a password on the server. The server's roles have no password of their own: a
// login that holds a role may always SET ROLE to it. So the rights a role with a password
// grants to write are gated in each ERP database:
//
// - nexor_ora.role_verifier keeps, per role, the salted verifier of its password (the same
//   form as the embedded engine's: salt$sha256(salt$sha256(password)), in hex). Only the
//   database's owner reads it.
// - nexor_ora.enable_role(role, password), a definer-rights routine, checks the login holds
//   the role and the password matches the verifier, and then marks the session: a temporary
//   table of the owner's, which ends with the session (or with the transaction that made it,
//   when that is rolled back), and which no other login can make.
// - Every table on which a role is granted INSERT, UPDATE or DELETE has a statement trigger
//   that refuses a write (42501, ORA-01031) made as a role with a verifier, or by a login that
//   inherits its rights, from a session that lacks the mark. The owner's routines write as the
//   owner and pass.
//
// So SET ROLE alone, as a clerk with psql could type it, enables the role's reading but none
// of its writing; the ERP's SET ROLE ... IDENTIFIED BY runs enable_role first.
QStringList roleGateStatements();

// SET ROLE role [IDENTIFIED BY password], or SET ROLE NONE (role empty): the session's marks
// go, the role's password is checked and marked, and the server's role is set. The password
// is bound as a parameter: it is never part of a text the server receives or logs.
PostgresTranslation setRoleTranslation(const QString &role, const std::optional<QString> &password);

// Keeps the verifier of a role's password for this database (CREATE ROLE ... IDENTIFIED BY);
// the verifier is bound as a parameter.
PostgresStatement storeVerifierStatement(const QString &role, const QString &password);

// Refuses (42501) a GRANT on the object by one who has not the rights of its owner, where the
// server's own GRANT would only warn that it granted nothing.
QString checkMayGrantStatement(const QString &object);

// Puts the gate on a table (object: its quoted name); a view is left as it is.
QString gateWritesStatement(const QString &object);

} // namespace nexor::db::postgres
