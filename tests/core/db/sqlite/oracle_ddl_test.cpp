// Oracle DDL on the embedded engine: declared types, constraints, the catalog, triggers.

#include "oracle_test_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace nexor::db::sqlite;
using namespace nexor::db::sqlite::testing;

namespace {

// Prepares the statement and collects, for each result column, the declared type SQLite reports,
// then finalizes it; for a select over a table these are the column declarations as the
// translation stored them.
QStringList declaredTypes(sqlite3 *db, const char *sql) {
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    QStringList types;
    for (int c = 0; c < sqlite3_column_count(statement); ++c) types << QString::fromUtf8(sqlite3_column_decltype(statement, c));
    sqlite3_finalize(statement);
    return types;
}

// Oracle type names survive translation normalized: BYTE and CHAR length semantics are dropped and
// NUMBER(*,0) becomes NUMBER(38,0), while the table fin.titulo is stored under the single quoted
// name FIN.TITULO.
TEST(OracleDdl, ColumnsKeepTheirOracleTypeNames) {
    OracleTestDatabase db;
    db.run("create table fin.titulo (id number, valor number(15,2), nome varchar2(100 byte), sigla char(2 char), "
           "emissao date, texto clob, arquivo blob, antigo long raw, quantia number(*,0))");
    EXPECT_EQ(declaredTypes(db.handle(), "select * from \"FIN.TITULO\""),
              (QStringList{"NUMBER", "NUMBER(15,2)", "VARCHAR2(100)", "CHAR(2)", "DATE", "CLOB", "BLOB", "LONG RAW", "NUMBER(38,0)"}));
    // NUMBER columns hold numbers, so text that reads as a number becomes one.
    db.run("insert into fin.titulo (id, valor, nome) values ('007', '12.50', 123)");
    // In NUMBER columns '007' becomes 7 and '12.50' becomes 12.5, while the number 123 in the
    // VARCHAR2 column comes back as the text "123".
    EXPECT_EQ(db.run("select id, valor, nome from fin.titulo").rows.value(0), (QVariantList{7, 12.5, "123"}));
}

TEST(OracleDdl, ConstraintsAndDefaultsHold) {
    OracleTestDatabase db;
    db.runAll({
        "create table fin.banco (codigo number(3) constraint pk_banco primary key, nome varchar2(40) not null, "
        "ativo number(1) default 1 not null check (ativo in (0, 1)), sigla varchar2(5) unique, obs varchar2(10) default null)",
        "create table fin.agencia (id number, banco number(3) not null, numero varchar2(5) default '0000', "
        "constraint pk_agencia primary key (id), "
        "constraint fk_agencia_banco foreign key (banco) references fin.banco (codigo) on delete cascade)",
        "create unique index fin.ix_agencia_numero on fin.agencia (banco, numero desc)",
        "insert into fin.banco (codigo, nome) values (237, 'Bradesco')",
        "insert into fin.agencia (id, banco) values (1, 237)",
    });
    // ativo was omitted, so its default 1 applies; numero below takes its default '0000', which
    // the unique index case relies on.
    EXPECT_EQ(db.run("select ativo from fin.banco").rows.value(0), (QVariantList{1}));
    EXPECT_EQ(db.value("select numero from fin.agencia").toString(), "0000");
    // Each statement is paired with a text its error must contain; an unnamed check is reported by
    // its own condition, and the unique index is reported like a UNIQUE constraint, by its
    // columns.
    const struct {
        const char *sql;
        const char *failure;
    } refused[] = {
        {"insert into fin.banco (codigo) values (1)", "ORA-01400: cannot insert NULL into (FIN.BANCO.NOME)"},
        {"insert into fin.banco (nome) values ('Sem código')", "ORA-01400: cannot insert NULL into (FIN.BANCO.CODIGO)"},
        {"insert into fin.agencia (banco, numero) values (237, '1')", "ORA-01400: cannot insert NULL into (FIN.AGENCIA.ID)"},
        {"insert into fin.banco (codigo, nome, ativo) values (2, 'X', 5)", "ORA-02290: check constraint (ATIVO IN (0, 1)) violated"},
        {"insert into fin.banco (codigo, nome) values (237, 'Outro')", "ORA-00001: unique constraint (FIN.BANCO.CODIGO) violated"},
        {"insert into fin.agencia (id, banco) values (2, 999)", "ORA-02291: integrity constraint violated - parent key not found"},
        {"insert into fin.agencia (id, banco, numero) values (3, 237, '0000')", "ORA-00001: unique constraint (FIN.AGENCIA.BANCO, FIN.AGENCIA.NUMERO) violated"},
    };
    for (const auto &c : refused) {
        const QString error = db.errorOf(QString::fromUtf8(c.sql));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.failure))) << c.sql << " gave: " << error.toStdString();
    }
    // The Oracle form of DELETE without FROM; the cascading foreign key removes agency 1 along
    // with bank 237.
    db.run("delete fin.banco where codigo = 237");
    EXPECT_EQ(db.value("select count(*) from fin.agencia").toLongLong(), 0);
}

