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

} // namespace

void grantServerLogins(pg_conn *conn) {
    PGresult *result = PQexec(conn, kGrantLogins);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    const QString message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
    if (!ok) throw db::DatabaseError(message);
}

} // namespace nexor::erp
