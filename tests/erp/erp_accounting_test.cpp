/*
 * Exercises the accounting rules of the ERP schema on an empty database. It covers on-line
 * accounting of payable occurrences against blocked histories, the package that records and clears
 * accounting inconsistencies, and the check for whether a ledger account has children. The fixture
 * seeds one open history (code 101) and one blocked history (code 199). insertOccurrence reports
 * the database error text, which is empty when the insert succeeds.
 */
#include "support/erp_fixture.h"

using nexor::erp::ErpSession;

namespace {

class ErpAccountingTest : public ErpFixture {
protected:
    void SetUp() override {
        session = &open(emptyDatabase());
        exec(*session, QStringLiteral("INSERT INTO nexor_fis.historico (id_historico, codigo_historico, descricao, bloqueado_contabil) "
                                      "VALUES (1, 101, 'Pagamento de fornecedores', 0)"));
        exec(*session, QStringLiteral("INSERT INTO nexor_fis.historico (id_historico, codigo_historico, descricao, bloqueado_contabil) "
                                      "VALUES (2, 199, 'Ajustes de exercícios anteriores', 1)"));
    }

    // Returns the error text from errorOf instead of throwing, so one call can be checked for
    // success (empty) or for the CTB_ONLINE refusal. accounted and history go into contabilizar
    // and id_historico.
    QString insertOccurrence(int id, int accounted, int history) {
        return errorOf(*session, QStringLiteral("INSERT INTO nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, "
                                                "contabilizar, id_historico) VALUES (%1, 'Ocorrência %1', 1, %2, %3)")
                                     .arg(id)
                                     .arg(accounted)
                                     .arg(history));
    }

    ErpSession *session = nullptr;
};

// Lists the recorded inconsistencies with the error text cut to its first 250 characters, ordered
// by date and then by species.
const QString kList = QStringLiteral(
    "select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n  from nexor_fis.inconsistencia_contabilizacao i\n"
    "order by i.data,\n         i.especie");

// Accounting an occurrence with a blocked history fails with CTB_ONLINE; the failure's
// inconsistencies are written by grava_inconsistencia and reset by the zera block.
TEST_F(ErpAccountingTest, BlockedHistoryFailsOnlineAccountingAndLeavesInconsistencies) {
    EXPECT_EQ(insertOccurrence(1, 1, 1), QString());
    EXPECT_EQ(insertOccurrence(2, 0, 2), QString()) << "not accounted: the history is not checked";
    // An accounted occurrence with the blocked history is refused with CTB_ONLINE in the text, and
    // the count below shows that no row was kept.
    const QString failure = insertOccurrence(3, 1, 2);
    EXPECT_TRUE(failure.contains(QStringLiteral("CTB_ONLINE"))) << failure.toStdString();
    EXPECT_EQ(scalar(*session, QStringLiteral("select count(*) from nexor_fin.ocorrencia_pagar where id_ocorrencia_pagar = 3")).toInt(), 0);
    // Switching accounting on for occurrence 2 meets the same check, so the history is checked on
    // update as well as on insert.
    EXPECT_TRUE(errorOf(*session, QStringLiteral("UPDATE nexor_fin.ocorrencia_pagar SET contabilizar = 1 WHERE id_ocorrencia_pagar = 2"))
                    .contains(QStringLiteral("CTB_ONLINE")));

    exec(*session, QStringLiteral("BEGIN  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    const auto list = session->query(kList);
    list->open();
    // Two saves were refused but only one row is written. It carries key 2, the later update, and
    // its description names history code 199.
    ASSERT_EQ(list->recordCount(), 1);
    EXPECT_EQ(list->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 1);
    EXPECT_EQ(list->fieldByName(QStringLiteral("CHAVE")).asInteger(), 2) << "the last refused occurrence";
    EXPECT_TRUE(list->fieldByName(QStringLiteral("DESCRICAO")).asString().contains(QStringLiteral("199")));
    list->close();

    // zera_inconsistencia resets the pending failures and the DELETE empties the table, so the
    // next grava_inconsistencia finds nothing pending.
    exec(*session, QStringLiteral("BEGIN  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                                  "DELETE NEXOR_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    exec(*session, QStringLiteral("BEGIN  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    EXPECT_EQ(scalar(*session, QStringLiteral("select count(*) from nexor_fis.inconsistencia_contabilizacao")).toInt(), 0)
        << "after the reset there is nothing left to write";
}

TEST_F(ErpAccountingTest, AccountHasChildren) {
    exec(*session, QStringLiteral("INSERT INTO nexor_fis.conta_contabil (codigo_conta_contabil, conta, codigo_conta_pai, descricao) "
                                  "VALUES (1, 2, NULL, 'Passivo')"));
    exec(*session, QStringLiteral("INSERT INTO nexor_fis.conta_contabil (codigo_conta_contabil, conta, codigo_conta_pai, descricao) "
                                  "VALUES (2, 21, 1, 'Passivo Circulante')"));
    // Ordered by conta (2, then 21), so the parent comes first with 1 and its leaf child second
    // with 0.
    EXPECT_EQ(rows(*session, QStringLiteral("select nexor_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) f "
                                            "from nexor_fis.conta_contabil c order by c.conta")),
              (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
}

} // namespace
