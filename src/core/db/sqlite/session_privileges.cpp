/*
 * Builds a session's privileges from the dictionary tables and answers SQLite's authorizer for
 * each action. load first decides whether the session is restricted at all, then whether the user
 * holds DBA. Only for other users does it gather the object grants to the user, to PUBLIC and to
 * the enabled role into a bitmask per object. authorize passes reads except a role's password
 * hash, checks the mask for INSERT, UPDATE and DELETE, and denies everything else to non-owners.
 * checkRoleMayBeEnabled checks SET ROLE against ORA$ROLE and the user's role grants.
 */
#include "core/db/sqlite/session_privileges.h"

#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/functions/sql_values.h"
#include "core/db/sqlite/prepared_statement.h"

#include <QStringList>
#include <cstring>
#include <functional>
#include <sqlite3.h>

namespace nexor::db::sqlite {

namespace {

// These are bits, so the grants on one object combine by OR: INSERT and DELETE together give 5.
enum Privilege : unsigned { Insert = 1, Update = 2, Delete = 4 };

constexpr char kOwnerRole[] = "DBA";
constexpr char kEveryone[] = "PUBLIC";

// Runs a query whose parameters ?1, ?2, ... take the texts, calling row for each row.
void forEachRowOf(sqlite3 *db, const char *sql, const QStringList &texts, const std::function<void(sqlite3_stmt *)> &row) {
    const PreparedStatement statement(db, QString::fromLatin1(sql));
    for (int i = 0; i < texts.size(); ++i) {
        const QByteArray utf8 = texts[i].toUtf8();
        // SQLITE_TRANSIENT copies the bytes, because utf8 is destroyed at the end of each pass of
        // the loop.
        sqlite3_bind_text(statement.get(), i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) row(statement.get());
    if (rc != SQLITE_DONE) throwSqliteError(db, sqlite3_reset(statement.get()), statement.get());
}

bool keepsUsers(sqlite3 *db) { return hasTable(db, "SYS.USER$") && hasTable(db, "SYS.SYSAUTH$"); }

// Follows the user's name to its USER#, then to the SYSAUTH$ rows that name that user as grantee,
// then from the granted PRIVILEGE# back to a USER$ row named role. Any matching row means the role
// is held; only a role granted directly to the user is found.
bool holdsRole(sqlite3 *db, const QString &user, const QString &role) {
    bool holds = false;
    forEachRowOf(db,
                 "SELECT 1 FROM \"SYS.USER$\" u JOIN \"SYS.SYSAUTH$\" a ON a.\"GRANTEE#\" = u.\"USER#\""
                 " JOIN \"SYS.USER$\" r ON r.\"USER#\" = a.\"PRIVILEGE#\" WHERE u.NAME = ?1 AND r.NAME = ?2",
                 {user, role}, [&](sqlite3_stmt *) { holds = true; });
    return holds;
}

unsigned privilegeBit(const QString &privilege) {
    if (privilege == u"INSERT") return Insert;
    if (privilege == u"UPDATE") return Update;
    if (privilege == u"DELETE") return Delete;
    // Any other privilege name adds no bit, so it grants no write.
    return 0;
}

// Compares case-insensitively over the prefix's length only; a null text never matches.
bool startsWith(const char *text, const char *prefix) { return text && sqlite3_strnicmp(text, prefix, int(strlen(prefix))) == 0; }

// The engine's own tables: the dictionary of sequences, routines, roles and grants, and
// SQLite's schema tables.
bool isEngineTable(const char *table) { return startsWith(table, "ORA$") || startsWith(table, "sqlite_"); }

bool isVerifier(const char *table, const char *column) {
    return table && column && sqlite3_stricmp(table, "ORA$ROLE") == 0 && sqlite3_stricmp(column, "PASSWORD_HASH") == 0;
}

} // namespace

SessionPrivileges SessionPrivileges::load(sqlite3 *db, const QString &user, const QString &enabledRole) {
    SessionPrivileges privileges;
    // The session is restricted only when it has a user and all of SYS.USER$, SYS.SYSAUTH$ and
    // ORA$GRANT exist.
    privileges.m_restricted = !user.isEmpty() && keepsUsers(db) && hasTable(db, "ORA$GRANT");
    if (!privileges.m_restricted) return privileges;
    privileges.m_owner = holdsRole(db, user, QLatin1String(kOwnerRole));
    if (privileges.m_owner) return privileges;
    forEachRowOf(db, "SELECT OBJECT, PRIVILEGE FROM \"ORA$GRANT\" WHERE GRANTEE IN (?1, ?2, ?3)",
                 {user, QLatin1String(kEveryone), enabledRole.isEmpty() ? QStringLiteral("\n") : enabledRole},
                 [&](sqlite3_stmt *row) { privileges.m_granted[columnText(row, 0)] |= privilegeBit(columnText(row, 1)); });
    return privileges;
}

SessionPrivileges SessionPrivileges::readOnly() {
    SessionPrivileges privileges;
    privileges.m_restricted = true;
    return privileges;
}

int SessionPrivileges::authorize(int action, const char *object, const char *detail, bool definerRights) const {
    switch (action) {
    // Reads pass, except reading the PASSWORD_HASH column of ORA$ROLE. That read is denied even to
    // the owner, because this check comes before the owner test.
    case SQLITE_READ: return isVerifier(object, detail) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    default: break;
    }
    // An action of a trigger or a view runs with its owner's rights, so it passes whatever the
    // user holds.
    if (isOwner() || definerRights) return SQLITE_OK;
    unsigned needed = 0;
    switch (action) {
    case SQLITE_INSERT: needed = Insert; break;
    case SQLITE_UPDATE: needed = Update; break;
    case SQLITE_DELETE: needed = Delete; break;
    default: return SQLITE_DENY;  // DDL, pragmas, ATTACH: the owner's
    }
    // A non-owner may never write an engine table, even with a grant, and an action that names no
    // table is denied.
    if (!object || isEngineTable(object)) return SQLITE_DENY;
    // The table name is upper-cased before the lookup, so writing "orders" needs a grant stored
    // under ORDERS.
    return (m_granted.value(QString::fromUtf8(object).toUpper()) & needed) ? SQLITE_OK : SQLITE_DENY;
}

void checkRoleMayBeEnabled(sqlite3 *db, const QString &user, const QString &role, const std::optional<QString> &digest) {
    std::optional<QString> stored;
    bool exists = false;
    if (hasTable(db, "ORA$ROLE")) {
        forEachRowOf(db, "SELECT PASSWORD_HASH FROM \"ORA$ROLE\" WHERE NAME = ?1", {role}, [&](sqlite3_stmt *row) {
            exists = true;
            // A NULL hash means the role has no password, so stored stays empty and no digest is
            // asked for.
            if (sqlite3_column_type(row, 0) != SQLITE_NULL) stored = columnText(row, 0);
        });
    }
    // Without ORA$ROLE no role exists, so SET ROLE fails here for any role.
    if (!exists) fail(Fault::NoSuchRole, role);
    if (!user.isEmpty() && keepsUsers(db) && !holdsRole(db, user, role)) fail(Fault::RoleNotGranted, role);
    // For a role with a password, a missing digest fails the same way as a wrong one.
    if (stored && (!digest || !roleHashMatches(*stored, *digest))) fail(Fault::WrongRolePassword, role);
}

} // namespace nexor::db::sqlite
