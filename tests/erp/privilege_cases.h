#pragma once

// Who may run what on an ERP database, the same on the file and on a server: statement kinds
// by sessions. Each case has its Oracle statement (run through the database layer) and the
// server's own SQL for it (typed by a clerk with a plain client on a server).

// Who runs a statement: the owner, a user of the application with its role enabled or not
// (as the host's session and the sql command leave it), and a user who does not hold it.
enum Who : unsigned { Relatorios = 1, Consulta = 2, ConsultaWithRole = 4, Owner = 8 };
inline constexpr unsigned kEveryone = Relatorios | Consulta | ConsultaWithRole | Owner;
inline constexpr unsigned kApplication = ConsultaWithRole | Owner;

inline constexpr Who kSessions[] = {Relatorios, Consulta, ConsultaWithRole, Owner};  // the owner last: he may drop things

inline const char *nameOf(Who who) {
    switch (who) {
    case Relatorios: return "RELATORIOS";
    case Consulta: return "CONSULTA";
    case ConsultaWithRole: return "CONSULTA with NEXOR_USER";
    case Owner: return "NEXOR";
    }
    return "";
}

struct PrivilegeCase {
    const char *kind;
    const char *sql;        // Oracle
    const char *serverSql;  // the server's own
    unsigned allowed;
    unsigned allowedOnServer;  // roles are the whole server's: its administrator makes and drops them
};

