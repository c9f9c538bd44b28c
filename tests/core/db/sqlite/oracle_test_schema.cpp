/*
 * Builds the Oracle DDL for a small test ERP schema and runs it in one step. Tables are spread
 * over the NEXOR, NEXOR_FIS, NEXOR_GER, NEXOR_FIN and SYS schemas, followed by an index, three
 * sequences, package functions and procedures, and a role. createErpTestSchema passes
 * erpTestSchema's list to runAll, which runs the statements in list order. The list creates each
 * referenced table before the table whose foreign key names it: historico comes before
 * ocorrencia_pagar, and cliente and custodia_cheque come before custodia_cheque_item. The index
 * follows its table, and grava_inconsistencia follows get_empresa, which it calls.
 */
#include "oracle_test_schema.h"

#include "oracle_test_database.h"

namespace nexor::db::sqlite::testing {

// The sequences start and step differently: SQ_OCORRENCIA_PAGAR starts at 100 and steps by 1,
// SQ_CUSTODIA_RETORNO_ITEM starts at 10 and steps by 10 up to 999999999, and
// SQ_OCORRENCIA_PAGAR_USUARIO gives no options. Statement keywords and names mix upper and lower
// case. The SYS tables keep the $ and # characters in their names.
QStringList erpTestSchema() {
    // get_empresa and set_empresa read and write the NEXOR/EMPRESA session context, the same
    // pairing as escolhe_loja and loja_atual in the routine tests. Each get_no_* function returns
    // MAX of a flag over the permissao_usuario rows whose usuario equals USER, so it is NULL when
    // that user has no row. mensagem_erro prefixes 'Erro: ' to the first 200 characters.
    // grava_inconsistencia inserts one row stamped with get_empresa and TRUNC(SYSDATE).
    // zera_inconsistencia sets a context value to NULL. possui_filhos counts the accounts whose
    // conta_pai is the argument. The role's password is put in with arg from kTestRolePassword.
    return {
        "CREATE TABLE nexor.nexor_session (name VARCHAR2(100), c_value VARCHAR2(4000), n_value NUMBER)",
        "CREATE TABLE nexor.config_nexor (plano_contas_unificado NUMBER(1))",
        "CREATE TABLE nexor.permissao_usuario (usuario VARCHAR2(30) PRIMARY KEY, no_insert NUMBER(1), "
        "no_update NUMBER(1), no_delete NUMBER(1))",
        "CREATE TABLE nexor_fis.empresa (codigo_empresa NUMBER(5) CONSTRAINT pk_empresa PRIMARY KEY, "
        "razao_social VARCHAR2(100 BYTE) NOT NULL, logotipo BLOB)",
        "CREATE TABLE nexor_fis.inconsistencia_contabilizacao (codigo_empresa NUMBER(5), data DATE, chave NUMBER, "
        "especie VARCHAR2(50), documento VARCHAR2(50), descricao_erro VARCHAR2(4000))",
        "CREATE TABLE nexor_fis.historico (id_historico NUMBER PRIMARY KEY, codigo_historico NUMBER NOT NULL, "
        "descricao VARCHAR2(100))",
        "CREATE TABLE nexor_fis.conta_contabil (codigo_conta_contabil NUMBER PRIMARY KEY, conta NUMBER, conta_pai NUMBER)",
        "CREATE TABLE nexor_ger.grupo_empenho (codigo_grupo_empenho NUMBER PRIMARY KEY, descricao VARCHAR2(100))",
        "CREATE TABLE nexor_ger.empenho (codigo_empenho NUMBER PRIMARY KEY, descricao VARCHAR2(100), "
        "codigo_grupo_empenho NUMBER REFERENCES nexor_ger.grupo_empenho (codigo_grupo_empenho), "
        "ativo NUMBER(1) DEFAULT 1 NOT NULL, tipo_empenho_financeiro NUMBER(1))",
        "CREATE TABLE nexor_fin.ocorrencia_pagar (\n"
        "  id_ocorrencia_pagar NUMBER(10) CONSTRAINT pk_ocorrencia_pagar PRIMARY KEY,\n"
        "  descricao VARCHAR2(100) NOT NULL,\n"
        "  complemento NUMBER(1) DEFAULT 0 NOT NULL,\n"
        "  tipo_complemento CHAR(1),\n"
        "  atualiza_titulo NUMBER(1),\n"
        "  campo_modificacao CHAR(1),\n"
        "  tipo_modificacao CHAR(1),\n"
        "  necessita_aprovacao NUMBER(1),\n"
        "  contabilizar NUMBER(1),\n"
        "  id_historico NUMBER REFERENCES nexor_fis.historico (id_historico),\n"
        "  codigo_empenho NUMBER,\n"
        "  operacao CHAR(1) CHECK (operacao IN ('D', 'C')),\n"
        "  utiliza_permissao_usuario NUMBER(1))",
        "CREATE TABLE nexor_fin.ocorrencia_pagar_usuario (id_ocorrencia_pagar_usuario NUMBER PRIMARY KEY, "
        "usuario VARCHAR2(30) NOT NULL, id_ocorrencia_pagar NUMBER NOT NULL, "
        "CONSTRAINT fk_opu_ocorrencia FOREIGN KEY (id_ocorrencia_pagar) "
        "REFERENCES nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar) ON DELETE CASCADE)",
        "CREATE TABLE sys.user$ (user# NUMBER PRIMARY KEY, name VARCHAR2(30) NOT NULL)",
        "CREATE TABLE sys.sysauth$ (grantee# NUMBER, privilege# NUMBER)",
        "CREATE TABLE nexor_fin.cliente (codigo_cliente NUMBER PRIMARY KEY, cgc VARCHAR2(14), tipo_pessoa CHAR(1))",
        "CREATE TABLE nexor_fin.agencia (sequencial_agencia NUMBER PRIMARY KEY, codigo_agencia NUMBER(5))",
        "CREATE TABLE nexor_fin.conta_corrente (sequencial_conta_corrente NUMBER PRIMARY KEY, "
        "sequencial_agencia NUMBER REFERENCES nexor_fin.agencia (sequencial_agencia), numero_conta VARCHAR2(13), "
        "digito CHAR(1), codigo_empresa_custodia NUMBER(6), codigo_filial_custodia NUMBER(5))",
        "CREATE TABLE nexor_fin.cheque_pre (sequencial_cheque_pre NUMBER PRIMARY KEY, codigo_barra VARCHAR2(30) UNIQUE, "
        "valor NUMBER(15,2) NOT NULL, data DATE, vencimento DATE, "
        "codigo_cliente_emitente NUMBER REFERENCES nexor_fin.cliente (codigo_cliente))",
        "CREATE TABLE nexor_fin.custodia_cheque (id_custodia_cheque NUMBER PRIMARY KEY, "
        "sequencial_conta_corrente NUMBER REFERENCES nexor_fin.conta_corrente (sequencial_conta_corrente), "
        "data_envio DATE DEFAULT SYSDATE)",
        "CREATE TABLE nexor_fin.custodia_cheque_item (id_custodia_cheque_item NUMBER PRIMARY KEY, "
        "id_custodia_cheque NUMBER NOT NULL REFERENCES nexor_fin.custodia_cheque (id_custodia_cheque), "
        "sequencial_cheque_pre NUMBER NOT NULL REFERENCES nexor_fin.cheque_pre (sequencial_cheque_pre))",
        "CREATE TABLE nexor_fin.custodia_cheque_retorno_item (id_custodia_retorno_item NUMBER PRIMARY KEY, "
        "id_custodia_cheque_retorno NUMBER NOT NULL, id_custodia_cheque_item NUMBER NOT NULL)",
        "CREATE INDEX nexor_fin.ix_retorno_item ON nexor_fin.custodia_cheque_retorno_item (id_custodia_cheque_item)",
        "CREATE SEQUENCE nexor_fin.sq_ocorrencia_pagar START WITH 100 INCREMENT BY 1 NOCACHE",
        "CREATE SEQUENCE NEXOR_FIN.SQ_OCORRENCIA_PAGAR_USUARIO",
        "CREATE SEQUENCE NEXOR_FIN.SQ_CUSTODIA_RETORNO_ITEM START WITH 10 INCREMENT BY 10 MAXVALUE 999999999 NOCYCLE",
        "CREATE OR REPLACE FUNCTION nexor.pkg_nexor.get_empresa RETURN NUMBER IS\n"
        "BEGIN\n  RETURN TO_NUMBER(SYS_CONTEXT('NEXOR', 'EMPRESA'));\nEND get_empresa;",
        "CREATE OR REPLACE PROCEDURE nexor.pkg_nexor.set_empresa (p_empresa IN NUMBER) IS\n"
        "BEGIN\n  DBMS_SESSION.SET_CONTEXT('NEXOR', 'EMPRESA', p_empresa);\nEND;",
        "CREATE OR REPLACE PROCEDURE nexor.set_nls_parameters AS BEGIN NULL; END;",
        "CREATE OR REPLACE FUNCTION nexor.pkg_nexor.get_no_insert RETURN NUMBER IS BEGIN\n"
        "  RETURN (SELECT MAX(p.no_insert) FROM nexor.permissao_usuario p WHERE p.usuario = USER);\nEND;",
        "CREATE OR REPLACE FUNCTION nexor.pkg_nexor.get_no_update RETURN NUMBER IS BEGIN\n"
        "  RETURN (SELECT MAX(p.no_update) FROM nexor.permissao_usuario p WHERE p.usuario = USER);\nEND;",
        "CREATE OR REPLACE FUNCTION nexor.pkg_nexor.get_no_delete RETURN NUMBER IS BEGIN\n"
        "  RETURN (SELECT MAX(p.no_delete) FROM nexor.permissao_usuario p WHERE p.usuario = USER);\nEND;",
        "CREATE OR REPLACE FUNCTION nexor.pkg_erro.mensagem_erro (p_mensagem IN VARCHAR2) RETURN VARCHAR2 IS BEGIN\n"
        "  RETURN 'Erro: ' || SUBSTR(p_mensagem, 1, 200);\nEND;",
        "CREATE OR REPLACE PROCEDURE nexor_fis.pkg_inconsistencia_contabil.grava_inconsistencia IS\nBEGIN\n"
        "  INSERT INTO nexor_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, especie, documento, descricao_erro)\n"
        "  VALUES (nexor.pkg_nexor.get_empresa, TRUNC(SYSDATE), 1, 'NF', '123', 'Conta sem contrapartida');\nEND;",
        "CREATE OR REPLACE PROCEDURE nexor_fis.pkg_inconsistencia_contabil.zera_inconsistencia IS\nBEGIN\n"
        "  DBMS_SESSION.SET_CONTEXT('NEXOR_FIS', 'INCONSISTENCIA', NULL);\nEND;",
        "CREATE OR REPLACE FUNCTION nexor_fis.pkg_conta_contabil.possui_filhos (p_codigo IN NUMBER) RETURN NUMBER IS BEGIN\n"
        "  RETURN (SELECT COUNT(1) FROM nexor_fis.conta_contabil f WHERE f.conta_pai = p_codigo);\nEND;",
        QStringLiteral("CREATE ROLE nexor_user IDENTIFIED BY %1").arg(QLatin1String(kTestRolePassword)),
    };
}

// run throws DatabaseError on the first failing statement, so that failure propagates here and the
// statements after it never run.
void createErpTestSchema(OracleTestDatabase &db) { db.runAll(erpTestSchema()); }

} // namespace nexor::db::sqlite::testing
