/*
 * Inserts three demo users into the dictionary table SYS.USER$. For each user holding the
 * application role, it also grants that role in SYS.SYSAUTH$ and writes the user's restrictions to
 * NEXOR.PERMISSAO_USUARIO. Three prepared statements, one per table, are reused across the loop. A
 * user without the role gets only the USER$ row.
 */
#include "core/db/query.h"
#include "erp/demo/demo_areas.h"
#include "erp/demo/demo_ids.h"
#include "erp/demo/demo_statement.h"

namespace nexor::erp::demo {

namespace {

// The role NEXOR_USER, which the schema creates.
constexpr int kApplicationRole = 100;

// Users after the installation's own (NEXOR is USER# 101). What a user may not do is
// marked 1; what he may do stays NULL.
struct User {
    int number;
    const char *name;
    bool holdsApplicationRole;
    bool mayNotInsert;
    bool mayNotUpdate;
    bool mayNotDelete;
};

// RELATORIOS holds no role, so its permission flags are never written. CONSULTA may not update,
// and the operator may not insert nor delete.
constexpr User kUsers[] = {
    {102, "CONSULTA", true, false, true, false},
    {103, kOperatorUser, true, true, false, true},
    {104, "RELATORIOS", false, false, false, false},
};

// Writes 1 for a forbidden action and NULL for an allowed one, never 0.
void setMayNot(db::Param &param, bool mayNot) { setIntegerOrNull(param, mayNot ? std::optional<qint64>(1) : std::nullopt); }

} // namespace

void insertUsers(const QString &connectionName) {
    db::Query insertUser;
    prepareStatement(insertUser, connectionName,
                     "INSERT INTO sys.user$ (user#, name, type#) VALUES (:numero, :nome, 1)");
    db::Query grantRole;
    prepareStatement(grantRole, connectionName,
                     "INSERT INTO sys.sysauth$ (grantee#, privilege#) VALUES (:numero, :papel)");
    db::Query insertPermissions;
    prepareStatement(insertPermissions, connectionName,
                     "INSERT INTO nexor.permissao_usuario (usuario, no_insert, no_update, no_delete)\n"
                     "VALUES (:usuario, :no_insert, :no_update, :no_delete)");
    for (const User &user : kUsers) {
        insertUser.paramByName("numero").setAsInteger(user.number);
        insertUser.paramByName("nome").setAsString(QString::fromUtf8(user.name));
        insertUser.execSql();
        // Users without the role stop here, with neither a grant nor a permission row.
        if (!user.holdsApplicationRole) continue;
        grantRole.paramByName("numero").setAsInteger(user.number);
        grantRole.paramByName("papel").setAsInteger(kApplicationRole);
        grantRole.execSql();
        insertPermissions.paramByName("usuario").setAsString(QString::fromUtf8(user.name));
        setMayNot(insertPermissions.paramByName("no_insert"), user.mayNotInsert);
        setMayNot(insertPermissions.paramByName("no_update"), user.mayNotUpdate);
        setMayNot(insertPermissions.paramByName("no_delete"), user.mayNotDelete);
        insertPermissions.execSql();
    }
}

} // namespace nexor::erp::demo
