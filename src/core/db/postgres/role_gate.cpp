#include "core/db/postgres/role_gate.h"

#include "core/db/postgres/postgres_dialect.h"
#include "core/db/sqlite/functions/sql_values.h"
#include "core/db/sqlite/translate/syntax.h"

namespace nexor::db::postgres {

namespace {

// Inside a definer-rights routine current_user is its owner, the database's owner; only he
// makes, reads and drops the marks. A clerk's temporary table of the same name is not his.
constexpr const char *kGate[] = {
    R"(CREATE TABLE IF NOT EXISTS nexor_ora.role_verifier (role name PRIMARY KEY, verifier text NOT NULL))",
    R"(REVOKE ALL ON nexor_ora.role_verifier FROM PUBLIC)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.role_mark(wanted name) RETURNS name LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT ('nexor_role$' || wanted)::name $$)",
    // True unless the writer is a role with a password, or a login that holds one with its
    // rights (INHERIT), that this session has not enabled with the password. The owner (and
    // who has his rights) writes with his own.
    // A loop rather than one query: the mark is found by name (to_regclass), where a join
    // would read the whole of pg_class on every write.
    R"(CREATE OR REPLACE FUNCTION nexor_ora.role_enabled(writer name) RETURNS boolean LANGUAGE plpgsql STABLE SECURITY DEFINER
       SET search_path = pg_catalog, pg_temp AS $$
       DECLARE
         gated record;
         mark regclass;
       BEGIN
         IF pg_has_role(writer, current_user, 'USAGE') THEN RETURN true; END IF;
         FOR gated IN SELECT v.role FROM nexor_ora.role_verifier v LOOP
           IF pg_has_role(writer, gated.role, 'USAGE') THEN
             mark := to_regclass('pg_temp.' || quote_ident(nexor_ora.role_mark(gated.role)));
             IF mark IS NULL OR NOT EXISTS (SELECT 1 FROM pg_class c WHERE c.oid = mark AND c.relowner = current_user::regrole) THEN
               RETURN false;
             END IF;
           END IF;
         END LOOP;
         RETURN true;
       END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.enable_role(wanted name, password text) RETURNS void LANGUAGE plpgsql SECURITY DEFINER
       SET search_path = pg_catalog, pg_temp AS $$
       DECLARE
         mark record;
         stored text;
         salt text;
       BEGIN
         -- SET ROLE replaces the roles enabled before.
         FOR mark IN SELECT c.relname FROM pg_class c
                      WHERE c.relnamespace = pg_my_temp_schema() AND c.relname LIKE 'nexor\_role$%'
                        AND c.relowner = current_user::regrole LOOP
           EXECUTE format('DROP TABLE pg_temp.%I', mark.relname);
         END LOOP;
         IF wanted IS NULL THEN RETURN; END IF;
         IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = wanted) OR NOT pg_has_role(session_user, wanted, 'MEMBER') THEN
           RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = format('ORA-01924: role ''%s'' not granted or does not exist', upper(wanted));
         END IF;
         SELECT v.verifier INTO stored FROM nexor_ora.role_verifier v WHERE v.role = wanted;
         IF stored IS NULL THEN RETURN; END IF;
         salt := split_part(stored, '$', 1);
         IF password IS NULL OR stored IS DISTINCT FROM salt || '$' || encode(sha256(convert_to(
              salt || '$' || encode(sha256(convert_to(password, 'UTF8')), 'hex'), 'UTF8')), 'hex') THEN
           RAISE EXCEPTION USING ERRCODE = '28P01', MESSAGE = format('ORA-01979: missing or invalid password for role ''%s''', upper(wanted));
         END IF;
         EXECUTE format('CREATE TEMPORARY TABLE pg_temp.%I ()', nexor_ora.role_mark(wanted));
       END $$)",
    // Runs as the writer: current_user is the role the statement writes as.
    R"(CREATE OR REPLACE FUNCTION nexor_ora.check_role_writes() RETURNS trigger LANGUAGE plpgsql
       SET search_path = pg_catalog AS $$
       BEGIN
         IF NOT nexor_ora.role_enabled(current_user) THEN
           RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = format('permission denied for table %s', TG_TABLE_NAME);
         END IF;
         RETURN NULL;
       END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.gate_role_writes(t regclass) RETURNS void LANGUAGE plpgsql AS $$
       BEGIN
         IF (SELECT relkind FROM pg_class WHERE oid = t) IN ('r', 'p') THEN
           EXECUTE format('CREATE OR REPLACE TRIGGER nexor_role_writes BEFORE INSERT OR UPDATE OR DELETE OR TRUNCATE ON %s '
                          'FOR EACH STATEMENT EXECUTE FUNCTION nexor_ora.check_role_writes()', t);
         END IF;
       END $$)",
    R"(REVOKE ALL ON FUNCTION nexor_ora.gate_role_writes(regclass) FROM PUBLIC)",
    // The server's GRANT by one who may not grant only warns that it granted nothing.
    R"(CREATE OR REPLACE FUNCTION nexor_ora.check_may_grant(t regclass) RETURNS void LANGUAGE plpgsql
       SET search_path = pg_catalog AS $$
       BEGIN
         IF NOT pg_has_role(current_user, (SELECT relowner FROM pg_class WHERE oid = t), 'USAGE') THEN
           RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = format('permission denied for table %s', t);
         END IF;
       END $$)",
};

} // namespace

QStringList roleGateStatements() {
    QStringList statements;
    for (const char *statement : kGate) statements << QString::fromUtf8(statement);
    return statements;
}

PostgresTranslation setRoleTranslation(const QString &role, const std::optional<QString> &password) {
    PostgresTranslation translation;
    translation.block = true;
    translation.cacheable = !password;
    PostgresStatement enable{QStringLiteral("SELECT nexor_ora.enable_role($1, $2)"), {}, {}};
    enable.fixedValues = {role.isEmpty() ? QVariant() : QVariant(role.toLower()), password ? QVariant(*password) : QVariant()};
    translation.statements.push_back(std::move(enable));
    translation.statements.push_back({role.isEmpty() ? QStringLiteral("RESET ROLE") : QStringLiteral("SET ROLE ") + roleName(role), {}, {}});
    return translation;
}

PostgresStatement storeVerifierStatement(const QString &role, const QString &password) {
    PostgresStatement statement{QStringLiteral("INSERT INTO nexor_ora.role_verifier (role, verifier) VALUES ($1, $2) "
                                               "ON CONFLICT (role) DO UPDATE SET verifier = EXCLUDED.verifier"),
                                {}, {}};
    statement.fixedValues = {role.toLower(), sqlite::saltedRoleHash(sqlite::rolePasswordDigest(password))};
    return statement;
}

QString checkMayGrantStatement(const QString &object) {
    return QStringLiteral("SELECT nexor_ora.check_may_grant(%1::regclass)").arg(sqlite::sqlStringLiteral(object));
}

QString gateWritesStatement(const QString &object) {
    return QStringLiteral("SELECT nexor_ora.gate_role_writes(%1::regclass)").arg(sqlite::sqlStringLiteral(object));
}

} // namespace nexor::db::postgres
