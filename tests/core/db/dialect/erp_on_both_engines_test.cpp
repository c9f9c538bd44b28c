// The stand-in ERP's schema, package routines, roles and grants made by the same Oracle
// scripts on both engines, and its routines answering alike.

#include "both_engines.h"

#include "core/db/database_error.h"
#include "erp/erp_schema.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace nexor::db;
using namespace nexor::db::testing;

namespace {

// The scripts run in this order: tables, then packages, then the security script. The password
// given to erpSecurity is the one the clerk must later give to SET ROLE NEXOR_USER IDENTIFIED BY.
QStringList erpScripts() {
    return nexor::erp::erpTables() + nexor::erp::erpPackages() + nexor::erp::erpSecurity(QStringLiteral("R0LPNZZXD7OKV5UZHCVO"));
}

// Each test gets fresh engines built from the ERP scripts. They hold company 1 and two histories:
// id 1 (code 101), free for accounting because bloqueado_contabil is 0, and id 2 (code 199),
// blocked because it is 1.
class ErpOnBothEngines : public ::testing::Test {
protected:
    void SetUp() override {
        engines = bothEngines(erpScripts());
        // The same seed runs on every engine, so both start alike. The closing anonymous block
        // makes 1 the session's company; SessionRoutinesKeepTheirState reads this back, and the
        // inconsistency row records it as codigo_empresa 1.
        for (const auto &engine : engines)
            engine->runAll({"INSERT INTO nexor_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Matriz')",
                            "INSERT INTO nexor_fis.historico (id_historico, codigo_historico, descricao, bloqueado_contabil) "
                            "VALUES (1, 101, 'Pagamento de fornecedores', 0)",
                            "INSERT INTO nexor_fis.historico (id_historico, codigo_historico, descricao, bloqueado_contabil) "
                            "VALUES (2, 199, 'Ajustes de exercícios anteriores', 1)",
                            "BEGIN nexor.pkg_nexor.set_empresa(1); END;"});
    }

