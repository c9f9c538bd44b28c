// A violated constraint reaches the module in Oracle's words, whose codes the ERP turns
// into messages for its users; the engine's own code stays with the error.
#include "core/db/db_fixture.h"

using nexor::db::DatabaseError;

namespace {

// Every case below runs against these seeds: bank 237 owns agency 1 numbered '0001', bank 341 owns
// none, and ativo may only be 0 or 1 through the named check.
class ConstraintViolation : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // The bank rows go in before the agency row, since agencia.banco references banco.codigo
        // and agency 1 needs bank 237 to exist.
        exec({"CREATE TABLE nexor_fin.banco (codigo NUMBER(3) PRIMARY KEY, nome VARCHAR2(40) NOT NULL, "
              "ativo NUMBER(1) DEFAULT 1 CONSTRAINT ck_banco_ativo CHECK (ativo IN (0, 1)))",
              "CREATE TABLE nexor_fin.agencia (id NUMBER PRIMARY KEY, banco NUMBER(3) REFERENCES nexor_fin.banco (codigo), "
              "numero VARCHAR2(5), CONSTRAINT uk_agencia UNIQUE (banco, numero))",
              "INSERT INTO nexor_fin.banco (codigo, nome) VALUES (237, 'Bradesco')",
              "INSERT INTO nexor_fin.banco (codigo, nome) VALUES (341, 'Itaú')",
              "INSERT INTO nexor_fin.agencia (id, banco, numero) VALUES (1, 237, '0001')"});
    }
};

// Each case must throw DatabaseError with Oracle's message and the SQLite extended result code.
// The four foreign key cases share SQLITE_CONSTRAINT_FOREIGNKEY, so only the message tells a
// missing parent (ORA-02291) from a remaining child (ORA-02292). A named check is reported by its
// name in upper case, CK_BANCO_ATIVO.
TEST_F(ConstraintViolation, IsReportedInOracleWords) {
    // One row per statement: the SQL, the exact expected message, and the engine code that must
    // stay on the error.
    const struct {
        const char *sql;
        const char *message;
        int engineCode;
    } cases[] = {
        {"INSERT INTO nexor_fin.banco (codigo, nome) VALUES (237, 'Outro')",
         "ORA-00001: unique constraint (NEXOR_FIN.BANCO.CODIGO) violated", SQLITE_CONSTRAINT_PRIMARYKEY},
        {"INSERT INTO nexor_fin.agencia (id, banco, numero) VALUES (2, 237, '0001')",
         "ORA-00001: unique constraint (NEXOR_FIN.AGENCIA.BANCO, NEXOR_FIN.AGENCIA.NUMERO) violated", SQLITE_CONSTRAINT_UNIQUE},
        {"INSERT INTO nexor_fin.banco (codigo) VALUES (1)", "ORA-01400: cannot insert NULL into (NEXOR_FIN.BANCO.NOME)",
         SQLITE_CONSTRAINT_NOTNULL},
        {"UPDATE nexor_fin.banco SET ativo = 5 WHERE codigo = 237", "ORA-02290: check constraint (CK_BANCO_ATIVO) violated",
         SQLITE_CONSTRAINT_CHECK},
        {"INSERT INTO nexor_fin.agencia (id, banco) VALUES (2, 999)",
         "ORA-02291: integrity constraint violated - parent key not found", SQLITE_CONSTRAINT_FOREIGNKEY},
        {"DELETE nexor_fin.banco WHERE codigo = 237", "ORA-02292: integrity constraint violated - child record found",
         SQLITE_CONSTRAINT_FOREIGNKEY},
        {"UPDATE nexor_fin.agencia SET banco = 999 WHERE id = 1",
         "ORA-02291: integrity constraint violated - parent key not found", SQLITE_CONSTRAINT_FOREIGNKEY},
        // In a block, the statement that failed tells which side of the key is missing.
        {"BEGIN DELETE nexor_fin.banco WHERE codigo = 341; INSERT INTO nexor_fin.agencia (id, banco) VALUES (2, 341); END;",
         "ORA-02291: integrity constraint violated - parent key not found", SQLITE_CONSTRAINT_FOREIGNKEY},
        {"BEGIN UPDATE nexor_fin.banco SET nome = 'B' WHERE codigo = 237; DELETE nexor_fin.banco WHERE codigo = 237; END;",
         "ORA-02292: integrity constraint violated - child record found", SQLITE_CONSTRAINT_FOREIGNKEY},
        // Other errors keep their own text.
        {"BEGIN RAISE_APPLICATION_ERROR(-20001, 'Banco bloqueado'); END;", "ORA-20001: Banco bloqueado", SQLITE_ERROR},
        // A name the engine does not know is Oracle's error, never the engine's own words.
        {"SELECT sigla FROM nexor_fin.banco", "ORA-00904: \"SIGLA\": invalid identifier", SQLITE_ERROR},
        {"SELECT b.sigla FROM nexor_fin.banco b", "ORA-00904: \"B\".\"SIGLA\": invalid identifier", SQLITE_ERROR},
        {"SELECT * FROM (SELECT nome \"Descrição\" FROM nexor_fin.banco) X ORDER BY Descrição",
         "ORA-00904: \"DESCRIÇÃO\": invalid identifier", SQLITE_ERROR},
        {"SELECT codigo FROM nexor_fin.sem_tabela", "ORA-00942: table or view does not exist: NEXOR_FIN.SEM_TABELA",
         SQLITE_ERROR},
        {"SELECT sem_funcao(codigo) FROM nexor_fin.banco", "ORA-00904: \"SEM_FUNCAO\": invalid identifier", SQLITE_ERROR},
    };
    // All cases share one database and run in order, so each relies on the rows the seeds leave;
    // for example the UPDATE of agency 1 to bank 999 fails because no bank 999 was ever inserted.
    for (const auto &c : cases) {
        try {
            exec({c.sql});
            // Reached only when exec returned normally, which counts as a failure of that case.
            ADD_FAILURE() << c.sql << " did not fail";
        } catch (const DatabaseError &e) {
            // Expected texts are decoded from UTF-8 because some carry accented identifiers, such
            // as DESCRIÇÃO.
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.sql;
            EXPECT_EQ(e.engineCode(), c.engineCode) << c.sql;
        }
    }
}

} // namespace
