#pragma once

#include "core/db/sqlite/oracle_catalog.h"
#include "core/db/sqlite/oracle_syntax.h"

#include <QString>

namespace nexor::db::sqlite {

// CREATE TABLE from the word TABLE on: column types as declared (NUMBER(15,2), VARCHAR2(100),
// DATE, ...), NOT NULL, DEFAULT, and inline or table-level PRIMARY KEY, UNIQUE, CHECK and
// FOREIGN KEY ... REFERENCES [ON DELETE CASCADE | SET NULL]. Storage clauses are ignored.
QString translateCreateTable(NodeSpan nodes, const OracleCatalog &catalog);

// CREATE [UNIQUE] INDEX from the word INDEX (or UNIQUE) on.
QString translateCreateIndex(NodeSpan nodes, const OracleCatalog &catalog);

// One column definition (name, type, constraints), as CREATE TABLE and ALTER TABLE ADD use it.
QString translateColumnDefinition(NodeSpan item, const OracleCatalog &catalog);

} // namespace nexor::db::sqlite
