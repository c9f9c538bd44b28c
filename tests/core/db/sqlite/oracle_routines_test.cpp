// Package routines stored with Oracle DDL and expanded where they are called.

#include "oracle_test_database.h"

#include "core/db/sqlite/functions/sql_functions.h"

#include <gtest/gtest.h>

using namespace nexor::db::sqlite;
using namespace nexor::db::sqlite::testing;

namespace {

// Each test gets its own fixture and so a fresh in-memory database. The sales rows are (id, valor,
// loja) = (1,10,1), (2,30,1) and (3,50,2), and the expected values below are worked from them.
class OracleRoutines : public ::testing::Test {
protected:
    void SetUp() override {
        // registra numbers each log row as count(*) + 1, so seq follows insertion order. sem_fim
        // calls itself. recusa raises -20042 with the value in its message. acima counts the sales
        // whose valor is above its argument: 10 gives 2, 30 gives 1 and 50 gives 0.
        db.runAll({
            "create table loja.venda (id number primary key, valor number, loja number)",
            "create table loja.log (seq number, texto varchar2(100))",
            "insert into loja.venda values (1, 10, 1)",
            "insert into loja.venda values (2, 30, 1)",
            "insert into loja.venda values (3, 50, 2)",
            "create function loja.pkg_venda.dobro (p_valor in number) return number is begin return p_valor * 2; end;",
            "create function loja.pkg_venda.quantas (p_loja number) return number is begin\n"
            "  return (select count(1) from loja.venda v where v.loja = p_loja);\nend;",
            "create function loja.pkg_venda.loja_atual return number as begin return to_number(sys_context('LOJA', 'ATUAL')); end;",
            "create function loja.pkg_venda.faixa (p_min number, p_max number) return varchar2 is begin\n"
            "  return p_min || '-' || p_max;\nend;",
            "create procedure loja.pkg_venda.escolhe_loja (p_loja in number) is begin\n"
            "  dbms_session.set_context('LOJA', 'ATUAL', p_loja);\nend;",
            "create procedure loja.pkg_venda.registra (p_texto varchar2) is begin\n"
            "  insert into loja.log (seq, texto) values ((select count(*) + 1 from loja.log), p_texto);\nend;",
            "create procedure loja.pkg_venda.registra_duas (p_texto varchar2) is begin\n"
            "  loja.pkg_venda.registra(p_texto || ' 1');\n  loja.pkg_venda.registra(p_texto || ' 2');\nend;",
            "create procedure loja.pkg_venda.sem_fim is begin loja.pkg_venda.sem_fim; end;",
            "create procedure loja.pkg_venda.recusa (p_valor number) is begin\n"
            "  raise_application_error(-20042, 'Valor recusado: ' || p_valor);\nend;",
            "create function loja.pkg_venda.acima (p_valor number) return number is begin\n"
            "  return (select count(1) from loja.venda where valor > p_valor);\nend;",
        });
    }

    QStringList logTexts() {
        QStringList texts;
        // Ordering by seq returns the texts in the order registra wrote them. An empty log gives
        // an empty list.
        for (const QVariantList &row : db.run("select texto from loja.log order by seq").rows) texts << row.value(0).toString();
        return texts;
    }

