// The module's own statements give the same rows on both engines: the custody remittance's
// cheques and totals, the return reader's cheque lookup, the occurrence register's list and
// lookups, the permitted users and their sequence.

#include "both_engines.h"
#include "support/module_statements.h"
#include "../sqlite/oracle_test_schema.h"

#include <gtest/gtest.h>

using namespace nexor::db;
using namespace nexor::db::testing;
using namespace nexor::testing;

namespace {

// Fresh engines come from the ERP test schema. forEach labels failures with the engine name, and
// an ASSERT inside the check returns only from the lambda, so the other engine is still checked.
class ModuleResults : public ::testing::Test {
protected:
    void SetUp() override { engines = bothEngines(sqlite::testing::erpTestSchema()); }

    void forEach(const std::function<void(OracleEngine &)> &check) {
        for (const auto &engine : engines) {
            SCOPED_TRACE(engine->name());
            check(*engine);
        }
    }

    std::vector<std::unique_ptr<OracleEngine>> engines;
};

// Remittance 7 holds item 70, cheque 1 for 12.50, and item 71, cheque 2 for 1000. Remittance 8 and
// its cheque 3 must not show. The total is 12.50 + 1000.00 = 1012.50, written in cents as 13
// zero-padded digits: "0000000101250".
TEST_F(ModuleResults, RemittanceNumbersItsLinesAndComputesTotals) {
    forEach([](OracleEngine &db) {
        db.runAll({
            "INSERT INTO nexor_fin.cliente VALUES (1, '12345678000190', 'J')",
            "INSERT INTO nexor_fin.agencia VALUES (1, 1234)",
            "INSERT INTO nexor_fin.conta_corrente VALUES (1, 1, '0012345', '6', 42, 3)",
            "INSERT INTO nexor_fin.cheque_pre VALUES (1, '237123450001234561234567890123', 12.5, "
            "TO_DATE('01/03/2024', 'DD/MM/YYYY'), TO_DATE('05/04/2024', 'DD/MM/YYYY'), 1)",
            "INSERT INTO nexor_fin.cheque_pre VALUES (2, '237123450001234561234567890124', 1000, "
            "TO_DATE('02/03/2024', 'DD/MM/YYYY'), TO_DATE('06/04/2024', 'DD/MM/YYYY'), NULL)",
            "INSERT INTO nexor_fin.cheque_pre VALUES (3, '237123450001234561234567890125', 1, NULL, NULL, NULL)",
            "INSERT INTO nexor_fin.custodia_cheque (id_custodia_cheque, sequencial_conta_corrente) VALUES (7, 1)",
            "INSERT INTO nexor_fin.custodia_cheque (id_custodia_cheque, sequencial_conta_corrente) VALUES (8, 1)",
            "INSERT INTO nexor_fin.custodia_cheque_item VALUES (70, 7, 1)",
            "INSERT INTO nexor_fin.custodia_cheque_item VALUES (71, 7, 2)",
            "INSERT INTO nexor_fin.custodia_cheque_item VALUES (80, 8, 3)",
        });
        const QueryResult result = db.run(custodyRemittanceStatement(), {{"ID_CUSTODIA_CHEQUE", 7}});
        ASSERT_EQ(result.rows.size(), 2);
        // Cells are looked up by column name, so column order does not matter. An unknown name
        // gives an invalid QVariant through QList::value.
        auto column = [&](int row, const char *name) { return result.rows[row].value(result.columns.indexOf(name)); };
        QList<qlonglong> lines;
        for (int row = 0; row < 2; ++row) {
            lines << column(row, "SEQUENCIAL_LINHA").toLongLong();
            EXPECT_EQ(column(row, "QTDE_REGISTROS").toLongLong(), 2);
            EXPECT_EQ(column(row, "TOTAL_LINHAS").toLongLong(), 4);
            EXPECT_EQ(column(row, "VALOR_TOTAL").toString(), "0000000101250");
            // Cheque 1 was inserted with 1 in its last column and cheque 2 with NULL, so only item
            // 70 shows client 1's type 'J'.
            const bool withIssuer = column(row, "ID_CUSTODIA_CHEQUE_ITEM").toLongLong() == 70;
            EXPECT_EQ(column(row, "VALOR_CHEQUE").toString(), withIssuer ? "0000000001250" : "0000000100000");
            EXPECT_EQ(column(row, "TIPO_PESSOA"), withIssuer ? QVariant("J") : QVariant());
            EXPECT_EQ(column(row, "DATA").toString(), withIssuer ? "2024-03-01 00:00:00" : "2024-03-02 00:00:00");
        }
        // The lines must be 2 and 3, but the rows may come in either order, hence the sort.
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines, (QList<qlonglong>{2, 3}));
    });
}

