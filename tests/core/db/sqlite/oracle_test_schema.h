#pragma once

#include <QStringList>

namespace nexor::db::sqlite::testing {

class OracleTestDatabase;

// The role password of the test schema.
inline constexpr char kTestRolePassword[] = "T3STROLEPASSW0RDX9QK27LMN4BV8C";

// A small stand-in of the ERP's objects in Oracle DDL: the tables, sequences, package
// routines and role that the module's statements use, with just enough columns.
QStringList erpTestSchema();

// Creates the schema on the database and reloads its catalog.
void createErpTestSchema(OracleTestDatabase &db);

} // namespace nexor::db::sqlite::testing