    OracleTestDatabase db;
};

TEST_F(OracleRoutines, FunctionsExpandInSelectListsAndConditions) {
    // dobro maps valores 10, 30 and 50 to 20, 60 and 100. The condition dobro(valor) > 30 keeps
    // only 60 and 100.
    EXPECT_EQ(db.run("select loja.pkg_venda.dobro(valor) from loja.venda where loja.pkg_venda.dobro(valor) > 30 order by id").rows,
              (QList<QVariantList>{{60}, {100}}));
    // Store 1 holds sales 1 and 2, so quantas(1) counts 2.
    EXPECT_EQ(db.value("select loja.pkg_venda.quantas(1) n from dual").toLongLong(), 2);
    // Called per row, quantas(v.loja) gives 2 for store 1 and 1 for store 2, so only sale 3
    // matches.
    EXPECT_EQ(db.run("select v.id from loja.venda v where loja.pkg_venda.quantas(v.loja) = 1").rows, (QList<QVariantList>{{3}}));
    // Named arguments may come in any order: p_min is 1 + 1 = 2 and p_max is the bind :b = 9, so
    // faixa concatenates '2-9'.
    EXPECT_EQ(db.value("select loja.pkg_venda.faixa(p_max => :b, p_min => 1 + 1) from dual", {{"b", 9}}).toString(), "2-9");
    // A parameter named twice in the body, with calls nested in its argument.
    db.run("create function loja.pkg_venda.quadrado (p number) return number is begin return p * p; end;");
    // Each level uses its argument twice, so the nested call is copied at every level: 2 becomes
    // 4, then 16, then 256.
    EXPECT_EQ(db.value("select loja.pkg_venda.quadrado(loja.pkg_venda.quadrado(loja.pkg_venda.quadrado(:x))) from dual", {{"x", 2}})
                  .toLongLong(),
              256);
}

// The body's table answers to its bare name too, as the caller's does: a qualified argument
// must still reach the caller's row.
TEST_F(OracleRoutines, QualifiedArgumentsReadTheCallersRow) {
    // The body names its column as loja.venda.valor, the same schema and table the caller reads.
    db.runAll({
        "create function loja.pkg_venda.acima_por_esquema (p_valor number) return number is begin\n"
        "  return (select count(1) from loja.venda where loja.venda.valor > p_valor);\nend;",
    });
    const struct {
        const char *sql;
        QList<QVariantList> rows;
    } cases[] = {
        {"select id, loja.pkg_venda.acima(venda.valor) from loja.venda order by id", {{1, 2}, {2, 1}, {3, 0}}},
        {"select id, loja.pkg_venda.acima(loja.venda.valor) from loja.venda order by id", {{1, 2}, {2, 1}, {3, 0}}},
        {"select id, loja.pkg_venda.acima_por_esquema(venda.valor) from loja.venda order by id", {{1, 2}, {2, 1}, {3, 0}}},
        {"select v.id, loja.pkg_venda.acima(v.valor) from loja.venda v order by v.id", {{1, 2}, {2, 1}, {3, 0}}},
    };
    // Appending c.sql to the expectation puts the failing statement into the test's failure
    // output.
    for (const auto &c : cases) EXPECT_EQ(db.run(QString::fromUtf8(c.sql)).rows, c.rows) << c.sql;
}

// A bare column in an argument is the caller's column, even where the body's own tables
// have one of that name.
TEST_F(OracleRoutines, BareColumnArgumentsReadTheCallersRow) {
    // The meta table holds (1,20) and (2,40). loja.log gets a single row, so a cross join with it
    // gives one row per meta row. tem_maior is 1 when some sale is above its argument.
    db.runAll({
        "create table loja.meta (loja_meta number, valor number)",
        "insert into loja.meta values (1, 20)",
        "insert into loja.meta values (2, 40)",
        "insert into loja.log values (1, 'um')",
        "create function loja.pkg_venda.tem_maior (p_valor number) return number is begin\n"
        "  return case when exists (select 1 from loja.venda f where f.valor > p_valor) then 1 else 0 end;\nend;",
    });
    // Worked values: acima(valor - 15) gives -5, 15 and 35, which count 3, 2 and 1.
    // acima(dobro(valor)) gives 20, 60 and 100, which count 2, 0 and 0. Ordering by acima(valor)
    // puts sale 3 (0) before 2 (1) before 1 (2). Meta values 20 and 40 give 2 and 1. The MIN
    // subquery matches store 1 to 20 and store 2 to 40. MAX over meta is 40, which counts 1.
    const struct {
        const char *sql;
        QList<QVariantList> rows;
    } cases[] = {
        {"select id, loja.pkg_venda.acima(valor) from loja.venda order by id", {{1, 2}, {2, 1}, {3, 0}}},
        {"select id, loja.pkg_venda.quantas(loja) from loja.venda order by id", {{1, 2}, {2, 2}, {3, 1}}},
        {"select id, loja.pkg_venda.tem_maior(valor) from loja.venda order by id", {{1, 1}, {2, 1}, {3, 0}}},
        {"select id, loja.pkg_venda.acima(valor - 15) from loja.venda order by id", {{1, 3}, {2, 2}, {3, 1}}},
        {"select id, loja.pkg_venda.acima(loja.pkg_venda.dobro(valor)) from loja.venda order by id", {{1, 2}, {2, 0}, {3, 0}}},
        {"select id, loja.pkg_venda.acima(p_valor => valor) from loja.venda order by id", {{1, 2}, {2, 1}, {3, 0}}},
        {"select id from loja.venda where loja.pkg_venda.acima(valor) = 1", {{2}}},
        {"select id from loja.venda order by loja.pkg_venda.acima(valor), id", {{3}, {2}, {1}}},
        // The column belongs to one table of the caller's FROM list.
        {"select m.loja_meta, loja.pkg_venda.acima(valor) from loja.meta m, loja.log l order by 1", {{1, 2}, {2, 1}}},
        {"select m.loja_meta, loja.pkg_venda.acima(valor) from loja.log l join loja.meta m on loja.pkg_venda.acima(valor) > 0 "
         "order by 1",
         {{1, 2}, {2, 1}}},
        // A subquery of the caller, with or without tables of its own.
        {"select id, (select loja.pkg_venda.acima(valor) from dual) from loja.venda order by id", {{1, 2}, {2, 1}, {3, 0}}},
        {"select id, (select loja.pkg_venda.acima(valor) from loja.log) from loja.venda order by id", {{1, 2}, {2, 1}, {3, 0}}},
        {"select x.id, loja.pkg_venda.acima(valor) from (select id, valor from loja.venda) x order by 1", {{1, 2}, {2, 1}, {3, 0}}},
        // A subquery in the argument answers to its own columns first.
        {"select id, loja.pkg_venda.acima((select min(m.valor) from loja.meta m where m.loja_meta = loja)) from loja.venda "
         "order by id",
         {{1, 2}, {2, 2}, {3, 1}}},
        {"select loja.pkg_venda.acima((select max(valor) from loja.meta)) from dual", {{1}}},
    };
    for (const auto &c : cases) EXPECT_EQ(db.run(QString::fromUtf8(c.sql)).rows, c.rows) << c.sql;
}

TEST_F(OracleRoutines, BareColumnArgumentsReadTheRowBeingChanged) {
    // acima reads each row's own valor, so stores become 2, 1 and 0.
    db.run("update loja.venda set loja = loja.pkg_venda.acima(valor)");
    EXPECT_EQ(db.run("select id, loja from loja.venda order by id").rows, (QList<QVariantList>{{1, 2}, {2, 1}, {3, 0}}));
    // The update left valor unchanged, so only sale 3, with valor 50, counts 0 and is deleted.
    db.run("delete from loja.venda where loja.pkg_venda.acima(valor) = 0");
    EXPECT_EQ(db.run("select id from loja.venda order by id").rows, (QList<QVariantList>{{1}, {2}}));
}

TEST_F(OracleRoutines, BareColumnArgumentsOfUnclearTablesAreRefused) {
    // The table stays empty. It only adds a second VALOR column and a table with no ID column.
    db.run("create table loja.meta (loja_meta number, valor number)");
    const struct {
        const char *sql;
        const char *message;
    } cases[] = {
        {"select loja.pkg_venda.acima(valor) from loja.meta m, loja.venda v", "ORA-00918: column ambiguously defined: VALOR"},
        {"select loja.pkg_venda.acima(valor) from (select valor from loja.meta), loja.log", "qualify it"},
        {"select loja.pkg_venda.acima(valor) from (select valor from loja.meta) a, (select 1 um from dual) b", "qualify it"},
        {"select loja.pkg_venda.acima(valor) from dual", "ORA-00904: \"VALOR\": invalid identifier"},
        {"select 1 from loja.meta where loja.pkg_venda.acima(id) > 0", "ORA-00904: \"ID\": invalid identifier"},
    };
    // The check only needs a fragment of the message, so the "qualify it" cases match whatever
    // text surrounds that phrase.
    for (const auto &c : cases) EXPECT_TRUE(db.errorOf(QString::fromUtf8(c.sql)).contains(QLatin1String(c.message))) << c.sql;
}

TEST_F(OracleRoutines, ProcedureSetsContextThatFunctionsRead) {
    // The store number is bound through :loja, so the procedure's argument comes from the bind
    // map.
    db.run("begin loja.pkg_venda.escolhe_loja(:loja); end;", {{"loja", 2}});
    // The lookup uses lower-case names while the procedure set 'LOJA', 'ATUAL', so the test
    // expects context names to match without regard to case.
    EXPECT_EQ(sessionContext(db.handle(), "loja", "atual").toString(), "2");
    // loja_atual reads the context back as the number 2, and store 2 holds only sale 3, with valor
    // 50.
    EXPECT_EQ(db.value("select sum(valor) from loja.venda where loja = loja.pkg_venda.loja_atual").toLongLong(), 50);
    EXPECT_EQ(db.value("select sys_context('LOJA', 'ATUAL') from dual").toString(), "2");
}

TEST_F(OracleRoutines, BlockRunsItsStatementsInOrder) {
    // translateOracle runs on the catalog reloaded by catalog(), so it sees the routines SetUp
    // created.
    const Translation translation = translateOracle(
        "BEGIN\n  loja.pkg_venda.registra('a');\n  NULL;\n  loja.pkg_venda.registra_duas(:t);\n"
        "  UPDATE loja.log SET texto = upper(texto) WHERE seq = 1;\nEND;",
        db.catalog());
    EXPECT_TRUE(translation.block);
    // The block is expected to translate to four statements.
    EXPECT_EQ(translation.statements.size(), 4u);
    db.run("BEGIN\n  loja.pkg_venda.registra('a');\n  NULL;\n  loja.pkg_venda.registra_duas(:t);\n"
           "  UPDATE loja.log SET texto = upper(texto) WHERE seq = 1;\nEND;",
           {{"t", "b"}});
    // 'a' gets seq 1 and the UPDATE runs after it, turning it into 'A'. The two entries from
    // registra_duas then follow in order.
    EXPECT_EQ(logTexts(), (QStringList{"A", "b 1", "b 2"}));
}

// The session context is not undone with the block's work, so it shows how far it ran.
TEST_F(OracleRoutines, BlockStopsAtTheFirstError) {
    // 'antes' is logged and the context is set to 1 before recusa raises -20042 with its argument
    // 7. The final escolhe_loja(3) never runs.
    EXPECT_EQ(db.errorOf("BEGIN loja.pkg_venda.registra('antes'); loja.pkg_venda.escolhe_loja(1); loja.pkg_venda.recusa(7);"
                         " loja.pkg_venda.escolhe_loja(3); END;"),
              "ORA-20042: Valor recusado: 7");
    // The context still holds 1: escolhe_loja(1) ran and escolhe_loja(3) did not.
    EXPECT_EQ(sessionContext(db.handle(), "LOJA", "ATUAL").toString(), "1");
    // The log row written before the error is gone, so the block's inserts are undone while the
    // context is not.
    EXPECT_EQ(logTexts(), QStringList());
}

TEST_F(OracleRoutines, CallsThatCannotWorkAreRefusedByName) {
    const struct {
        const char *sql;
        const char *message;
    } cases[] = {
        {"begin loja.pkg_venda.sem_fim; end;", "LOJA.PKG_VENDA.SEM_FIM"},
        {"begin loja.pkg_venda.nao_existe(1); end;", "PLS-00201: identifier 'LOJA.PKG_VENDA.NAO_EXISTE' must be declared"},
        {"begin loja.pkg_venda.dobro(1); end;", "PLS-00221"},
        {"select loja.pkg_venda.registra('x') from dual", "PLS-00222"},
        {"select loja.pkg_venda.dobro(1, 2) from dual", "PLS-00306"},
        {"select loja.pkg_venda.dobro from dual", "PLS-00306"},
        {"begin loja.pkg_venda.registra(p_nada => 1); end;", "PLS-00306"},
        {"begin select 1 from dual; end;", "PLS-00428"},
    };
    // The expected codes follow Oracle's meanings: PLS-00221 is a function called as a procedure,
    // PLS-00222 is a procedure called in a query, PLS-00306 is a wrong argument count or name, and
    // PLS-00428 is a SELECT without INTO in a block.
    for (const auto &c : cases) EXPECT_TRUE(db.errorOf(QString::fromUtf8(c.sql)).contains(QLatin1String(c.message))) << c.sql;
    EXPECT_TRUE(db.errorOf("begin loja.pkg_venda.sem_fim; end;").contains("recursive"));
    // Calls nested in arguments count as deep as calls in bodies: each level may copy its
    // argument more than once.
    const auto nested = [](int depth) {
        // With depth 2 the text is "select loja.pkg_venda.dobro(loja.pkg_venda.dobro( 1 )) from
        // dual", with the calls wrapped around the literal 1.
        return QStringLiteral("select %1 1 %2 from dual").arg(QStringLiteral("loja.pkg_venda.dobro(").repeated(depth), QStringLiteral(")").repeated(depth));
    };
    // Ten doublings of 1 give 2^10 = 1024.
    EXPECT_EQ(db.value(nested(10)).toLongLong(), 1024);
    // Twenty levels of nesting are expected to fail with ORA-06502 rather than return 2^20.
    EXPECT_TRUE(db.errorOf(nested(20)).contains("ORA-06502"));
}

TEST_F(OracleRoutines, CallStatementRunsAProcedure) {
    // A CALL statement writes the log row just as a block would.
    db.run("call loja.pkg_venda.registra('via call')");
    EXPECT_EQ(logTexts(), (QStringList{"via call"}));
}

TEST_F(OracleRoutines, ReplacingAndDroppingRoutinesReachTheCatalog) {
    // The replacement body triples, so dobro(2) returns 6.
    db.run("create or replace function loja.pkg_venda.dobro (p_valor number) return number is begin return p_valor * 3; end;");
    EXPECT_EQ(db.value("select loja.pkg_venda.dobro(2) from dual").toLongLong(), 6);
    // Creating a function that already exists, without OR REPLACE, must fail.
    EXPECT_FALSE(db.errorOf("create function loja.pkg_venda.dobro return number is begin return 1; end;").isEmpty());
    db.run("drop function loja.pkg_venda.dobro");
    // catalog() reloads from the database, so it shows the drop.
    EXPECT_EQ(db.catalog().routine("LOJA.PKG_VENDA.DOBRO"), nullptr);
    // Dropping the package removes every member, including registra, which was never dropped by
    // name.
    db.run("drop package loja.pkg_venda");
    EXPECT_EQ(db.catalog().routine("LOJA.PKG_VENDA.REGISTRA"), nullptr);
}

} // namespace