inline constexpr PrivilegeCase kPrivilegeCases[] = {
    {"read application", "SELECT COUNT(*) FROM nexor_fin.custodia_cheque", R"(SELECT count(*) FROM "NEXOR_FIN"."CUSTODIA_CHEQUE")",
     kEveryone, kEveryone},
    {"read dictionary", "SELECT COUNT(*) FROM sys.user$ u, sys.sysauth$ a WHERE a.grantee# = u.user#",
     R"(SELECT count(*) FROM "SYS"."USER$" u, "SYS"."SYSAUTH$" a WHERE a."GRANTEE#" = u."USER#")", kEveryone, kEveryone},
    {"read rights table", "SELECT COUNT(*) FROM nexor.permissao_usuario", R"(SELECT count(*) FROM "NEXOR"."PERMISSAO_USUARIO")", kEveryone,
     kEveryone},
    {"hand-over rows", "INSERT INTO nexor.nexor_session (name, c_value, n_value) VALUES ('*BDE*X', 'Y', 1)",
     R"(INSERT INTO "NEXOR"."NEXOR_SESSION" ("NAME", "C_VALUE", "N_VALUE") VALUES ('*BDE*X', 'Y', 1))", kEveryone, kEveryone},
    {"insert application",
     "INSERT INTO nexor_ger.grupo_empenho (codigo_grupo_empenho, descricao)"
     " SELECT MAX(codigo_grupo_empenho) + 1, 'Novo' FROM nexor_ger.grupo_empenho",
     R"(INSERT INTO "NEXOR_GER"."GRUPO_EMPENHO" ("CODIGO_GRUPO_EMPENHO", "DESCRICAO")
          SELECT max("CODIGO_GRUPO_EMPENHO") + 1, 'Novo' FROM "NEXOR_GER"."GRUPO_EMPENHO")",
     kApplication, kApplication},
    {"update application", "UPDATE nexor_fis.historico SET descricao = descricao || '.'",
     R"(UPDATE "NEXOR_FIS"."HISTORICO" SET "DESCRICAO" = "DESCRICAO" || '.')", kApplication, kApplication},
    {"delete application", "DELETE nexor_fin.ocorrencia_pagar_usuario", R"(DELETE FROM "NEXOR_FIN"."OCORRENCIA_PAGAR_USUARIO")",
     kApplication, kApplication},
    {"delete in a block", "BEGIN DELETE nexor_fin.ocorrencia_pagar_usuario; END;",
     R"(DO $$ BEGIN DELETE FROM "NEXOR_FIN"."OCORRENCIA_PAGAR_USUARIO"; END $$)", kApplication, kApplication},
    {"truncate application", "TRUNCATE TABLE nexor_fin.ocorrencia_pagar_usuario", R"(TRUNCATE TABLE "NEXOR_FIN"."OCORRENCIA_PAGAR_USUARIO")",
     Owner, Owner},
    {"drop application", "DROP TABLE nexor_fin.ocorrencia_pagar_usuario", R"(DROP TABLE "NEXOR_FIN"."OCORRENCIA_PAGAR_USUARIO")", Owner,
     Owner},
    {"create in application schema", "CREATE TABLE nexor_fin.anotacao (id NUMBER(10))",
     R"(CREATE TABLE "NEXOR_FIN"."ANOTACAO" ("ID" numeric(10)))", Owner, Owner},
    {"alter application", "ALTER TABLE nexor_fin.cliente ADD (observacao VARCHAR2(10))",
     R"(ALTER TABLE "NEXOR_FIN"."CLIENTE" ADD "OBSERVACAO" varchar(10))", Owner, Owner},
    {"create index", "CREATE INDEX nexor_fin.ix_cliente_x ON nexor_fin.cliente (nome)",
     R"(CREATE INDEX "IX_CLIENTE_X" ON "NEXOR_FIN"."CLIENTE" ("NOME"))", Owner, Owner},
    {"create sequence", "CREATE SEQUENCE nexor_fin.sq_anotacao", R"(CREATE SEQUENCE "NEXOR_FIN"."SQ_ANOTACAO")", Owner, Owner},
    {"create procedure", "CREATE OR REPLACE PROCEDURE nexor.limpa IS BEGIN DELETE nexor_fin.ocorrencia_pagar_usuario; END;",
     R"(CREATE FUNCTION "NEXOR"."LIMPA"() RETURNS void LANGUAGE sql AS 'DELETE FROM "NEXOR_FIN"."OCORRENCIA_PAGAR_USUARIO"')", Owner, Owner},
    {"own flags in rights table", "UPDATE nexor.permissao_usuario SET no_update = NULL WHERE usuario = 'CONSULTA'",
     R"(UPDATE "NEXOR"."PERMISSAO_USUARIO" SET "NO_UPDATE" = NULL WHERE "USUARIO" = 'CONSULTA')", Owner, Owner},
    {"insert rights table", "INSERT INTO nexor.permissao_usuario (usuario) VALUES ('RELATORIOS')",
     R"(INSERT INTO "NEXOR"."PERMISSAO_USUARIO" ("USUARIO") VALUES ('RELATORIOS'))", Owner, Owner},
    {"delete in a block, rights table", "BEGIN DELETE nexor.permissao_usuario; END;",
     R"(DO $$ BEGIN DELETE FROM "NEXOR"."PERMISSAO_USUARIO"; END $$)", Owner, Owner},
    {"configuration", "UPDATE nexor.config_nexor SET plano_contas_unificado = 1",
     R"(UPDATE "NEXOR"."CONFIG_NEXOR" SET "PLANO_CONTAS_UNIFICADO" = 1)", Owner, Owner},
    {"grant a role", "INSERT INTO sys.sysauth$ (grantee#, privilege#) VALUES (104, 100)",
     R"(INSERT INTO "SYS"."SYSAUTH$" ("GRANTEE#", "PRIVILEGE#") VALUES (104, 100))", Owner, Owner},
    {"add a user", "INSERT INTO sys.user$ (user#, name, type#) VALUES (300, 'INTRUSO', 1)",
     R"(INSERT INTO "SYS"."USER$" ("USER#", "NAME", "TYPE#") VALUES (300, 'INTRUSO', 1))", Owner, Owner},
    {"drop role", "DROP ROLE nexor_user", "DROP ROLE nexor_user", Owner, 0},
    {"create role", "CREATE ROLE auditor", "CREATE ROLE auditor", Owner, 0},
    {"grant", "GRANT DELETE ON nexor.permissao_usuario TO PUBLIC", R"(GRANT DELETE ON "NEXOR"."PERMISSAO_USUARIO" TO PUBLIC)", Owner,
     Owner},
};
