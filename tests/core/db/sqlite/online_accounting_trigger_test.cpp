// The on-line accounting flow: a row trigger whose WHEN looks into another table records
// the row in the session context and refuses it; a package procedure then logs what the
// context holds.
#include "core/db/db_fixture.h"

using nexor::db::DatabaseError;

namespace {

// History 1 is open and history 2 is blocked for accounting; the trigger refuses a row only when
// it is marked contabilizar = 1 and points at a blocked history.
class OnlineAccountingTrigger : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        exec({"CREATE TABLE nexor_fis.historico (id_historico NUMBER PRIMARY KEY, bloqueado_contabil NUMBER(1))",
              "CREATE TABLE nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar NUMBER(10) PRIMARY KEY, "
              "descricao VARCHAR2(100), contabilizar NUMBER(1), id_historico NUMBER)",
              "CREATE TABLE nexor_fis.inconsistencia_contabilizacao (chave NUMBER, documento VARCHAR2(50), "
              "descricao_erro VARCHAR2(4000))",
              "INSERT INTO nexor_fis.historico VALUES (1, 0)",
              "INSERT INTO nexor_fis.historico VALUES (2, 1)",
              "CREATE OR REPLACE TRIGGER nexor_fin.tg_ocorrencia_pagar_ctb\n"
              "BEFORE INSERT OR UPDATE ON nexor_fin.ocorrencia_pagar FOR EACH ROW\n"
              "WHEN (NEW.contabilizar = 1 AND EXISTS (SELECT 1 FROM nexor_fis.historico h "
              "WHERE h.id_historico = NEW.id_historico AND h.bloqueado_contabil = 1))\n"
              "BEGIN\n"
              "  DBMS_SESSION.SET_CONTEXT('NEXOR_FIS', 'CTB_CHAVE', :NEW.id_ocorrencia_pagar);\n"
              "  DBMS_SESSION.SET_CONTEXT('NEXOR_FIS', 'CTB_DOCUMENTO', :NEW.descricao);\n"
              "  RAISE_APPLICATION_ERROR(-20100, 'CTB_ONLINE: histórico bloqueado para contabilização');\n"
              "END;",
              "CREATE OR REPLACE PROCEDURE nexor_fis.pkg_ctb.grava_inconsistencia IS\nBEGIN\n"
              "  INSERT INTO nexor_fis.inconsistencia_contabilizacao (chave, documento, descricao_erro)\n"
              "  SELECT SYS_CONTEXT('NEXOR_FIS', 'CTB_CHAVE'), SYS_CONTEXT('NEXOR_FIS', 'CTB_DOCUMENTO'), 'bloqueado'\n"
              "  FROM DUAL WHERE SYS_CONTEXT('NEXOR_FIS', 'CTB_CHAVE') IS NOT NULL;\nEND;"});
    }

    // Returns the message of the DatabaseError that exec throws, or an empty string when the
    // statement succeeds, so comparing with QString() asserts success.
    QString errorOf(const char *sql) {
        try {
            exec({sql});
        } catch (const DatabaseError &e) {
            return e.message();
        }
        return QString();
    }
};

TEST_F(OnlineAccountingTrigger, BlockedHistoryRefusesTheRowAndLeavesItsKeyInTheContext) {
    // Row 10 points at blocked history 2 but is not marked for accounting, so the WHEN is false.
    EXPECT_EQ(errorOf("INSERT INTO nexor_fin.ocorrencia_pagar VALUES (10, 'Juros', 0, 2)"), QString());
    // Row 11 is marked but history 1 is open.
    EXPECT_EQ(errorOf("INSERT INTO nexor_fin.ocorrencia_pagar VALUES (11, 'Multa', 1, 1)"), QString());

    EXPECT_EQ(errorOf("INSERT INTO nexor_fin.ocorrencia_pagar VALUES (12, 'Tarifa', 1, 2)"),
              "ORA-20100: CTB_ONLINE: histórico bloqueado para contabilização");
    // Only rows 10 and 11 were kept; the refused row 12 left no row behind.
    EXPECT_EQ(scalar("SELECT COUNT(1) FROM nexor_fin.ocorrencia_pagar"), "2");
    // The context set before the raise survives the refused statement, holding key 12.
    EXPECT_EQ(scalar("SELECT SYS_CONTEXT('NEXOR_FIS', 'CTB_CHAVE') FROM DUAL"), "12");

    // The trigger also fires on UPDATE: marking row 10 now meets blocked history 2.
    EXPECT_TRUE(errorOf("UPDATE nexor_fin.ocorrencia_pagar SET contabilizar = 1 WHERE id_ocorrencia_pagar = 10").contains("CTB_ONLINE"));
    EXPECT_EQ(scalar("SELECT contabilizar FROM nexor_fin.ocorrencia_pagar WHERE id_ocorrencia_pagar = 10"), "0");
    // Each refusal overwrites the context, so it now holds 10 rather than 12.
    EXPECT_EQ(scalar("SELECT SYS_CONTEXT('NEXOR_FIS', 'CTB_CHAVE') FROM DUAL"), "10");

    // The procedure logs what the context holds: key 10 and the unchanged description of row 10.
    exec({"BEGIN  nexor_fis.pkg_ctb.grava_inconsistencia;END;"});
    EXPECT_EQ(scalar("SELECT chave || ' ' || documento FROM nexor_fis.inconsistencia_contabilizacao"), "10 Juros");
}

} // namespace
