#include "erp/erp_schema.h"

namespace nexor::erp {

QStringList erpSecurity(const QString &rolePassword) {
    return {
        QStringLiteral("CREATE ROLE nexor_user IDENTIFIED BY ") + rolePassword,
        "INSERT INTO sys.user$ (user#, name, type#) VALUES (0, 'SYS', 1)",
        "INSERT INTO sys.user$ (user#, name, type#) VALUES (5, 'SYSTEM', 1)",
        "INSERT INTO sys.user$ (user#, name, type#) VALUES (100, 'NEXOR_USER', 0)",
        "INSERT INTO sys.user$ (user#, name, type#) VALUES (101, 'NEXOR', 1)",
        "INSERT INTO sys.sysauth$ (grantee#, privilege#) VALUES (101, 100)",
    };
}

} // namespace nexor::erp
