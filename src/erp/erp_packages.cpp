/*
 * Supplies, as Oracle statements, the ERP's package routines, the error-message table with its
 * rows, and the trigger of on-line accounting; erpPackages joins them into one list for the
 * database builder to run after the tables. Each routine is one statement named
 * schema.package.routine. State shared between calls lives in session contexts: NEXOR holds the
 * current company, NEXOR_NLS the date and number formats, and NEXOR_FIS the last posting the
 * trigger refused.
 */
#include "erp/erp_schema.h"

namespace nexor::erp {

namespace {

// The session's company and the user's rights (package NEXOR.PKG_NEXOR).
QStringList sessionPackage() {
    // GET_EMPRESA answers NULL until SET_EMPRESA has run in the session. PERMISSAO_USUARIO is
    // keyed by the user, so each MAX reads at most one row. A user without a row gets NULL from
    // GET_NO_INSERT, GET_NO_UPDATE and GET_NO_DELETE.
    return {
        "CREATE OR REPLACE PROCEDURE nexor.pkg_nexor.set_empresa (p_empresa IN NUMBER) IS\n"
        "BEGIN\n"
        "  DBMS_SESSION.SET_CONTEXT('NEXOR', 'EMPRESA', p_empresa);\n"
        "END set_empresa;",
        "CREATE OR REPLACE FUNCTION nexor.pkg_nexor.get_empresa RETURN NUMBER IS\n"
        "BEGIN\n"
        "  RETURN TO_NUMBER(SYS_CONTEXT('NEXOR', 'EMPRESA'));\n"
        "END get_empresa;",
        "CREATE OR REPLACE FUNCTION nexor.pkg_nexor.get_no_insert RETURN NUMBER IS\n"
        "BEGIN\n"
        "  RETURN (SELECT MAX(p.no_insert) FROM nexor.permissao_usuario p WHERE p.usuario = USER);\n"
        "END get_no_insert;",
        "CREATE OR REPLACE FUNCTION nexor.pkg_nexor.get_no_update RETURN NUMBER IS\n"
        "BEGIN\n"
        "  RETURN (SELECT MAX(p.no_update) FROM nexor.permissao_usuario p WHERE p.usuario = USER);\n"
        "END get_no_update;",
        "CREATE OR REPLACE FUNCTION nexor.pkg_nexor.get_no_delete RETURN NUMBER IS\n"
        "BEGIN\n"
        "  RETURN (SELECT MAX(p.no_delete) FROM nexor.permissao_usuario p WHERE p.usuario = USER);\n"
        "END get_no_delete;",
        "CREATE OR REPLACE PROCEDURE nexor.set_nls_parameters IS\n"
        "BEGIN\n"
        "  DBMS_SESSION.SET_CONTEXT('NEXOR_NLS', 'NLS_LANGUAGE', 'BRAZILIAN PORTUGUESE');\n"
        "  DBMS_SESSION.SET_CONTEXT('NEXOR_NLS', 'NLS_TERRITORY', 'BRAZIL');\n"
        "  DBMS_SESSION.SET_CONTEXT('NEXOR_NLS', 'NLS_DATE_FORMAT', 'DD/MM/YYYY');\n"
        "  DBMS_SESSION.SET_CONTEXT('NEXOR_NLS', 'NLS_NUMERIC_CHARACTERS', ',.');\n"
        "END set_nls_parameters;",
    };
}

// The user's text for an engine error (package NEXOR.PKG_ERRO). Known Oracle codes take the
// text of NEXOR.MENSAGEM_ERRO, followed by the object the error names when the table says
// so; any other message loses its "ORA-nnnnn: " prefix.
QStringList errorPackage() {
    // MENSAGEM_ERRO matches the message's first nine characters, the length of a code such as
    // ORA-00001. Only for codes marked MOSTRA_DETALHE = 1 does it append the text between the
    // first '(' and the first ')'. For 'ORA-00001: unique constraint (NEXOR_FIN.PK_BANCO)
    // violated' it returns the registered text followed by ' (NEXOR_FIN.PK_BANCO)'. Without a
    // matching pair of brackets the CASE is NULL and Oracle's || adds nothing. For 'ORA-20100:
    // CTB_ONLINE: ...' no row matches, so NVL takes the fallback, and SUBSTR from 12 leaves
    // 'CTB_ONLINE: ...'.
    return {
        "CREATE TABLE nexor.mensagem_erro (\n"
        "  codigo          VARCHAR2(9) CONSTRAINT pk_mensagem_erro PRIMARY KEY,\n"
        "  mensagem        VARCHAR2(400) NOT NULL,\n"
        "  mostra_detalhe  NUMBER(1) DEFAULT 0 NOT NULL CHECK (mostra_detalhe IN (0, 1)))",
        "INSERT INTO nexor.mensagem_erro (codigo, mensagem, mostra_detalhe) VALUES ('ORA-00001', "
        "'Registro já cadastrado: já existe outro registro com o mesmo valor.', 1)",
        "INSERT INTO nexor.mensagem_erro (codigo, mensagem, mostra_detalhe) VALUES ('ORA-01400', "
        "'Campo obrigatório não informado.', 1)",
        "INSERT INTO nexor.mensagem_erro (codigo, mensagem, mostra_detalhe) VALUES ('ORA-02290', "
        "'Valor inválido: o registro não atende a uma regra de validação.', 1)",
        "INSERT INTO nexor.mensagem_erro (codigo, mensagem, mostra_detalhe) VALUES ('ORA-02291', "
        "'Registro relacionado não cadastrado: informe um código existente.', 0)",
        "INSERT INTO nexor.mensagem_erro (codigo, mensagem, mostra_detalhe) VALUES ('ORA-02292', "
        "'Este registro não pode ser excluído: existem registros dependentes dele.', 0)",
        "INSERT INTO nexor.mensagem_erro (codigo, mensagem, mostra_detalhe) VALUES ('ORA-01031', "
        "'Usuário sem permissão para esta operação.', 0)",
        "INSERT INTO nexor.mensagem_erro (codigo, mensagem, mostra_detalhe) VALUES ('ORA-01722', "
        "'Número inválido.', 0)",
        "INSERT INTO nexor.mensagem_erro (codigo, mensagem, mostra_detalhe) VALUES ('ORA-12899', "
        "'Texto maior do que o campo permite.', 0)",
        "INSERT INTO nexor.mensagem_erro (codigo, mensagem, mostra_detalhe) VALUES ('ORA-01438', "
        "'Número com mais dígitos do que o campo permite.', 0)",
        "INSERT INTO nexor.mensagem_erro (codigo, mensagem, mostra_detalhe) VALUES ('ORA-02289', "
        "'Sequência não cadastrada no banco de dados.', 0)",
        "CREATE OR REPLACE FUNCTION nexor.pkg_erro.mensagem_erro (p_mensagem IN VARCHAR2) RETURN VARCHAR2 IS\n"
        "BEGIN\n"
        "  RETURN NVL((SELECT m.mensagem ||\n"
        "                     (CASE WHEN m.mostra_detalhe = 1 AND INSTR(p_mensagem, '(') > 0 AND INSTR(p_mensagem, ')') > INSTR(p_mensagem, '(')\n"
        "                          THEN ' (' || SUBSTR(p_mensagem, INSTR(p_mensagem, '(') + 1,\n"
        "                                              INSTR(p_mensagem, ')') - INSTR(p_mensagem, '(') - 1) || ')'\n"
        "                     END)\n"
        "                FROM nexor.mensagem_erro m\n"
        "               WHERE m.codigo = SUBSTR(p_mensagem, 1, 9)),\n"
        "             CASE WHEN p_mensagem LIKE 'ORA-_____: %' THEN SUBSTR(p_mensagem, 12) ELSE p_mensagem END);\n"
        "END mensagem_erro;",
    };
}

// On-line accounting. Posting an occurrence to accounting with a history that the
// accountants blocked (NEXOR_FIS.HISTORICO.BLOQUEADO_CONTABIL = 1) fails with CTB_ONLINE; the
// failure is remembered in the session, since the failed statement is undone, so that
// GRAVA_INCONSISTENCIA can list it afterwards. ZERA_INCONSISTENCIA forgets it.
QStringList onlineAccounting() {
    // The trigger fires only for rows with CONTABILIZAR = 1 whose history is blocked. It stores
    // the occurrence's key, description and history in the NEXOR_FIS context before raising
    // -20100, because context values are session state and outlive the rollback of the refused
    // statement. GRAVA_INCONSISTENCIA then writes at most one row, since the history's key is
    // unique. It writes none while CTB_CHAVE is NULL, that is, before any refusal or after
    // ZERA_INCONSISTENCIA. Calling it twice without zeroing in between writes the same
    // inconsistency twice, since the table has no key.
    return {
        "CREATE OR REPLACE TRIGGER nexor_fin.tg_ocorrencia_pagar_ctb\n"
        "BEFORE INSERT OR UPDATE ON nexor_fin.ocorrencia_pagar FOR EACH ROW\n"
        "WHEN (NEW.contabilizar = 1 AND EXISTS (SELECT 1 FROM nexor_fis.historico h\n"
        "                                        WHERE h.id_historico = NEW.id_historico AND h.bloqueado_contabil = 1))\n"
        "BEGIN\n"
        "  DBMS_SESSION.SET_CONTEXT('NEXOR_FIS', 'CTB_CHAVE', :NEW.id_ocorrencia_pagar);\n"
        "  DBMS_SESSION.SET_CONTEXT('NEXOR_FIS', 'CTB_DOCUMENTO', :NEW.descricao);\n"
        "  DBMS_SESSION.SET_CONTEXT('NEXOR_FIS', 'CTB_HISTORICO', :NEW.id_historico);\n"
        "  RAISE_APPLICATION_ERROR(-20100, 'CTB_ONLINE: a contabilização on-line da ocorrência foi recusada');\n"
        "END;",
        "CREATE OR REPLACE PROCEDURE nexor_fis.pkg_inconsistencia_contabil.grava_inconsistencia IS\n"
        "BEGIN\n"
        "  INSERT INTO nexor_fis.inconsistencia_contabilizacao\n"
        "         (codigo_empresa, data, chave, especie, documento, descricao_erro)\n"
        "  SELECT nexor.pkg_nexor.get_empresa, TRUNC(SYSDATE), TO_NUMBER(SYS_CONTEXT('NEXOR_FIS', 'CTB_CHAVE')),\n"
        "         'OCORRENCIA PAGAR', SYS_CONTEXT('NEXOR_FIS', 'CTB_DOCUMENTO'),\n"
        "         'Histórico ' || h.codigo_historico || ' - ' || h.descricao ||\n"
        "         ' está bloqueado para a contabilização on-line. Libere o histórico ou informe outro.'\n"
        "    FROM nexor_fis.historico h\n"
        "   WHERE h.id_historico = TO_NUMBER(SYS_CONTEXT('NEXOR_FIS', 'CTB_HISTORICO'))\n"
        "     AND SYS_CONTEXT('NEXOR_FIS', 'CTB_CHAVE') IS NOT NULL;\n"
        "END grava_inconsistencia;",
        "CREATE OR REPLACE PROCEDURE nexor_fis.pkg_inconsistencia_contabil.zera_inconsistencia IS\n"
        "BEGIN\n"
        "  DBMS_SESSION.SET_CONTEXT('NEXOR_FIS', 'CTB_CHAVE', NULL);\n"
        "  DBMS_SESSION.SET_CONTEXT('NEXOR_FIS', 'CTB_DOCUMENTO', NULL);\n"
        "  DBMS_SESSION.SET_CONTEXT('NEXOR_FIS', 'CTB_HISTORICO', NULL);\n"
        "END zera_inconsistencia;",
    };
}

// POSSUI_FILHOS answers 1 when any account names the given one as its parent and 0 otherwise,
// including for an account that does not exist.
QStringList chartOfAccountsPackage() {
    return {
        "CREATE OR REPLACE FUNCTION nexor_fis.pkg_conta_contabil.possui_filhos (p_codigo_conta_contabil IN NUMBER) RETURN NUMBER IS\n"
        "BEGIN\n"
        "  RETURN CASE WHEN EXISTS (SELECT 1 FROM nexor_fis.conta_contabil f\n"
        "                            WHERE f.codigo_conta_pai = p_codigo_conta_contabil) THEN 1 ELSE 0 END;\n"
        "END possui_filhos;",
    };
}

} // namespace

// sessionPackage comes before onlineAccounting, whose GRAVA_INCONSISTENCIA calls
// PKG_NEXOR.GET_EMPRESA. Every table these statements read, except MENSAGEM_ERRO made here, comes
// from erpTables, which runs first.
QStringList erpPackages() { return sessionPackage() + errorPackage() + onlineAccounting() + chartOfAccountsPackage(); }

} // namespace nexor::erp