// For each statement, translateOracle must say whether it changes the catalog, judged against the
// catalog left by the statements before it; a direct delete from the sequence table counts even
// though no row matches, while comments, inserts and truncation do not.
TEST(OracleDdl, CatalogFollowsSchemasSequencesAndRoutines) {
    OracleTestDatabase db;
    const struct {
        const char *ddl;
        bool changesCatalog;
    } cases[] = {
        {"create table rh.pessoa (id number)", true},
        {"create view rh.v_pessoa as select id from rh.pessoa", true},
        {"create sequence ctb.sq_lancamento", true},
        {"create procedure fat.pkg_nota.emite is begin null; end;", true},
        {"comment on table rh.pessoa is 'Pessoas'", false},
        {"insert into rh.pessoa values (1)", false},
        {"delete from \"ORA$SEQUENCE\" where name = 'NADA'", true},
        {"truncate table rh.pessoa", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(translateOracle(QString::fromUtf8(c.ddl), db.catalog()).changesCatalog, c.changesCatalog) << c.ddl;
        db.run(QString::fromUtf8(c.ddl));
    }
    // Loading anew from the handle shows the catalog is kept in the database, not only in the
    // object db.catalog() returns.
    const OracleCatalog loaded = OracleCatalog::load(db.handle());
    // Schemas are recorded from the first object created in them; no separate schema statement was
    // run.
    for (const char *schema : {"RH", "CTB", "FAT"}) EXPECT_TRUE(loaded.isSchema(schema)) << schema;
    // PESSOA is the table's name, not a schema.
    EXPECT_FALSE(loaded.isSchema("PESSOA"));
    EXPECT_TRUE(loaded.isSequence("CTB.SQ_LANCAMENTO"));
    ASSERT_NE(loaded.routine("FAT.PKG_NOTA.EMITE"), nullptr);
    EXPECT_FALSE(loaded.routine("FAT.PKG_NOTA.EMITE")->isFunction);

    // Dropping the sequence and both RH objects must clear them from the live catalog, checked
    // below without reloading.
    db.run("drop sequence ctb.sq_lancamento");
    db.run("drop view rh.v_pessoa");
    db.run("drop table rh.pessoa cascade constraints");
    EXPECT_FALSE(db.catalog().isSequence("CTB.SQ_LANCAMENTO"));
    EXPECT_FALSE(db.catalog().isSchema("RH"));
}

// Rows inserted straight into ORA$ROUTINE are callable: UM has no parameters and body 1, SOMA
// takes A and B and returns a + b, so 1 + (2 + 3) gives 6.
TEST(OracleDdl, CatalogReadsRoutinesWrittenDirectly) {
    OracleTestDatabase db;
    db.runAll({"create procedure s.pkg.nada is begin null; end;",
               "insert into \"ORA$ROUTINE\" (name, kind, parameters, body) values ('S.PKG.UM', 'FUNCTION', NULL, '1')",
               "insert into \"ORA$ROUTINE\" (name, kind, parameters, body) values ('S.PKG.SOMA', 'FUNCTION', 'A,B', 'a + b')"});
    EXPECT_EQ(db.value("select s.pkg.um + s.pkg.soma(2, 3) from dual").toLongLong(), 6);
}

// A fresh database lists no schemas, not even MAIN, SQLite's default schema name, and an unknown
// routine yields null.
TEST(OracleDdl, EmptyDatabaseHasAnEmptyCatalog) {
    OracleTestDatabase db;
    const OracleCatalog catalog = OracleCatalog::load(db.handle());
    EXPECT_FALSE(catalog.isSchema("MAIN"));
    EXPECT_EQ(catalog.routine("A.B"), nullptr);
}

// The before trigger raises on a negative saldo with :new.id in its message; the after trigger
// writes the :old and :new saldo into the audit table.
TEST(OracleDdl, RowTriggersSeeNewAndOldValuesAndRaiseErrors) {
    OracleTestDatabase db;
    db.runAll({
        "create table fin.conta (id number primary key, saldo number(15,2))",
        "create table fin.auditoria (id number, antes number, depois number, quem varchar2(30))",
        "create or replace trigger fin.trg_conta_saldo before insert or update of saldo on fin.conta for each row\n"
        "when (new.saldo < 0)\nbegin\n  raise_application_error(-20010, 'Saldo negativo na conta ' || :new.id);\nend;",
        "create trigger fin.trg_conta_auditoria after update on fin.conta for each row\nbegin\n"
        "  insert into fin.auditoria (id, antes, depois, quem) values (:new.id, :old.saldo, :new.saldo, user);\nend;",
        "insert into fin.conta values (1, 100)",
    });
    EXPECT_EQ(db.errorOf("insert into fin.conta values (2, -1)"), "ORA-20010: Saldo negativo na conta 2");
    EXPECT_EQ(db.errorOf("update fin.conta set saldo = -5 where id = 1"), "ORA-20010: Saldo negativo na conta 1");
    db.run("update fin.conta set saldo = 70 where id = 1");
    // Only the successful update is audited, with antes 100: the refused update to -5 wrote
    // nothing and left saldo at 100.
    EXPECT_EQ(db.run("select id, antes, depois from fin.auditoria").rows, (QList<QVariantList>{{1, 100, 70}}));
    // Replacing the trigger drops its INSERT event and its check, so a negative insert now
    // succeeds.
    db.run("create or replace trigger fin.trg_conta_saldo before update on fin.conta for each row begin null; end;");
    EXPECT_EQ(db.errorOf("insert into fin.conta values (3, -1)"), QString());
    db.run("drop trigger fin.trg_conta_auditoria");
    db.run("update fin.conta set saldo = 0");
    // With the audit trigger dropped the update adds no row, so the count stays 1.
    EXPECT_EQ(db.value("select count(*) from fin.auditoria").toLongLong(), 1);
    // A statement-level trigger is refused, and the message names the missing FOR EACH ROW.
    EXPECT_TRUE(db.errorOf("create trigger fin.t before insert on fin.conta begin null; end;").contains("FOR EACH ROW"));
}

// SQLite, unlike Oracle, runs a subquery in WHEN; its columns may be qualified either way.
TEST(OracleDdl, TriggerConditionsMayQueryOtherTables) {
    OracleTestDatabase db;
    db.runAll({"create table fin.historico (id number primary key, bloqueado number(1))",
               "create table fin.lancamento (id number primary key, id_historico number)",
               "insert into fin.historico values (1, 0)", "insert into fin.historico values (2, 1)"});
    // The same condition three ways: an alias with new. lacking the colon, the table name with
    // :new., and schema.table.column inside IN.
    const char *conditions[] = {
        "exists (select 1 from fin.historico h where h.id = new.id_historico and h.bloqueado = 1)",
        "exists (select 1 from fin.historico where historico.id = :new.id_historico and historico.bloqueado = 1)",
        "new.id_historico in (select fin.historico.id from fin.historico where bloqueado = 1)",
    };
    // Incremented before each insert so every row gets a fresh key, 1 through 6 over the three
    // conditions.
    int id = 0;
    for (const char *condition : conditions) {
        db.run(QStringLiteral("create or replace trigger fin.trg_lancamento before insert on fin.lancamento for each row "
                              "when (%1) begin raise_application_error(-20001, 'Bloqueado'); end;")
                   .arg(QString::fromUtf8(condition)));
        // History 2 is blocked, so the insert is refused; history 1 below is open and the insert
        // succeeds.
        EXPECT_EQ(db.errorOf(QStringLiteral("insert into fin.lancamento values (%1, 2)").arg(++id)), "ORA-20001: Bloqueado") << condition;
        EXPECT_EQ(db.errorOf(QStringLiteral("insert into fin.lancamento values (%1, 1)").arg(++id)), QString()) << condition;
    }
}

TEST(OracleDdl, AddingColumnsToATable) {
    OracleTestDatabase db;
    db.runAll({"create table fin.nota (id number)", "alter table fin.nota add (valor number(15,2) default 0, obs varchar2(200))",
               "insert into fin.nota (id) values (1)"});
    // The row inserted after the alter gets valor's default 0 and a null obs.
    EXPECT_EQ(db.run("select id, valor, obs from fin.nota").rows.value(0), (QVariantList{1, 0, QVariant()}));
    // Adding a constraint through ALTER TABLE is refused, with a message that points to CREATE
    // TABLE.
    EXPECT_TRUE(db.errorOf("alter table fin.nota add constraint uk unique (id)").contains("CREATE TABLE"));
}

} // namespace
