#pragma once

#include <QStringList>

namespace nexor::erp {

// The ERP's objects as its installation scripts create them, in Oracle DDL, in the order
// they must run.
QStringList erpTables();     // tables, indexes and sequences
QStringList erpPackages();   // package routines, triggers and their tables
// The application role NEXOR_USER with its password and its grants on the application's
// tables, and the dictionary rows of the installation's own database users: SYS and SYSTEM,
// and NEXOR, who holds the role and the role DBA, which makes him the owner.
QStringList erpSecurity(const QString &rolePassword);

// The installation's own user, who owns the schemas and may do everything.
inline constexpr char kOwnerUser[] = "NEXOR";

} // namespace nexor::erp
