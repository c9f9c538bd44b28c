#pragma once

#include <QHash>
#include <QString>
#include <optional>

struct sqlite3;

namespace nexor::db::sqlite {

// What the session's user may do, as the ERP's server decides it. The dictionary says who
// is who: SYS.USER$ lists users and roles, SYS.SYSAUTH$ the roles granted to each, and
// ORA$GRANT the object privileges (GRANT ... ON object TO grantee).
//
// - A user who holds the role DBA owns the database: he alone runs DDL and TRUNCATE and
//   writes the dictionary, the roles and the grants.
// - Any other user reads every table and writes a table only with INSERT, UPDATE or DELETE
//   granted on it to himself, to PUBLIC or to the role his session has enabled.
// - A handle without a user (the installation opening its file), or a database that keeps
//   no users or no grants (one made before there were privileges), is not restricted.
// - Nobody reads a role's stored verifier: it never leaves the engine.
class SessionPrivileges {
public:
    // The standing of the user with the role enabled (empty: none), read from the database.
    static SessionPrivileges load(sqlite3 *db, const QString &user, const QString &enabledRole);
    // A user who writes nothing: the standing when the dictionary cannot tell.
    static SessionPrivileges readOnly();

    // True when the session may do everything (but read a verifier).
    bool isOwner() const { return !m_restricted || m_owner; }

    // SQLite's authorizer verdict (SQLITE_OK or SQLITE_DENY) for one action of a statement
    // being prepared: object and detail are the action's third and fourth arguments;
    // definerRights is true for an action of a trigger or a view, which runs with the
    // rights of its owner.
    int authorize(int action, const char *object, const char *detail, bool definerRights) const;

private:
    bool m_restricted = false;
    bool m_owner = false;
    QHash<QString, unsigned> m_granted;  // stored table name (upper case) -> privileges
};

// Checks SET ROLE for the session's user: the role exists, is granted to the user (when the
// database keeps grants and the session has a user) and, when it has a password, digest is
// the digest of that password. Throws ORA-01919, ORA-01924 or ORA-01979 naming only the role.
void checkRoleMayBeEnabled(sqlite3 *db, const QString &user, const QString &role, const std::optional<QString> &digest);

} // namespace nexor::db::sqlite
