/*
 * Runs one single-row query in which NVL turns a missing value into 0, and sets each of the three
 * flags only when its column holds exactly 1.
 */
#include "module/framework/registers/permission_flags.h"

#include "core/db/query.h"

namespace nexor::patch {

namespace {
// A null is checked as well, so a column without a value leaves its flag clear, as do 0, 2 or 0.5.
bool isOne(const db::Field &field) { return !field.isNull() && field.asFloat() == 1.0; }
} // namespace

QString PermissionFlags::sql() {
    return QStringLiteral("SELECT NVL(nexor.pkg_nexor.get_NO_INSERT,0) NO_INSERT, "
                          "NVL(nexor.pkg_nexor.get_NO_UPDATE,0) NO_UPDATE, "
                          "NVL(nexor.pkg_nexor.get_NO_DELETE,0) NO_DELETE from DUAL");
}

PermissionFlags PermissionFlags::read() {
    db::Query q;
    q.setSqlText(sql());
    q.open();
    return {isOne(q.fieldByName(QStringLiteral("NO_INSERT"))), isOne(q.fieldByName(QStringLiteral("NO_UPDATE"))),
            isOne(q.fieldByName(QStringLiteral("NO_DELETE")))};
}

} // namespace nexor::patch