    // Holds one engine per kind from bothEngines; every test loops over all of them.
    std::vector<std::unique_ptr<OracleEngine>> engines;
};

// mensagem_erro turns a raw error text into the ERP's message. For ORA-00001 and ORA-01400, the
// parenthesised name stays at the end. ORA-02292 keeps none of its detail. The user error
// ORA-20001 loses its "ORA-20001: " prefix. A text with no ORA code comes back unchanged.
TEST_F(ErpOnBothEngines, ErrorTextsReadAlike) {
    const char *raws[] = {
        "ORA-00001: unique constraint (NEXOR_FIN.OCORRENCIA_PAGAR.ID_OCORRENCIA_PAGAR) violated",
        "ORA-01400: cannot insert NULL into (NEXOR_FIN.OCORRENCIA_PAGAR.DESCRICAO)",
        "ORA-02292: integrity constraint violated - child record found",
        "ORA-20001: Título já baixado",
        "database is locked",
    };
    const char *expected[] = {
        "Registro já cadastrado: já existe outro registro com o mesmo valor. (NEXOR_FIN.OCORRENCIA_PAGAR.ID_OCORRENCIA_PAGAR)",
        "Campo obrigatório não informado. (NEXOR_FIN.OCORRENCIA_PAGAR.DESCRICAO)",
        "Este registro não pode ser excluído: existem registros dependentes dele.",
        "Título já baixado",
        "database is locked",
    };
    // The raw text is bound by position as :1, so its key in the parameter map is "1".
    const QString sql = QStringLiteral("select nexor.pkg_erro.mensagem_erro(:1) mensagem from dual");
    for (const auto &engine : engines) {
        for (size_t i = 0; i < std::size(raws); ++i)
            EXPECT_EQ(engine->value(sql, {{"1", QString::fromUtf8(raws[i])}}).toString(), QString::fromUtf8(expected[i])) << engine->name() << ": " << raws[i];
        // A NULL bind must come back as NULL and not as empty text.
        EXPECT_EQ(engine->value(sql, {{"1", QVariant()}}), QVariant()) << engine->name();
    }
}

// A blocked history refuses on-line accounting with CTB_ONLINE; the refused statement is
// undone, but what it remembered in the session stays for grava_inconsistencia.
TEST_F(ErpOnBothEngines, OnlineAccountingFailsAndLeavesItsInconsistency) {
    // complemento is fixed at 1. The row's id, text, accounting flag and history are bound, so one
    // statement serves both the accepted insert and the refused one.
    const QString insert = QStringLiteral("INSERT INTO nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, contabilizar, "
                                          "id_historico) VALUES (:id, :descricao, 1, :contabilizar, :historico)");
    for (const auto &engine : engines) {
        SCOPED_TRACE(engine->name());
        // History 1 is not blocked, so the insert passes; errorOf gives an empty string on
        // success.
        EXPECT_EQ(engine->errorOf(insert, {{"id", 1}, {"descricao", "Com histórico livre"}, {"contabilizar", 1}, {"historico", 1}}), QString());
        // History 2 is blocked, and contabilizar is 1, so the insert must be refused with code
        // 20100.
        const QString failure = engine->errorOf(insert, {{"id", 3}, {"descricao", "Bloqueada"}, {"contabilizar", 1}, {"historico", 2}});
        EXPECT_TRUE(failure.startsWith(QStringLiteral("ORA-20100: CTB_ONLINE"))) << failure.toStdString();
        // Row 3 is absent on both engines: the refused statement left nothing behind.
        EXPECT_EQ(engine->value("select count(*) from nexor_fin.ocorrencia_pagar where id_ocorrencia_pagar = 3"), 0);

        // Exactly one row comes back. It holds the fixture's company 1, chave 3 (the refused row's
        // id), the refused description as documento, its species, dias 0 (dated today), and a
        // message built from history code 199 and its description.
        engine->run("BEGIN  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
        const auto list = engine->run("select codigo_empresa, chave, documento, especie, trunc(data) - trunc(sysdate) dias, "
                                      "substr(descricao_erro, 1, 250) descricao from nexor_fis.inconsistencia_contabilizacao");
        ASSERT_EQ(list.rows.size(), 1);
        EXPECT_EQ(list.rows[0], (QVariantList{1, 3, "Bloqueada", "OCORRENCIA PAGAR", 0,
                                              "Histórico 199 - Ajustes de exercícios anteriores está bloqueado para a contabilização on-line. "
                                              "Libere o histórico ou informe outro."}));
        // zera_inconsistencia clears what the session remembered, and the DELETE empties the
        // table. Because the second grava then writes nothing, the session's memory was cleared
        // too, and not just the table.
        engine->run("BEGIN  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE NEXOR_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
        engine->run("BEGIN  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
        EXPECT_EQ(engine->value("select count(*) from nexor_fis.inconsistencia_contabilizacao"), 0);
    }
}

TEST_F(ErpOnBothEngines, SessionRoutinesKeepTheirState) {
    for (const auto &engine : engines) {
        SCOPED_TRACE(engine->name());
        // get_empresa is called bare here and with () as an operand on the next line (1 + 1 = 2).
        // The mixed-case call after set_empresa(7) shows that names are matched without regard to
        // case.
        EXPECT_EQ(engine->value("select nexor.pkg_nexor.get_empresa from dual"), 1);
        EXPECT_EQ(engine->value("select nexor.pkg_nexor.get_empresa() + 1 from dual"), 2);
        // The CALL form sets the state just as the anonymous block in SetUp does.
        engine->run("CALL nexor.pkg_nexor.set_empresa(7)");
        EXPECT_EQ(engine->value("select NEXOR.PKG_NEXOR.Get_Empresa from dual"), 7);
        // SET_NLS_PARAMETERS stores the date format where sys_context can read it, under the
        // namespace NEXOR_NLS.
        engine->run("BEGIN NEXOR.SET_NLS_PARAMETERS; END;");
        EXPECT_EQ(engine->value("select sys_context('NEXOR_NLS', 'NLS_DATE_FORMAT') from dual"), "DD/MM/YYYY");
        // With nvl, a NULL and a 0 both read as 0.
        EXPECT_EQ(engine->value("select nvl(nexor.pkg_nexor.get_no_insert, 0) from dual"), 0);
        // No account rows are seeded, so account 1 has no children.
        EXPECT_EQ(engine->value("select nexor_fis.pkg_conta_contabil.possui_filhos(1) from dual"), 0);
        // The session table takes a write and reads it back in the same session.
        engine->run("insert into nexor.nexor_session (name, c_value) values ('PARAMETRO', 'valor')");
        EXPECT_EQ(engine->value("select c_value from nexor.nexor_session where name = 'PARAMETRO'"), "valor");
    }
}

// On the server, rows in nexor.nexor_session belong to the session that wrote them. The writer
// counts its own row, but a fresh libpq connection to the same database counts none.
TEST(ErpOnServer, TheHandOverRowsAreEachSessionsOwn) {
    ServerEngine first;
    first.runAll(erpScripts());
    first.run("insert into nexor.nexor_session (name, c_value) values ('PARAMETRO', 'da primeira')");
    EXPECT_EQ(first.value("select count(*) from nexor.nexor_session"), 1);
    postgres::testing::ServerOracleDatabase &database = first.database();
    database.execNative("CREATE TEMP TABLE marca (n int)");  // any statement of another session would do
    // Another session on the same database sees none of them.
    pg_conn *other = database.server().connect();
    PGresult *result = PQexec(other, "SELECT count(*) FROM \"NEXOR\".\"NEXOR_SESSION\"");
    // PQgetvalue returns text, so "0" is compared as a C string. The result and the connection are
    // freed by hand because they are raw libpq handles.
    EXPECT_STREQ(PQgetvalue(result, 0, 0), "0");
    PQclear(result);
    PQfinish(other);
}

// PostgreSQL roles are shared by the whole server. The second database's security script therefore
// meets roles the first already made, and it must still complete without throwing.
TEST(ErpOnServer, ASecondErpDatabaseOnTheSameServerFindsItsRoles) {
    ServerEngine first;
    first.runAll(erpScripts());
    ServerEngine second;
    EXPECT_NO_THROW(second.runAll(erpScripts()));
    // Equal message counts show that the second database got its full contents, and not just a
    // half-run script.
    EXPECT_EQ(second.value("select count(*) from nexor.mensagem_erro"), first.value("select count(*) from nexor.mensagem_erro"));
}

} // namespace

namespace {

// A clerk logs in as his own role; he reads every table, as on the embedded engine, and the
// application's rights to write come with the role NEXOR_USER, which he enables with SET ROLE,
// as on the ERP's server. USER stays the clerk.
TEST(ErpOnServer, AClerkWorksThroughTheApplicationRole) {
    ServerEngine owner;
    owner.runAll(erpScripts());
    postgres::testing::ServerOracleDatabase &database = owner.database();
    // createRole returns the login name to use, and that name is used from here on; its upper-case
    // form is the Oracle-style user name. Under NOINHERIT, the granted nexor_user rights stay off
    // until SET ROLE.
    const QString login = database.server().createRole(QStringLiteral("clerk"), "LOGIN NOINHERIT");
    database.execNative(QStringLiteral("GRANT nexor_user TO %1").arg(login));
    // The clerk's rights row has no_insert 1, no_update NULL and no_delete 0. The NVLs below read
    // it as 1, 0, 0.
    owner.runAll({QStringLiteral("INSERT INTO nexor.permissao_usuario (usuario, no_insert, no_update, no_delete) VALUES ('%1', 1, NULL, 0)")
                      .arg(login.toUpper()),
                  "INSERT INTO nexor_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Matriz')"});

    // This is a second connection to the owner's database, logged in as the clerk.
    postgres::testing::ServerOracleDatabase clerk(database, login);
    EXPECT_EQ(clerk.value("select count(*) from nexor_fis.empresa"), 1) << "every user reads every table";
    const QString write = QStringLiteral("update nexor_fis.empresa set razao_social = 'Matriz' where codigo_empresa = 1");
    EXPECT_TRUE(clerk.errorOf(write).startsWith("ORA-01031")) << "the role is not enabled yet";
    // The password must match the one erpSecurity was given.
    clerk.run("SET ROLE NEXOR_USER IDENTIFIED BY R0LPNZZXD7OKV5UZHCVO");
    EXPECT_EQ(clerk.value("select razao_social from nexor_fis.empresa where codigo_empresa = 1"), "Matriz");
    // The role changes rights, not identity: user still reads as the clerk's upper-cased login.
    EXPECT_EQ(clerk.value("select user from dual"), login.toUpper());
    // The package routines read the owner's tables with the owner's rights, for the clerk.
    EXPECT_EQ(clerk.run("SELECT NVL(nexor.pkg_nexor.get_NO_INSERT,0) NO_INSERT, NVL(nexor.pkg_nexor.get_NO_UPDATE,0) NO_UPDATE, "
                        "NVL(nexor.pkg_nexor.get_NO_DELETE,0) NO_DELETE from DUAL")
                  .rows.value(0),
              (QVariantList{1, 0, 0}));
    // The role alone does not open nexor.permissao_usuario for deletes.
    EXPECT_TRUE(clerk.errorOf("delete nexor.permissao_usuario").startsWith("ORA-01031")) << "the rights table stays the owner's";
    EXPECT_EQ(clerk.errorOf(write), QString());
    // The company is bound as the double 1.0, yet get_empresa returns the integer 1.
    clerk.run("BEGIN nexor.pkg_nexor.set_empresa(:empresa); END;", {{"empresa", 1.0}});
    EXPECT_EQ(clerk.value("select nexor.pkg_nexor.get_empresa from dual"), 1);
    // The role lets the clerk draw from the sequence; the first value in a fresh database is 1.
    EXPECT_EQ(clerk.value("select nexor_fin.sq_ocorrencia_pagar.nextval from dual"), 1);
    // With the role dropped, writing is refused again with ORA-01031.
    clerk.run("SET ROLE NONE");
    EXPECT_TRUE(clerk.errorOf(write).startsWith("ORA-01031"));
}

} // namespace
