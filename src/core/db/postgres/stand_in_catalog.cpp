// What the server translation needs of the catalog, until the translator's PostgreSQL writer
// brings its own reading of it (postgres_catalog.cpp there): the schemas, sequences and
// routines of the database.
#include "core/db/postgres/postgres_catalog.h"

namespace nexor::db::postgres {

sqlite::OracleCatalog loadPostgresCatalog(const CatalogRows &rows) {
    sqlite::OracleCatalog catalog;
    const QString own = QStringLiteral(" NOT LIKE 'pg\\_%' AND %1 <> 'information_schema'");
    for (const QStringList &row : rows(QStringLiteral("SELECT upper(nspname) FROM pg_namespace WHERE nspname") + own.arg(QStringLiteral("nspname"))))
        catalog.addSchema(row.value(0));
    for (const QStringList &row : rows(QStringLiteral("SELECT upper(schemaname || '.' || sequencename) FROM pg_sequences")))
        catalog.addSequence(row.value(0));
    for (const QStringList &row : rows(QStringLiteral("SELECT upper(n.nspname || '.' || p.proname), p.prokind = 'f' AND p.prorettype <> 'void'::regtype, "
                                                      "upper(array_to_string(p.proargnames[1:p.pronargs], ',')) "
                                                      "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname") +
                                       own.arg(QStringLiteral("n.nspname")))) {
        sqlite::OracleRoutine routine;
        routine.name = row.value(0);
        routine.isFunction = row.value(1) == u"t";
        routine.parameters = row.value(2).split(u',', Qt::SkipEmptyParts);
        catalog.addRoutine(routine);
    }
    return catalog;
}

} // namespace nexor::db::postgres