// Occurrence 1 has every code set and history 5. Occurrence 2 has no history and codes (7, 'Z',
// 'N', 'N'). The list must still show it, with NULL for every description that finds no match.
TEST_F(ModuleResults, OccurrenceListShowsRowsWithoutHistoryOrCommitment) {
    forEach([](OracleEngine &db) {
        db.runAll({
            "INSERT INTO nexor_fis.historico VALUES (5, 500, 'Juros')",
            "INSERT INTO nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, tipo_complemento, "
            "atualiza_titulo, campo_modificacao, tipo_modificacao, id_historico) VALUES (1, 'Com histórico', 1, 'D', 0, 'G', 'S', 5)",
            "INSERT INTO nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, tipo_complemento, "
            "atualiza_titulo, campo_modificacao, tipo_modificacao) VALUES (2, 'Sem nada', 7, 'Z', 1, 'N', 'N')",
        });
        const QueryResult result = db.run(occurrenceListStatement());
        ASSERT_EQ(result.rows.size(), 2);
        auto cell = [&](int row, const char *column) { return result.rows[row].value(result.columns.indexOf(QString::fromUtf8(column))); };
        // Row 0 is occurrence 1: complement 1 reads "Sim", 'D' reads "Data" and 'S' reads
        // "Subtrair", and its history shows code 500 rather than id 5.
        EXPECT_EQ(cell(0, "Descrição Complemento").toString(), "Sim");
        EXPECT_EQ(cell(0, "Descrição Tipo Complemento").toString(), "Data");
        EXPECT_EQ(cell(0, "Descrição Campo Modificação").toString(), "Pagamento Antecipado Liberado");
        EXPECT_EQ(cell(0, "Descrição Tipo Modificação").toString(), "Subtrair");
        EXPECT_EQ(cell(0, "Histórico").toLongLong(), 500);
        EXPECT_EQ(cell(1, "Descrição Complemento"), QVariant());
        EXPECT_EQ(cell(1, "Descrição Tipo Complemento"), QVariant());
        EXPECT_EQ(cell(1, "Descrição Campo Modificação"), QVariant());
        EXPECT_EQ(cell(1, "Descrição Histórico"), QVariant());
    });
}

TEST_F(ModuleResults, ChequeLookupRebuildsTheBarcodeFromTheReturnLine) {
    forEach([](OracleEngine &db) {
        db.runAll({"INSERT INTO nexor_fin.agencia VALUES (1, 1234)",
                   "INSERT INTO nexor_fin.conta_corrente VALUES (1, 1, '0012345', '6', 42, 3)",
                   "INSERT INTO nexor_fin.cheque_pre (sequencial_cheque_pre, codigo_barra, valor) VALUES (9, '237123450019876540100123456787', 10)",
                   "INSERT INTO nexor_fin.custodia_cheque (id_custodia_cheque, sequencial_conta_corrente) VALUES (7, 1)",
                   "INSERT INTO nexor_fin.custodia_cheque_item VALUES (77, 7, 9)"});
        // leftJustified pads the text with spaces to 50 characters and one more character follows,
        // giving a 51-character return line.
        const QString line = QStringLiteral("0012371234500001234567819876547").leftJustified(50, u' ') + u'0';
        EXPECT_EQ(db.value(chequeLookupStatement(), {{"CODIGO_BARRA_TXT", line}}).toLongLong(), 77);
        // Changing only the first three characters finds no cheque, so they take part in
        // rebuilding the barcode.
        EXPECT_EQ(db.value(chequeLookupStatement(), {{"CODIGO_BARRA_TXT", QString(line).replace(0, 3, "999")}}), QVariant());
    });
}

// ANA and BIA hold role 3 (NEXOR_USER) through sys.sysauth$, but CAIO holds no role. Once BIA is
// permitted on occurrence 1, the lookup offers only ANA, with her id 1.
TEST_F(ModuleResults, PermittedUsersTakeTheirIdsFromTheSequenceAndTheLookupOffersTheOthers) {
    forEach([](OracleEngine &db) {
        db.runAll({
            "insert into sys.user$ values (1, 'ANA')",
            "insert into sys.user$ values (2, 'BIA')",
            "insert into sys.user$ values (3, 'NEXOR_USER')",
            "insert into sys.user$ values (4, 'CAIO')",
            "insert into sys.sysauth$ values (1, 3)",
            "insert into sys.sysauth$ values (2, 3)",
            "insert into nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) values (1, 'x')",
        });
        const QString insert = "insert into nexor_fin.ocorrencia_pagar_usuario\n(ID_OCORRENCIA_PAGAR_USUARIO, USUARIO, ID_OCORRENCIA_PAGAR)\n"
                               "values\n(NEXOR_FIN.SQ_OCORRENCIA_PAGAR_USUARIO.NEXTVAL, :USUARIO, :ID_OCORRENCIA_PAGAR)";
        // The occurrence id is bound as the double 1.0 and must still match the integer key.
        db.run(insert, {{"USUARIO", "BIA"}, {"ID_OCORRENCIA_PAGAR", 1.0}});
        EXPECT_EQ(db.run("select id_ocorrencia_pagar_usuario, usuario from nexor_fin.ocorrencia_pagar_usuario order by 1").rows,
                  (QList<QVariantList>{{1, "BIA"}}));
        // In this schema sq_ocorrencia_pagar starts at 100, unlike the ERP scripts' sequence,
        // which the clerk test sees start at 1.
        EXPECT_EQ(db.value("SELECT nexor_fin.sq_ocorrencia_pagar.NEXTVAL SEQUENCIAL FROM DUAL").toLongLong(), 100);
        // WordSearch "%" matches every name, so only the permission filter narrows the result.
        EXPECT_EQ(db.run(userLookupStatement(), {{"id_ocorrencia_pagar", 1.0}, {"WordSearch", "%"}}).rows, (QList<QVariantList>{{"ANA", 1}}));
    });
}

TEST_F(ModuleResults, InconsistencyBlocksFillAndEmptyTheTable) {
    forEach([](OracleEngine &db) {
        // With company 3 set and nothing refused before, grava_inconsistencia in this schema still
        // writes one row for the session's company.
        db.run("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(:empresa); END;", {{"empresa", 3.0}});
        db.run("BEGIN  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
        EXPECT_EQ(db.value("select count(*) from nexor_fis.inconsistencia_contabilizacao where codigo_empresa = 3").toLongLong(), 1);
        db.run("BEGIN  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE NEXOR_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
        EXPECT_EQ(db.value("select count(*) from nexor_fis.inconsistencia_contabilizacao").toLongLong(), 0);
    });
}

} // namespace
