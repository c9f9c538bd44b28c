#pragma once

#include "core/db/sqlite/translate/catalog.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace nexor::db::postgres {

// Runs one query of the server's own catalog and gives its rows, each value as text (a null
// as a null QString). The driver answers it on its connection.
using CatalogRows = std::function<QList<QStringList>(const QString &sql)>;

// What the translator needs to know of an ERP database on a server: its schemas (the
// upper-case ones), sequences, stored routines and the columns of its tables and views,
// read from pg_catalog, which every login may read. Types are those of the Oracle
// declarations they stand for, so fields are typed as on the embedded engine.
sqlite::OracleCatalog loadPostgresCatalog(const CatalogRows &rows);

} // namespace nexor::db::postgres
