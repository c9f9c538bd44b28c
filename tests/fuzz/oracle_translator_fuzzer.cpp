// Arbitrary text through the Oracle-dialect translator, with a catalog of a few of the ERP's
// tables, a sequence and package routines: it translates the text or refuses it with
// DatabaseError, and nothing else; every statement it gives is one that SQLite prepares or
// refuses with an error. Nothing is run.
#include "core/db/database_error.h"
#include "core/db/sqlite/functions/sql_functions.h"
#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/translator.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sqlite3.h>

using namespace nexor::db;

namespace {

// Each table name holds schema and table joined by a dot in one quoted identifier. The rows of
// ORA$SEQUENCE and ORA$ROUTINE give OracleCatalog::load one sequence and two package routines to
// resolve.
const char *const kSchema = R"(
CREATE TABLE DUAL(DUMMY VARCHAR2(1));
INSERT INTO DUAL VALUES ('X');
CREATE TABLE "NEXOR_FIN.CHEQUE_PRE"(SEQUENCIAL_CHEQUE_PRE NUMBER PRIMARY KEY, CODIGO_EMPRESA NUMBER,
  CODIGO_BARRA VARCHAR2(30), VALOR NUMBER(15,2), DATA DATE, VENCIMENTO DATE);
CREATE TABLE "NEXOR_FIN.CUSTODIA_CHEQUE_ITEM"(ID_CUSTODIA_CHEQUE_ITEM NUMBER PRIMARY KEY, ID_CUSTODIA_CHEQUE NUMBER,
  SEQUENCIAL_CHEQUE_PRE NUMBER REFERENCES "NEXOR_FIN.CHEQUE_PRE");
CREATE TABLE "NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM"(ID_CUSTODIA_RETORNO_ITEM NUMBER PRIMARY KEY,
  ID_CUSTODIA_CHEQUE_RETORNO NUMBER, ID_CUSTODIA_CHEQUE_ITEM VARCHAR2(20));
CREATE TABLE "NEXOR_FIN.OCORRENCIA_PAGAR"(ID_OCORRENCIA_PAGAR NUMBER PRIMARY KEY, DESCRICAO VARCHAR2(60),
  TIPO CHAR(1), VALOR NUMBER, ID_EMPENHO NUMBER, DATA DATE);
CREATE TABLE "NEXOR.PERMISSAO_USUARIO"(USUARIO VARCHAR2(30), NO_INSERT CHAR(1), NO_UPDATE CHAR(1), NO_DELETE CHAR(1));
CREATE TABLE "ORA$SEQUENCE"(NAME TEXT PRIMARY KEY, LAST_NUMBER INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL);
INSERT INTO "ORA$SEQUENCE" VALUES ('NEXOR_FIN.SQ_CUSTODIA_RETORNO_ITEM', 1, 1);
CREATE TABLE "ORA$ROUTINE"(NAME TEXT PRIMARY KEY, KIND TEXT, PARAMETERS TEXT, BODY TEXT);
INSERT INTO "ORA$ROUTINE" VALUES ('NEXOR.PKG_ERRO.MENSAGEM_ERRO', 'FUNCTION', 'P_ERRO', 'SUBSTR(''Erro: '' || P_ERRO, 1, 200)');
INSERT INTO "ORA$ROUTINE" VALUES ('NEXOR.PKG_EMPRESA.SET_EMPRESA', 'PROCEDURE', 'P_EMPRESA',
  'UPDATE NEXOR_FIN.OCORRENCIA_PAGAR SET TIPO = TIPO WHERE ID_OCORRENCIA_PAGAR = P_EMPRESA;');
)";

struct Engine {
    sqlite3 *db = nullptr;
    sqlite::OracleCatalog catalog;
};

// Built on the first call and never freed. A failed open or schema aborts, so every input is
// translated against the same catalog and database.
Engine &engine() {
    static Engine *made = [] {
        auto *e = new Engine;
        if (sqlite3_open(":memory:", &e->db) != SQLITE_OK || sqlite3_exec(e->db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        sqlite::registerOracleFunctions(e->db);
        e->catalog = sqlite::OracleCatalog::load(e->db);
        return e;
    }();
    return *made;
}

} // namespace

// Builds the engine before the first input, so the first run does not also pay for setup.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Engine &e = engine();
    // The bytes are decoded as UTF-8 with an explicit length, so the input needs no terminating
    // NUL and may hold any bytes.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    sqlite::Translation translation;
    try {
        // DatabaseError is the one accepted refusal. Any other exception leaves this function and
        // the fuzzer reports it.
        translation = sqlite::translateOracle(text, e.catalog);
    } catch (const DatabaseError &) {
        return 0;
    }
    // Each translated statement is only prepared and never stepped, so nothing in the schema
    // changes between inputs.
    for (const sqlite::SqliteStatement &statement : translation.statements) {
        const QByteArray sql = statement.sql.toUtf8();
        sqlite3_stmt *prepared = nullptr;
        // The result of the prepare is ignored: an error from SQLite is an allowed outcome, and
        // only a crash counts. Finalizing a null statement after a failed prepare is a no-op.
        sqlite3_prepare_v2(e.db, sql.constData(), int(sql.size()), &prepared, nullptr);
        sqlite3_finalize(prepared);
    }
    return 0;
}
