// The module's statements on the embedded engine. Their results, the same on both engines, are
// checked in tests/core/db/dialect/module_results_test.cpp.
#include "support/module_statements.h"
#include "oracle_test_database.h"
#include "oracle_test_schema.h"

#include "core/db/sqlite/functions/sql_functions.h"

#include <gtest/gtest.h>

using namespace nexor::db::sqlite;
using namespace nexor::db::sqlite::testing;
using namespace nexor::testing;

namespace {

// Each test gets a new OracleTestDatabase with the ERP test schema built in SetUp.
class ModuleStatements : public ::testing::Test {
protected:
    void SetUp() override { createErpTestSchema(db); }
    OracleTestDatabase db;
};

// Every statement the module issues, built with the test role password, must translate and prepare
// with no error; the use string names the failing one.
TEST_F(ModuleStatements, EveryStatementTranslatesAndPrepares) {
    for (const ModuleStatement &statement : moduleStatements(QLatin1String(kTestRolePassword)))
        EXPECT_EQ(db.prepareError(statement.sql), QString()) << statement.use;
}

// Translation must be deterministic: the same text and catalog give the same SQL and the same
// parameter list for each statement.
TEST_F(ModuleStatements, TranslatingTwiceGivesTheSameText) {
    for (const ModuleStatement &statement : moduleStatements(QLatin1String(kTestRolePassword))) {
        const Translation first = translateOracle(statement.sql, db.catalog());
        const Translation second = translateOracle(statement.sql, db.catalog());
        ASSERT_EQ(first.statements.size(), second.statements.size()) << statement.use;
        for (size_t i = 0; i < first.statements.size(); ++i) {
            EXPECT_EQ(first.statements[i].sql, second.statements[i].sql) << statement.use;
            EXPECT_EQ(first.statements[i].parameters, second.statements[i].parameters) << statement.use;
        }
    }
}

// Row 1 has known codes and a history row with id 5, so every description resolves. Row 2 uses
// codes the list has no label for, 7 and 'Z', and no history, so those columns come back null.
TEST_F(ModuleStatements, OccurrenceListShowsRowsWithoutHistoryOrCommitment) {
    db.runAll({
        "INSERT INTO nexor_fis.historico VALUES (5, 500, 'Juros')",
        "INSERT INTO nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, tipo_complemento, "
        "atualiza_titulo, campo_modificacao, tipo_modificacao, id_historico) VALUES (1, 'Com histórico', 1, 'D', 0, 'G', 'S', 5)",
        "INSERT INTO nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, tipo_complemento, "
        "atualiza_titulo, campo_modificacao, tipo_modificacao) VALUES (2, 'Sem nada', 7, 'Z', 1, 'N', 'N')",
    });
    const QueryResult result = db.run(occurrenceListStatement());
    ASSERT_EQ(result.rows.size(), 2);
    // Cells are looked up by display name. QList::value gives an empty QVariant for an index out
    // of range, so a name not among the columns also reads as null.
    auto cell = [&](int row, const char *column) { return result.rows[row].value(result.columns.indexOf(QString::fromUtf8(column))); };
    EXPECT_EQ(cell(0, "Descrição Complemento").toString(), "Sim");
    EXPECT_EQ(cell(0, "Descrição Tipo Complemento").toString(), "Data");
    EXPECT_EQ(cell(0, "Descrição Campo Modificação").toString(), "Pagamento Antecipado Liberado");
    EXPECT_EQ(cell(0, "Descrição Tipo Modificação").toString(), "Subtrair");
    EXPECT_EQ(cell(0, "Histórico").toLongLong(), 500);
    EXPECT_EQ(cell(1, "Descrição Complemento"), QVariant());       // 7 is no known value
    EXPECT_EQ(cell(1, "Descrição Tipo Complemento"), QVariant());  // nor is 'Z'
    EXPECT_EQ(cell(1, "Descrição Campo Modificação"), QVariant());
    EXPECT_EQ(cell(1, "Descrição Histórico"), QVariant());
}

// The flags come from the permission row of the current session user; a user without a row gets
// the NVL defaults of 0.
TEST_F(ModuleStatements, PermissionFlagsFollowTheSessionUser) {
    db.runAll({"INSERT INTO nexor.permissao_usuario VALUES ('MARIA', 1, NULL, 0)"});
    const QString flags = "SELECT NVL(nexor.pkg_nexor.get_NO_INSERT,0) NO_INSERT, NVL(nexor.pkg_nexor.get_NO_UPDATE,0) NO_UPDATE, "
                          "NVL(nexor.pkg_nexor.get_NO_DELETE,0) NO_DELETE from DUAL";
    setSessionContext(db.handle(), "USERENV", "SESSION_USER", "MARIA");
    // The session user's row has NO_INSERT 1 and the two other flags 0, so the result is 1, 0, 0.
    EXPECT_EQ(db.run(flags).rows.value(0), (QVariantList{1, 0, 0}));
    setSessionContext(db.handle(), "USERENV", "SESSION_USER", "JOSE");
    EXPECT_EQ(db.run(flags).rows.value(0), (QVariantList{0, 0, 0}));
}

// Each insert draws its id from the sequence in the VALUES list and binds the two named
// parameters.
TEST_F(ModuleStatements, PermittedUsersTakeTheirIdsFromTheSequence) {
    db.run("insert into nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) values (1, 'x')");
    const QString insert = "insert into nexor_fin.ocorrencia_pagar_usuario\n(ID_OCORRENCIA_PAGAR_USUARIO, USUARIO, ID_OCORRENCIA_PAGAR)\n"
                           "values\n(NEXOR_FIN.SQ_OCORRENCIA_PAGAR_USUARIO.NEXTVAL, :USUARIO, :ID_OCORRENCIA_PAGAR)";
    db.run(insert, {{"USUARIO", "ANA"}, {"ID_OCORRENCIA_PAGAR", 1.0}});
    db.run(insert, {{"USUARIO", "BIA"}, {"ID_OCORRENCIA_PAGAR", 1.0}});
    // The two inserts took 1 and 2 from the sequence, in the order they ran.
    EXPECT_EQ(db.run("select id_ocorrencia_pagar_usuario, usuario from nexor_fin.ocorrencia_pagar_usuario order by 1").rows,
              (QList<QVariantList>{{1, "ANA"}, {2, "BIA"}}));
    // A different sequence, untouched by the inserts, gives 100, so the two do not share a
    // counter.
    EXPECT_EQ(db.value("SELECT nexor_fin.sq_ocorrencia_pagar.NEXTVAL SEQUENCIAL FROM DUAL").toLongLong(), 100);
}

// Users 1 and 2 hold user 3 as a role through sysauth$, and user 4 holds nothing. User 2 is
// already listed for occurrence 1, so only user 1 is offered. The '%' search matches every name.
TEST_F(ModuleStatements, UserLookupOffersRoleHoldersNotYetListed) {
    db.runAll({
        "insert into sys.user$ values (1, 'ANA')",
        "insert into sys.user$ values (2, 'BIA')",
        "insert into sys.user$ values (3, 'NEXOR_USER')",
        "insert into sys.user$ values (4, 'CAIO')",
        "insert into sys.sysauth$ values (1, 3)",
        "insert into sys.sysauth$ values (2, 3)",
        "insert into nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) values (1, 'x')",
        "insert into nexor_fin.ocorrencia_pagar_usuario values (1, 'BIA', 1)",
    });
    EXPECT_EQ(db.run(userLookupStatement(), {{"id_ocorrencia_pagar", 1.0}, {"WordSearch", "%"}}).rows, (QList<QVariantList>{{"ANA", 1}}));
}

} // namespace
