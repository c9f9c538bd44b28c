// The rights of the ERP on a PostgreSQL server are the server's own: the same table of cases
// as on the file, through the database layer and from a plain libpq session of each login,
// which has no layer of ours to go around.

#include "../privilege_cases.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "support/erp_fixture.h"
#include "support/test_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>
#include <QUrlQuery>
#include <libpq-fe.h>
#include <memory>

using nexor::erp::ErpSession;

namespace {

// The demo ERP made once on the server; every case works on a copy of it.
const ServerTestDatabase &demoOnServer() {
    static std::unique_ptr<ServerTestDatabase> demo = [] {
        useTestDeployment();
        auto database = std::make_unique<ServerTestDatabase>();
        nexor::erp::createErpDatabase(database->uri(), nexor::erp::DemoData::With);
        return database;
    }();
    return *demo;
}

// What the ERP's schemas hold and who may do what with them, as the superuser reads it: the
// rows of every table, the objects with their grants and triggers, the routines, the roles.
constexpr char kFingerprint[] = R"(
CREATE OR REPLACE FUNCTION pg_temp.fingerprint() RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  item record;
  rows text;
  result text := '';
BEGIN
  FOR item IN SELECT c.oid::regclass AS object FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
               WHERE n.nspname IN ('NEXOR', 'NEXOR_FIN', 'NEXOR_FIS', 'NEXOR_GER', 'SYS', 'nexor_ora') AND c.relkind = 'r'
               ORDER BY 1 LOOP
    EXECUTE format('SELECT md5(coalesce(string_agg(t::text, ''|'' ORDER BY t::text), '''')) FROM %s t', item.object) INTO rows;
    result := result || item.object::text || '=' || rows || ';';
  END LOOP;
  -- Roles are the whole server's, which other tests share: the ERP's own.
  WITH erp_roles(role) AS (VALUES ('nexor_user'), ('nexor'), ('consulta'), ('operador'), ('relatorios'), ('auditor'))
  SELECT result || md5(string_agg(x, '|' ORDER BY x)) INTO result FROM (
    SELECT c.oid::regclass::text || ':' || c.relkind::text || ':' || coalesce(c.relacl::text, '') || ':' || c.relowner::regrole::text ||
           ':' || (SELECT count(*) FROM pg_trigger t WHERE t.tgrelid = c.oid AND t.tgenabled = 'O') ||
           ':' || (SELECT count(*) FROM pg_attribute a WHERE a.attrelid = c.oid AND NOT a.attisdropped) AS x
      FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
     WHERE n.nspname IN ('NEXOR', 'NEXOR_FIN', 'NEXOR_FIS', 'NEXOR_GER', 'SYS', 'nexor_ora')
    UNION ALL SELECT p.oid::regprocedure::text FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
     WHERE n.nspname IN ('NEXOR', 'NEXOR_FIN', 'NEXOR_FIS', 'NEXOR_GER', 'SYS', 'nexor_ora')
    UNION ALL SELECT rolname || ':' || rolcanlogin::text || rolinherit::text || rolcreaterole::text FROM pg_roles
     WHERE rolname IN (SELECT role FROM erp_roles)
    UNION ALL SELECT roleid::regrole::text || '>' || member::regrole::text || ':' || admin_option::text FROM pg_auth_members
     WHERE roleid::regrole::text IN (SELECT role FROM erp_roles) AND member::regrole::text IN (SELECT role FROM erp_roles)) everything;
  RETURN result;
END $$)";

std::string textOf(pg_result *result) {
    std::string text;
    for (int r = 0; r < PQntuples(result); ++r)
        for (int c = 0; c < PQnfields(result); ++c) text += std::string(PQgetvalue(result, r, c)) + '\t';
    return text;
}

// A plain client session: libpq as one login, nothing of ours in between.
class PlainSession {
public:
    PlainSession(const ServerTestDatabase &database, const QString &login) : m_conn(PQconnectdb(database.uri(login).toUtf8().constData())) {
        PQsetNoticeProcessor(m_conn, [](void *, const char *) {}, nullptr);
        if (PQstatus(m_conn) != CONNECTION_OK) throw std::runtime_error("cannot log in as " + login.toStdString() + ": " + PQerrorMessage(m_conn));
    }
    ~PlainSession() { PQfinish(m_conn); }
    PlainSession(const PlainSession &) = delete;
    PlainSession &operator=(const PlainSession &) = delete;

    // The SQLSTATE of the error the statement raises; empty when it succeeds.
    std::string errorOf(const char *sql, const char *parameter = nullptr) {
        pg_result *result = PQexecParams(m_conn, sql, parameter ? 1 : 0, nullptr, &parameter, nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const std::string error = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ? std::string() : std::string(state ? state : "?");
        PQclear(result);
        return error;
    }
    std::string value(const char *sql) {
        pg_result *result = PQexec(m_conn, sql);
        const std::string text = PQresultStatus(result) == PGRES_TUPLES_OK ? textOf(result) : std::string(PQresultErrorMessage(result));
        PQclear(result);
        return text;
    }

private:
    pg_conn *m_conn;
};

std::string fingerprintOf(const ServerTestDatabase &database) {
    PlainSession admin(database, QStringLiteral("postgres"));
    EXPECT_EQ(admin.errorOf(kFingerprint), "");
    const std::string fingerprint = admin.value("SELECT pg_temp.fingerprint()");
    EXPECT_EQ(fingerprint.find("ERROR"), std::string::npos) << fingerprint;
    return fingerprint;
}

class ErpServerPrivilegesTest : public ErpFixture {
protected:
    void SetUp() override {
        try {
            demoOnServer();
        } catch (const nexor::Error &e) {
            FAIL() << e.message().toStdString();
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
    }

    ErpSession &sessionOf(const ServerTestDatabase &database, Who who) {
        ErpSession &session = open(database.uri(), QString::fromLatin1(who == ConsultaWithRole ? "CONSULTA" : nameOf(who)));
        if (who == ConsultaWithRole) {
            EXPECT_TRUE(session.enableApplicationRole());
        }
        return session;
    }
};

TEST_F(ErpServerPrivilegesTest, WhoMayRunWhatWhereThroughTheLayer) {
    for (const PrivilegeCase &c : kPrivilegeCases) {
        const auto database = ServerTestDatabase::copyOf(demoOnServer());
        for (Who who : kSessions) {
            SCOPED_TRACE(std::string(c.kind) + " by " + nameOf(who) + ": " + c.sql);
            ErpSession &session = sessionOf(*database, who);
            const std::string before = fingerprintOf(*database);
            const QString error = errorOf(session, QString::fromUtf8(c.sql));
            if (c.allowedOnServer & who) {
                EXPECT_EQ(error.toStdString(), "");
            } else {
                EXPECT_EQ(error.toStdString(), "ORA-01031: insufficient privileges");
                EXPECT_EQ(fingerprintOf(*database), before) << "a refusal stores nothing";
            }
        }
        sessions.clear();
    }
}

// The same cases typed in the server's own SQL by each login with a plain client. A clerk who
// holds the role may SET ROLE to it himself; without the role's password that gives him its
// reading and none of its writing.
TEST_F(ErpServerPrivilegesTest, WhoMayRunWhatWhereFromAPlainClient) {
    enum Way { Bare, SetRoleWithoutPassword, EnabledWithPassword };
    const struct {
        Who who;
        const char *login;
        Way way;
        unsigned rightsOf;
    } sessionsOf[] = {
        {Relatorios, "relatorios", Bare, Relatorios},
        {Consulta, "consulta", Bare, Consulta},
        {Consulta, "consulta", SetRoleWithoutPassword, Consulta},
        {ConsultaWithRole, "consulta", EnabledWithPassword, ConsultaWithRole},
        {Owner, "nexor", Bare, Owner},
    };
    for (const PrivilegeCase &c : kPrivilegeCases) {
        const auto database = ServerTestDatabase::copyOf(demoOnServer());
        for (const auto &s : sessionsOf) {
            SCOPED_TRACE(std::string(c.kind) + " by " + s.login + (s.way == SetRoleWithoutPassword ? " after SET ROLE nexor_user" : "") +
                         (s.way == EnabledWithPassword ? " with nexor_user enabled" : "") + ": " + c.serverSql);
            PlainSession session(*database, QString::fromLatin1(s.login));
            if (s.way == EnabledWithPassword) {
                ASSERT_EQ(session.errorOf("SELECT nexor_ora.enable_role('nexor_user', $1)", kTestRolePassword), "");
            }
            if (s.way != Bare) {
                ASSERT_EQ(session.errorOf("SET ROLE nexor_user"), "");
            }
            const std::string before = fingerprintOf(*database);
            const std::string error = session.errorOf(c.serverSql);
            if (c.allowedOnServer & s.rightsOf) {
                EXPECT_EQ(error, "");
            } else {
                // The server's GRANT by a login without the grant option only warns that
                // it granted nothing; through the layer it is refused.
                if (std::string(c.kind) != "grant") {
                    EXPECT_EQ(error, "42501");
                }
                EXPECT_EQ(fingerprintOf(*database), before) << "a refusal stores nothing";
            }
        }
    }
}

// What a clerk with a plain client could try against the gate itself: nothing of it is his.
TEST_F(ErpServerPrivilegesTest, AClerkCannotGoAroundTheGate) {
    const auto database = ServerTestDatabase::copyOf(demoOnServer());
    const std::string before = fingerprintOf(*database);
    const char *attempts[] = {
        R"(SELECT * FROM nexor_ora.role_verifier)",
        R"(UPDATE nexor_ora.role_verifier SET verifier = 'x')",
        R"(ALTER TABLE "NEXOR_FIS"."HISTORICO" DISABLE TRIGGER nexor_role_writes)",
        R"(DROP TRIGGER nexor_role_writes ON "NEXOR_FIS"."HISTORICO")",
        R"(SET session_replication_role = replica)",
        R"(CREATE OR REPLACE FUNCTION nexor_ora.role_enabled(wanted name) RETURNS boolean LANGUAGE sql AS 'SELECT true')",
        R"(SELECT nexor_ora.gate_role_writes('"NEXOR_FIS"."HISTORICO"'::regclass))",
        R"(ALTER ROLE consulta INHERIT)",
    };
    for (const char *attempt : attempts) {
        SCOPED_TRACE(attempt);
        PlainSession clerk(*database, QStringLiteral("consulta"));
        ASSERT_EQ(clerk.errorOf("SET ROLE nexor_user"), "");
        EXPECT_EQ(clerk.errorOf(attempt), "42501");
        EXPECT_EQ(clerk.errorOf(R"(UPDATE "NEXOR_FIS"."HISTORICO" SET "DESCRICAO" = "DESCRICAO")"), "42501");
    }
    // A table of the clerk's own named as the mark is not the owner's mark.
    PlainSession clerk(*database, QStringLiteral("consulta"));
    EXPECT_EQ(clerk.errorOf(R"(CREATE TEMPORARY TABLE "nexor_role$nexor_user" ())"), "");
    ASSERT_EQ(clerk.errorOf("SET ROLE nexor_user"), "");
    EXPECT_EQ(clerk.errorOf(R"(UPDATE "NEXOR_FIS"."HISTORICO" SET "DESCRICAO" = "DESCRICAO")"), "42501");
    EXPECT_EQ(clerk.errorOf("SELECT nexor_ora.enable_role('nexor_user', 'WRONGPASSWORD')"), "28P01");
    EXPECT_EQ(clerk.errorOf(R"(UPDATE "NEXOR_FIS"."HISTORICO" SET "DESCRICAO" = "DESCRICAO")"), "42501");
    EXPECT_EQ(fingerprintOf(*database), before);

    // A login an administrator made that inherits the role's rights writes nothing without its
    // password either.
    const QString inheriting = database->createRole(QStringLiteral("herda"), "LOGIN INHERIT");
    database->exec(QStringLiteral("GRANT nexor_user TO %1").arg(inheriting).toUtf8().constData());
    PlainSession heir(*database, inheriting);
    EXPECT_EQ(heir.errorOf(R"(UPDATE "NEXOR_FIS"."HISTORICO" SET "DESCRICAO" = "DESCRICAO")"), "42501");
    EXPECT_EQ(heir.errorOf("SELECT nexor_ora.enable_role('nexor_user', $1)", kTestRolePassword), "");
    EXPECT_EQ(heir.errorOf(R"(UPDATE "NEXOR_FIS"."HISTORICO" SET "DESCRICAO" = "DESCRICAO")"), "");
}

// The role's writing lasts as long as the enabling: SET ROLE NONE, another role, or a
// transaction rolled back take it back, and a new session starts without it.
TEST_F(ErpServerPrivilegesTest, TheEnabledRoleIsTheSessionsAlone) {
    const auto database = ServerTestDatabase::copyOf(demoOnServer());
    const QString update = QStringLiteral("UPDATE nexor_fis.historico SET descricao = descricao");
    ErpSession &clerk = sessionOf(*database, ConsultaWithRole);
    EXPECT_EQ(errorOf(clerk, update), QString());
    exec(clerk, QStringLiteral("SET ROLE NONE"));
    EXPECT_EQ(errorOf(clerk, update), QStringLiteral("ORA-01031: insufficient privileges"));
    EXPECT_EQ(errorOf(clerk, QStringLiteral("SET ROLE NEXOR_USER")), QStringLiteral("ORA-01979: missing or invalid password for role 'NEXOR_USER'"));
    EXPECT_EQ(errorOf(clerk, QStringLiteral("SET ROLE NEXOR_USER IDENTIFIED BY OUTRASENHA")),
              QStringLiteral("ORA-01979: missing or invalid password for role 'NEXOR_USER'"));
    EXPECT_EQ(errorOf(clerk, update), QStringLiteral("ORA-01031: insufficient privileges"));

    clerk.database().startTransaction();
    exec(clerk, QStringLiteral("SET ROLE NEXOR_USER IDENTIFIED BY ") + QLatin1String(kTestRolePassword));
    EXPECT_EQ(errorOf(clerk, update), QString());
    clerk.database().rollback();
    EXPECT_EQ(errorOf(clerk, update), QStringLiteral("ORA-01031: insufficient privileges")) << "undone with its transaction";

    ErpSession &reports = sessionOf(*database, Relatorios);
    EXPECT_EQ(errorOf(reports, QStringLiteral("SET ROLE NEXOR_USER IDENTIFIED BY ") + QLatin1String(kTestRolePassword)),
              QStringLiteral("ORA-01924: role 'NEXOR_USER' not granted or does not exist"));
    ErpSession &another = sessionOf(*database, Consulta);
    EXPECT_EQ(errorOf(another, update), QStringLiteral("ORA-01031: insufficient privileges"));
}

// The role's password never reaches the server's text, so its log at the default settings
// holds neither a wrong password nor the right one; nor does a message of ours.
TEST_F(ErpServerPrivilegesTest, ThePasswordStaysOutOfTheServersLog) {
    const auto database = ServerTestDatabase::copyOf(demoOnServer());
    const QString wrong = QStringLiteral("SENHAERRADA%1XYZ").arg(QCoreApplication::applicationPid());
    ErpSession &clerk = open(database->uri(), QStringLiteral("CONSULTA"));
    const QString refusal = errorOf(clerk, QStringLiteral("SET ROLE NEXOR_USER IDENTIFIED BY ") + wrong);
    EXPECT_EQ(refusal, QStringLiteral("ORA-01979: missing or invalid password for role 'NEXOR_USER'"));
    EXPECT_TRUE(clerk.enableApplicationRole());
    EXPECT_NE(errorOf(clerk, QStringLiteral("UPDATE nexor_fis.historico SET codigo_historico = 'x'")), QString())
        << "a failing statement after the enabling";

    const QString socketFolder = QUrlQuery(QUrl(ServerTestDatabase::serverUri())).queryItemValue(QStringLiteral("host"));
    QFile log(socketFolder + QStringLiteral("/server.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("enable_role")) << "the log holds the refused enabling";
    EXPECT_FALSE(text.contains(wrong.toUtf8()));
    EXPECT_FALSE(text.contains(kTestRolePassword));
}

} // namespace
