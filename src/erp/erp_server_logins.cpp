/*
 * Turns the ERP's dictionary into PostgreSQL logins and then gives the ERP's objects to the nexor
 * login, each step as one anonymous PL/pgSQL block sent through run. Both blocks read only the
 * server's catalogs and the SYS.USER$ and SYS.SYSAUTH$ rows the fill wrote, so they must run after
 * it. The handover must also follow the logins, since it grants to, and hands over to, the login
 * nexor that the first block makes.
 */
#include "erp/erp_server_logins.h"

#include "core/db/database_error.h"

#include <libpq-fe.h>

namespace nexor::erp {

namespace {

// The names come from the ERP's own dictionary and reach the DDL quoted by the server (%I).
constexpr char kGrantLogins[] = R"(DO $$
DECLARE
  u record;
BEGIN
  FOR u IN
    SELECT lower(x."NAME") AS login,
           EXISTS (SELECT 1 FROM "SYS"."SYSAUTH$" a JOIN "SYS"."USER$" r ON r."USER#" = a."PRIVILEGE#"
                    WHERE a."GRANTEE#" = x."USER#" AND r."NAME" = 'NEXOR_USER') AS application,
           EXISTS (SELECT 1 FROM "SYS"."SYSAUTH$" a JOIN "SYS"."USER$" r ON r."USER#" = a."PRIVILEGE#"
                    WHERE a."GRANTEE#" = x."USER#" AND r."NAME" = 'DBA') AS dba
      FROM "SYS"."USER$" x
     WHERE x."TYPE#" = 1 AND x."NAME" NOT IN ('SYS', 'SYSTEM')
  LOOP
    -- Another database of the server may be making the same login at the same time.
    BEGIN
      IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = u.login) THEN
        EXECUTE format('CREATE ROLE %I LOGIN NOINHERIT', u.login);
      END IF;
    EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL;
    END;
    IF u.application THEN
      BEGIN
        EXECUTE format('GRANT nexor_user TO %I', u.login);
      EXCEPTION WHEN unique_violation THEN NULL;
      END;
    END IF;
    IF u.dba THEN
      EXECUTE format('GRANT USAGE ON SCHEMA "NEXOR", "NEXOR_FIN", "NEXOR_FIS", "NEXOR_GER", "SYS" TO %I', u.login);
      EXECUTE format('GRANT ALL ON ALL TABLES IN SCHEMA "NEXOR", "NEXOR_FIN", "NEXOR_FIS", "NEXOR_GER", "SYS" TO %I', u.login);
      EXECUTE format('GRANT ALL ON ALL SEQUENCES IN SCHEMA "NEXOR", "NEXOR_FIN", "NEXOR_FIS", "NEXOR_GER", "SYS" TO %I', u.login);
    END IF;
  END LOOP;
END $$)";

// Everything in the ERP's schemas and in nexor_ora: what a sequence of a table's column or an
// index is goes with its table.
constexpr char kHandOver[] = R"(DO $$
DECLARE
  item record;
BEGIN
  -- He grants the application's role to the logins; making and dropping roles, which are the
  -- whole server's, stays with the server's administrator.
  GRANT nexor_user TO nexor WITH ADMIN OPTION;
  FOR item IN SELECT n.oid, n.nspname FROM pg_namespace n WHERE n.nspname IN ('NEXOR', 'NEXOR_FIN', 'NEXOR_FIS', 'NEXOR_GER', 'SYS', 'nexor_ora') LOOP
    EXECUTE format('ALTER SCHEMA %I OWNER TO nexor', item.nspname);
    FOR item IN SELECT c.oid::regclass AS object, c.relkind FROM pg_class c
                 WHERE c.relnamespace = item.oid AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
                   AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid
                                      AND d.deptype IN ('a', 'i')) LOOP
      EXECUTE format('ALTER %s %s OWNER TO nexor', CASE WHEN item.relkind = 'S' THEN 'SEQUENCE' ELSE 'TABLE' END, item.object);
    END LOOP;
  END LOOP;
  FOR item IN SELECT p.oid::regprocedure AS routine FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
               WHERE n.nspname IN ('NEXOR', 'NEXOR_FIN', 'NEXOR_FIS', 'NEXOR_GER', 'SYS', 'nexor_ora') LOOP
    EXECUTE format('ALTER ROUTINE %s OWNER TO nexor', item.routine);
  END LOOP;
END $$)";

// Only PGRES_COMMAND_OK counts as success. The message is copied before PQclear frees the result
// it lives in, and trimmed of libpq's trailing newline.
void run(pg_conn *conn, const char *sql) {
    PGresult *result = PQexec(conn, sql);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    const QString message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
    if (!ok) throw db::DatabaseError(message);
}

} // namespace

// Logins are made NOINHERIT, so the rights of NEXOR_USER apply only after SET ROLE. A DBA holder's
// grants cover the tables and sequences that exist when the block runs, not ones made later. For
// the installation's NEXOR, who holds both roles, the login nexor gets NEXOR_USER and every right
// on the five schemas.
void grantServerLogins(pg_conn *conn) { run(conn, kGrantLogins); }

// Objects that pg_depend marks as automatic or internal dependents, such as a column's sequence or
// an index, are skipped, since they follow their table's owner.
void handOverToOwner(pg_conn *conn) { run(conn, kHandOver); }

} // namespace nexor::erp
