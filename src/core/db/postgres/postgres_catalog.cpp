/*
 * Builds the translator's OracleCatalog from four queries of the server's catalog, run through the
 * caller's CatalogRows function. The queries give, in turn, the upper-case schemas, their
 * sequences, their routines other than triggers, and the columns of their tables and views plus
 * the upper-case tables in public. One shared SQL condition picks out the ERP's schemas in every
 * query. Each server type is turned back into the Oracle declaration it stands for and typed by
 * the embedded engine's declaration rules; a type with no such declaration gives
 * FieldType::Unknown.
 */
#include "core/db/postgres/postgres_catalog.h"

#include "core/db/sqlite/translate/declared_type.h"

#include <QRegularExpression>

namespace nexor::db::postgres {

namespace {

// The ERP's schemas are the ones named in upper case, as Oracle stores names.
constexpr char kErpSchema[] = "n.nspname = upper(n.nspname) AND n.nspname NOT LIKE 'PG\\_%'";

// A server type as the Oracle declaration it was made from.
QByteArray oracleDeclaration(const QString &serverType) {
    // The base is the lower-case words before any size, and the size is the parenthesised digits:
    // "numeric(15,2)" gives "numeric" and "(15,2)", and "timestamp(0) without time zone" gives
    // "timestamp" and "(0)".
    static const QRegularExpression sized(QStringLiteral("^([a-z ]+)(\\(([0-9, ]+)\\))?"));
    const QRegularExpressionMatch m = sized.match(serverType);
    const QString base = m.captured(1).trimmed();
    const QString size = m.captured(2);
    // The size is kept where Oracle has one, so numeric(15,2) becomes NUMBER(15,2) and character
    // varying(100) becomes VARCHAR2(100); the width of a timestamp is dropped.
    if (base == u"numeric") return "NUMBER" + size.toLatin1();
    if (base == u"integer" || base == u"bigint" || base == u"smallint") return "INTEGER";
    if (base == u"double precision" || base == u"real") return "FLOAT";
    if (base == u"character varying" || base == u"text") return "VARCHAR2" + size.toLatin1();
    if (base == u"character") return "CHAR" + size.toLatin1();
    if (base.startsWith(QStringLiteral("timestamp")) || base == u"date") return "DATE";
    if (base == u"bytea") return "BLOB";
    // Anything else, such as boolean, has no Oracle form, and fieldType turns the empty result
    // into Unknown.
    return {};
}

FieldType fieldType(const QString &serverType) {
    const QByteArray declaration = oracleDeclaration(serverType);
    return declaration.isEmpty() ? FieldType::Unknown : sqlite::fieldTypeFromDeclaration(declaration.constData());
}

} // namespace

sqlite::OracleCatalog loadPostgresCatalog(const CatalogRows &rows) {
    sqlite::OracleCatalog catalog;
    for (const QStringList &row : rows(QStringLiteral("SELECT n.nspname FROM pg_namespace n WHERE %1").arg(QLatin1String(kErpSchema))))
        catalog.addSchema(row.value(0));
    for (const QStringList &row : rows(QStringLiteral("SELECT n.nspname || '.' || c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                                      "WHERE c.relkind = 'S' AND %1")
                                           .arg(QLatin1String(kErpSchema))))
        catalog.addSequence(row.value(0));
    for (const QStringList &row :
         rows(QStringLiteral("SELECT n.nspname || '.' || p.proname, format_type(p.prorettype, NULL), array_to_string(p.proargnames, ',') "
                             "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                             "WHERE p.prorettype <> 'trigger'::regtype AND %1")
                  .arg(QLatin1String(kErpSchema)))) {
        sqlite::OracleRoutine routine;
        routine.name = row.value(0);
        const QString returns = row.value(1);
        // A routine returning void is taken as a procedure; any other return type makes it a
        // function.
        routine.isFunction = returns != u"void";
        routine.returns = fieldType(returns);
        // proargnames is null for a routine without named parameters, and that null text splits
        // into an empty list.
        routine.parameters = row.value(2).split(u',', Qt::SkipEmptyParts);
        catalog.addRoutine(routine);
    }
    // Tables made without a schema stand in public, named alone.
    for (const QStringList &row : rows(QStringLiteral("SELECT CASE WHEN n.nspname = 'public' THEN c.relname ELSE n.nspname || '.' || c.relname END, "
                                                      "a.attname, format_type(a.atttypid, a.atttypmod) "
                                                      "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                                                      "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                                      "WHERE c.relkind IN ('r', 'v', 'm', 'p', 'f') AND a.attnum > 0 AND NOT a.attisdropped "
                                                      "AND a.attname <> 'ORA$SESSION' AND (%1 OR (n.nspname = 'public' AND c.relname = upper(c.relname)))")
                                           .arg(QLatin1String(kErpSchema))))
        catalog.addColumn(row.value(0), row.value(1), fieldType(row.value(2)));
    return catalog;
}

} // namespace nexor::db::postgres
