#pragma once

#include "core/db/sqlite/translate/dialect.h"

#include <QString>

// The Oracle dialect as PostgreSQL writes it. Names are quoted exactly as Oracle stores them
// (unquoted ones in upper case), so result columns come back named as on the ERP's server;
// the built-ins with Oracle's meaning are the functions of the schema nexor_ora
// (oracle_support.h), which every ERP database on a server holds.
namespace nexor::db::postgres {

const sqlite::SqlDialect &postgresDialect();

// An Oracle data type (as the translator declares it: NUMBER(15,2), VARCHAR2(100), DATE...)
// as PostgreSQL declares it: numeric(15,2), varchar(100), timestamp(0)...
QString postgresType(const QString &oracleDeclared);

// A quoted PostgreSQL identifier for a stored name.
QString quotedName(const QString &storedName);

// A role or user of the server for an Oracle user or role name: the server's logins are
// named in lower case (MARIA logs in as maria), and USER reads them back in upper case.
QString roleName(const QString &storedName);
// Makes the schema when the database lacks it. The server checks the right to create schemas
// for CREATE SCHEMA IF NOT EXISTS even when the schema is there; the ERP's owner has it only
// on his own schemas.
QString createSchemaStatement(const QString &storedSchema);

} // namespace nexor::db::postgres
