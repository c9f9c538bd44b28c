/*
 * Lists the ERP's tables, indexes and sequences as Oracle DDL, grouped by area into five lists
 * that erpTables joins. Within each list and in the joined whole, every table comes after the
 * tables its REFERENCES constraints name. erpPackages and erpSecurity run later against these
 * objects. Some tables get a NOCACHE sequence beside them. SYS.USER$ and SYS.SYSAUTH$ hold users,
 * roles and grants, so that they can be listed with SQL as in the engine's catalog.
 */
#include "erp/erp_schema.h"

namespace nexor::erp {

namespace {

// NEXOR_SESSION is a global temporary table: each session sees only its own rows, kept across
// commits until the session ends. CONFIG_NEXOR can hold one row only, since its key must be 1; the
// insert makes that row with the defaults, so EMPRESA_PADRAO starts as 1. In SYS.SYSAUTH$ both
// columns reference SYS.USER$, so a grant needs both its user row and its role row first, which is
// why erpSecurity inserts the USER$ rows before it. The pair is the key, so a repeated grant is
// refused.
QStringList sessionTables() {
    return {
        // Per-session rows, such as the parameters a host hands to its patch modules.
        "CREATE GLOBAL TEMPORARY TABLE nexor.nexor_session (\n"
        "  name    VARCHAR2(100) NOT NULL,\n"
        "  c_value VARCHAR2(4000),\n"
        "  n_value NUMBER)\n"
        "ON COMMIT PRESERVE ROWS",
        "CREATE TABLE nexor.config_nexor (\n"
        "  id_config              NUMBER(1) DEFAULT 1 CONSTRAINT pk_config_nexor PRIMARY KEY CHECK (id_config = 1),\n"
        "  plano_contas_unificado NUMBER(1) DEFAULT 0 NOT NULL,\n"
        "  empresa_padrao         NUMBER(5) DEFAULT 1,\n"
        "  nome_sistema           VARCHAR2(60) DEFAULT 'Nexor - Sistemas Corporativos')",
        "INSERT INTO nexor.config_nexor (id_config) VALUES (1)",
        // Database users and roles, as the dictionary lists them: TYPE# 0 a role, 1 a user.
        "CREATE TABLE sys.user$ (\n"
        "  user# NUMBER CONSTRAINT pk_user$ PRIMARY KEY,\n"
        "  name  VARCHAR2(30) NOT NULL CONSTRAINT uk_user$_name UNIQUE,\n"
        "  type# NUMBER(1) DEFAULT 1 NOT NULL CHECK (type# IN (0, 1)))",
        // Roles granted to users: the grantee holds the role PRIVILEGE#.
        "CREATE TABLE sys.sysauth$ (\n"
        "  grantee#   NUMBER NOT NULL REFERENCES sys.user$ (user#),\n"
        "  privilege# NUMBER NOT NULL REFERENCES sys.user$ (user#),\n"
        "  CONSTRAINT pk_sysauth$ PRIMARY KEY (grantee#, privilege#))",
        // What each user may not do in the ERP's registers; a user without a row may do everything.
        "CREATE TABLE nexor.permissao_usuario (\n"
        "  usuario   VARCHAR2(30) CONSTRAINT pk_permissao_usuario PRIMARY KEY,\n"
        "  no_insert NUMBER(1),\n"
        "  no_update NUMBER(1),\n"
        "  no_delete NUMBER(1))",
    };
}

// EMPRESA.CGC is wide enough for the 14 digits of a CNPJ. HISTORICO has a surrogate ID_HISTORICO
// and a unique CODIGO_HISTORICO; BLOQUEADO_CONTABIL = 1 is what the on-line accounting trigger
// refuses. CONTA_CONTABIL refers to itself: a NULL CODIGO_CONTA_PAI marks a root, and a parent
// must exist before its child is inserted. The index on the parent column serves the search for
// children. INCONSISTENCIA_CONTABILIZACAO has no key, so the same inconsistency can be written
// more than once. GRUPO_EMPENHO precedes EMPENHO, which references it.
QStringList companyAndAccountingTables() {
    return {
        "CREATE TABLE nexor_fis.empresa (\n"
        "  codigo_empresa NUMBER(5) CONSTRAINT pk_empresa PRIMARY KEY,\n"
        "  razao_social   VARCHAR2(100) NOT NULL,\n"
        "  nome_fantasia  VARCHAR2(60),\n"
        "  cgc            VARCHAR2(14),\n"
        "  logotipo       BLOB)",
        "CREATE TABLE nexor_fis.historico (\n"
        "  id_historico       NUMBER(10) CONSTRAINT pk_historico PRIMARY KEY,\n"
        "  codigo_historico   NUMBER(6) NOT NULL CONSTRAINT uk_historico_codigo UNIQUE,\n"
        "  descricao          VARCHAR2(100) NOT NULL,\n"
        "  bloqueado_contabil NUMBER(1) DEFAULT 0 NOT NULL)",
        "CREATE TABLE nexor_fis.conta_contabil (\n"
        "  codigo_conta_contabil NUMBER(10) CONSTRAINT pk_conta_contabil PRIMARY KEY,\n"
        "  conta                 NUMBER(12) NOT NULL CONSTRAINT uk_conta_contabil_conta UNIQUE,\n"
        "  codigo_conta_pai      NUMBER(10) CONSTRAINT fk_conta_contabil_pai REFERENCES nexor_fis.conta_contabil (codigo_conta_contabil),\n"
        "  descricao             VARCHAR2(100) NOT NULL)",
        "CREATE INDEX nexor_fis.ix_conta_contabil_pai ON nexor_fis.conta_contabil (codigo_conta_pai)",
        "CREATE TABLE nexor_fis.inconsistencia_contabilizacao (\n"
        "  codigo_empresa NUMBER(5),\n"
        "  data           DATE,\n"
        "  chave          NUMBER,\n"
        "  especie        VARCHAR2(50),\n"
        "  documento      VARCHAR2(100),\n"
        "  descricao_erro VARCHAR2(4000))",
        "CREATE TABLE nexor_ger.grupo_empenho (\n"
        "  codigo_grupo_empenho NUMBER(6) CONSTRAINT pk_grupo_empenho PRIMARY KEY,\n"
        "  descricao            VARCHAR2(100) NOT NULL)",
        "CREATE TABLE nexor_ger.empenho (\n"
        "  codigo_empenho          NUMBER(12) CONSTRAINT pk_empenho PRIMARY KEY,\n"
        "  descricao               VARCHAR2(100) NOT NULL,\n"
        "  codigo_grupo_empenho    NUMBER(6) NOT NULL CONSTRAINT fk_empenho_grupo REFERENCES nexor_ger.grupo_empenho (codigo_grupo_empenho),\n"
        "  ativo                   NUMBER(1) DEFAULT 1 NOT NULL,\n"
        "  tipo_empenho_financeiro NUMBER(1) DEFAULT 0 NOT NULL)",
        "CREATE INDEX nexor_ger.ix_empenho_grupo ON nexor_ger.empenho (codigo_grupo_empenho)",
    };
}

// Each one-character code and 0/1 flag is limited by a CHECK; the flags other than COMPLEMENTO may
// be NULL, which a CHECK lets through. ID_HISTORICO references HISTORICO, made in the list before,
// while CODIGO_EMPENHO is declared with no reference to EMPENHO. OCORRENCIA_PAGAR_USUARIO holds
// each pair of occurrence and user once: a second row for the same pair fails with ORA-00001. The
// sequences start at 1 with no cache, so no block of numbers is reserved in memory ahead of use.
QStringList occurrenceTables() {
    return {
        "CREATE TABLE nexor_fin.ocorrencia_pagar (\n"
        "  id_ocorrencia_pagar       NUMBER(10) CONSTRAINT pk_ocorrencia_pagar PRIMARY KEY,\n"
        "  descricao                 VARCHAR2(100) NOT NULL,\n"
        "  complemento               NUMBER(1) DEFAULT 0 NOT NULL CHECK (complemento IN (0, 1)),\n"
        "  tipo_complemento          CHAR(1) CHECK (tipo_complemento IN ('D', 'N', 'C', 'V')),\n"
        "  atualiza_titulo           NUMBER(1) DEFAULT 0 CHECK (atualiza_titulo IN (0, 1)),\n"
        "  campo_modificacao         CHAR(1) CHECK (campo_modificacao IN ('D', 'V', 'A', 'O', 'L', 'T', 'B', 'M', 'I', 'P', 'U', 'X', 'E', 'R', 'S', 'G', 'N')),\n"
        "  tipo_modificacao          CHAR(1) CHECK (tipo_modificacao IN ('U', 'A', 'S', 'N')),\n"
        "  necessita_aprovacao       NUMBER(1) DEFAULT 0 CHECK (necessita_aprovacao IN (0, 1)),\n"
        "  contabilizar              NUMBER(1) DEFAULT 0 CHECK (contabilizar IN (0, 1)),\n"
        "  id_historico              NUMBER(10) CONSTRAINT fk_ocorrencia_pagar_historico REFERENCES nexor_fis.historico (id_historico),\n"
        "  codigo_empenho            NUMBER(12),\n"
        "  operacao                  CHAR(1) CHECK (operacao IN ('D', 'C')),\n"
        "  utiliza_permissao_usuario NUMBER(1) DEFAULT 0 CHECK (utiliza_permissao_usuario IN (0, 1)))",
        "CREATE TABLE nexor_fin.ocorrencia_pagar_usuario (\n"
        "  id_ocorrencia_pagar_usuario NUMBER(10) CONSTRAINT pk_ocorrencia_pagar_usuario PRIMARY KEY,\n"
        "  usuario                     VARCHAR2(30) NOT NULL,\n"
        "  id_ocorrencia_pagar         NUMBER(10) NOT NULL CONSTRAINT fk_opu_ocorrencia REFERENCES nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar),\n"
        "  CONSTRAINT uk_opu_usuario UNIQUE (id_ocorrencia_pagar, usuario))",
        "CREATE SEQUENCE nexor_fin.sq_ocorrencia_pagar START WITH 1 INCREMENT BY 1 NOCACHE",
        "CREATE SEQUENCE nexor_fin.sq_ocorrencia_pagar_usuario START WITH 1 INCREMENT BY 1 NOCACHE",
    };
}

// AGENCIA has a surrogate key, and the pair of bank and branch code is unique, so a branch code
// may repeat across banks. A current account belongs to a branch and a company, both of which must
// exist first. NUMERO_CONTA is text, which keeps any leading zeros. CLIENTE.CGC has room for an
// 11-digit CPF or a 14-digit CNPJ, and TIPO_PESSOA defaults to 'F'. A cheque's value must be above
// zero; its company and its issuer may be NULL. CODIGO_BARRA and the issuer are indexed for
// searching.
QStringList bankingTables() {
    return {
        "CREATE TABLE nexor_fin.banco (\n"
        "  codigo_banco NUMBER(3) CONSTRAINT pk_banco PRIMARY KEY,\n"
        "  nome         VARCHAR2(60) NOT NULL)",
        "CREATE TABLE nexor_fin.agencia (\n"
        "  sequencial_agencia NUMBER(10) CONSTRAINT pk_agencia PRIMARY KEY,\n"
        "  codigo_banco       NUMBER(3) NOT NULL CONSTRAINT fk_agencia_banco REFERENCES nexor_fin.banco (codigo_banco),\n"
        "  codigo_agencia     NUMBER(5) NOT NULL,\n"
        "  nome               VARCHAR2(60),\n"
        "  CONSTRAINT uk_agencia UNIQUE (codigo_banco, codigo_agencia))",
        "CREATE TABLE nexor_fin.conta_corrente (\n"
        "  sequencial_conta_corrente NUMBER(10) CONSTRAINT pk_conta_corrente PRIMARY KEY,\n"
        "  sequencial_agencia        NUMBER(10) NOT NULL CONSTRAINT fk_conta_corrente_agencia REFERENCES nexor_fin.agencia (sequencial_agencia),\n"
        "  codigo_empresa            NUMBER(5) NOT NULL CONSTRAINT fk_conta_corrente_empresa REFERENCES nexor_fis.empresa (codigo_empresa),\n"
        "  numero_conta              VARCHAR2(13) NOT NULL,\n"
        "  digito                    CHAR(1),\n"
        "  codigo_empresa_custodia   NUMBER(6),\n"
        "  codigo_filial_custodia    NUMBER(5),\n"
        "  descricao                 VARCHAR2(60))",
        "CREATE INDEX nexor_fin.ix_conta_corrente_agencia ON nexor_fin.conta_corrente (sequencial_agencia)",
        // TIPO_PESSOA "J" is a legal entity; the ERP holds any other value for a person.
        "CREATE TABLE nexor_fin.cliente (\n"
        "  codigo_cliente NUMBER(10) CONSTRAINT pk_cliente PRIMARY KEY,\n"
        "  nome           VARCHAR2(100) NOT NULL,\n"
        "  cgc            VARCHAR2(14),\n"
        "  tipo_pessoa    CHAR(1) DEFAULT 'F')",
        // The bank identifies a cheque by its CMC-7 line; the ERP does not keep it unique.
        "CREATE TABLE nexor_fin.cheque_pre (\n"
        "  sequencial_cheque_pre   NUMBER(10) CONSTRAINT pk_cheque_pre PRIMARY KEY,\n"
        "  codigo_empresa          NUMBER(5) CONSTRAINT fk_cheque_pre_empresa REFERENCES nexor_fis.empresa (codigo_empresa),\n"
        "  codigo_barra            VARCHAR2(30),\n"
        "  valor                   NUMBER(15,2) NOT NULL CHECK (valor > 0),\n"
        "  data                    DATE,\n"
        "  vencimento              DATE,\n"
        "  codigo_cliente_emitente NUMBER(10) CONSTRAINT fk_cheque_pre_emitente REFERENCES nexor_fin.cliente (codigo_cliente))",
        "CREATE INDEX nexor_fin.ix_cheque_pre_codigo_barra ON nexor_fin.cheque_pre (codigo_barra)",
        "CREATE INDEX nexor_fin.ix_cheque_pre_emitente ON nexor_fin.cheque_pre (codigo_cliente_emitente)",
        "CREATE SEQUENCE nexor_fin.sq_cheque_pre START WITH 1 INCREMENT BY 1 NOCACHE",
    };
}

// A custody lot belongs to one current account and one company. Its items tie the lot to the
// cheques in it, and a return's items refer to the lot items. Each table follows the ones it
// references, so lots come before items and items before return items. Every foreign-key column of
// the item tables has its own index. DATA_ENVIO and DATA_PROCESSAMENTO take SYSDATE when the
// insert gives none. The item keys are NUMBER(13), wider than the lots' NUMBER(10).
QStringList custodyTables() {
    return {
        "CREATE TABLE nexor_fin.custodia_cheque (\n"
        "  id_custodia_cheque        NUMBER(10) CONSTRAINT pk_custodia_cheque PRIMARY KEY,\n"
        "  sequencial_conta_corrente NUMBER(10) NOT NULL CONSTRAINT fk_custodia_cheque_conta REFERENCES nexor_fin.conta_corrente (sequencial_conta_corrente),\n"
        "  codigo_empresa            NUMBER(5) NOT NULL CONSTRAINT fk_custodia_cheque_empresa REFERENCES nexor_fis.empresa (codigo_empresa),\n"
        "  data_envio                DATE DEFAULT SYSDATE NOT NULL)",
        "CREATE TABLE nexor_fin.custodia_cheque_item (\n"
        "  id_custodia_cheque_item NUMBER(13) CONSTRAINT pk_custodia_cheque_item PRIMARY KEY,\n"
        "  id_custodia_cheque      NUMBER(10) NOT NULL CONSTRAINT fk_custodia_item_lote REFERENCES nexor_fin.custodia_cheque (id_custodia_cheque),\n"
        "  sequencial_cheque_pre   NUMBER(10) NOT NULL CONSTRAINT fk_custodia_item_cheque REFERENCES nexor_fin.cheque_pre (sequencial_cheque_pre))",
        "CREATE INDEX nexor_fin.ix_custodia_item_lote ON nexor_fin.custodia_cheque_item (id_custodia_cheque)",
        "CREATE INDEX nexor_fin.ix_custodia_item_cheque ON nexor_fin.custodia_cheque_item (sequencial_cheque_pre)",
        "CREATE TABLE nexor_fin.custodia_cheque_retorno (\n"
        "  id_custodia_cheque_retorno NUMBER(10) CONSTRAINT pk_custodia_cheque_retorno PRIMARY KEY,\n"
        "  sequencial_conta_corrente  NUMBER(10) NOT NULL CONSTRAINT fk_custodia_retorno_conta REFERENCES nexor_fin.conta_corrente (sequencial_conta_corrente),\n"
        "  nome_arquivo               VARCHAR2(500) NOT NULL,\n"
        "  data_processamento         DATE DEFAULT SYSDATE NOT NULL)",
        "CREATE TABLE nexor_fin.custodia_cheque_retorno_item (\n"
        "  id_custodia_retorno_item   NUMBER(13) CONSTRAINT pk_custodia_retorno_item PRIMARY KEY,\n"
        "  id_custodia_cheque_retorno NUMBER(10) NOT NULL CONSTRAINT fk_retorno_item_retorno REFERENCES nexor_fin.custodia_cheque_retorno (id_custodia_cheque_retorno),\n"
        "  id_custodia_cheque_item    NUMBER(13) NOT NULL CONSTRAINT fk_retorno_item_custodia REFERENCES nexor_fin.custodia_cheque_item (id_custodia_cheque_item))",
        "CREATE INDEX nexor_fin.ix_retorno_item_retorno ON nexor_fin.custodia_cheque_retorno_item (id_custodia_cheque_retorno)",
        "CREATE INDEX nexor_fin.ix_retorno_item_custodia ON nexor_fin.custodia_cheque_retorno_item (id_custodia_cheque_item)",
        "CREATE SEQUENCE nexor_fin.sq_custodia_cheque START WITH 1 INCREMENT BY 1 NOCACHE",
        "CREATE SEQUENCE nexor_fin.sq_custodia_cheque_item START WITH 1 INCREMENT BY 1 NOCACHE",
        "CREATE SEQUENCE nexor_fin.sq_custodia_cheque_retorno START WITH 1 INCREMENT BY 1 NOCACHE",
        "CREATE SEQUENCE nexor_fin.sq_custodia_retorno_item START WITH 1 INCREMENT BY 1 NOCACHE",
    };
}

} // namespace

// Order matters across the lists. The company and accounting tables precede occurrences, banking
// and custody, which reference EMPRESA and HISTORICO. Custody comes last because it references
// current accounts and cheques.
QStringList erpTables() {
    return sessionTables() + companyAndAccountingTables() + occurrenceTables() + bankingTables() + custodyTables();
}

} // namespace nexor::erp
