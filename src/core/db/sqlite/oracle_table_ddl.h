#pragma once

#include "core/db/sqlite/oracle_catalog.h"
#include "core/db/sqlite/oracle_syntax.h"

#include <QString>
#include <QStringList>

namespace nexor::db::sqlite {

// CREATE TABLE from the word TABLE on: column types as declared (NUMBER(15,2), VARCHAR2(100),
// DATE, ...), NOT NULL, DEFAULT, and inline or table-level PRIMARY KEY, UNIQUE, CHECK and
// FOREIGN KEY ... REFERENCES [ON DELETE CASCADE | SET NULL]. Storage clauses are ignored.
QString translateCreateTable(NodeSpan nodes, const OracleCatalog &catalog);

// CREATE GLOBAL TEMPORARY TABLE from the word GLOBAL on. Only ON COMMIT PRESERVE ROWS is
// offered (rows stay until the session deletes them or ends); foreign keys are refused, as
// Oracle refuses them.
struct TemporaryTableDefinition {
    QStringList name;  // the stored parts, SCHEMA and TABLE
    QString columns;   // "(...)": the column list as SQLite reads it
};
TemporaryTableDefinition translateTemporaryTable(NodeSpan nodes, const OracleCatalog &catalog);

// CREATE [UNIQUE] INDEX from the word INDEX (or UNIQUE) on.
QString translateCreateIndex(NodeSpan nodes, const OracleCatalog &catalog);

// One column definition (name, type, constraints), as CREATE TABLE and ALTER TABLE ADD use it.
QString translateColumnDefinition(NodeSpan item, const OracleCatalog &catalog);

} // namespace nexor::db::sqlite
