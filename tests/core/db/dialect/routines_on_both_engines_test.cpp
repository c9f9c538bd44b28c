// Package routines on both engines: expanded in place on the embedded one, stored functions on
// the server, with the same results, the same session contexts and the same refusals.

#include "both_engines.h"

#include <gtest/gtest.h>

using namespace nexor::db;
using namespace nexor::db::testing;

namespace {

// The fixture builds the same schema, rows and package routines on each engine from bothEngines,
// so every test loops over the engines and expects identical results. The rows of loja.venda are:
// ids 1 and 2 in store 1 with values 10 and 30, and id 3 in store 2 with value 50.
class RoutinesOnBothEngines : public ::testing::Test {
protected:
    void SetUp() override {
        // registra numbers each log row as count(*) + 1 at insert time. registra_duas calls
        // registra twice. escolhe_loja and loja_atual write and read the session context
        // LOJA.ATUAL. recusa always raises -20042.
        engines = bothEngines({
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
            "create procedure loja.pkg_venda.recusa (p_valor number) is begin\n"
            "  raise_application_error(-20042, 'Valor recusado: ' || p_valor);\nend;",
        });
    }

    // Because seq grows by one with each insert, ordering by seq gives the texts in insertion
    // order.
    static QStringList logTexts(OracleEngine &engine) {
        QStringList texts;
        for (const QVariantList &row : engine.run("select texto from loja.log order by seq").rows) texts << row.value(0).toString();
        return texts;
    }

    std::vector<std::unique_ptr<OracleEngine>> engines;
};

TEST_F(RoutinesOnBothEngines, FunctionsInSelectListsAndConditions) {
    for (const auto &engine : engines) {
        SCOPED_TRACE(engine->name());
        // dobro gives 20, 60 and 100 for the three rows. Only 60 and 100 pass the condition, so
        // the routine must work in both the select list and the WHERE clause.
        EXPECT_EQ(engine->run("select loja.pkg_venda.dobro(valor) from loja.venda where loja.pkg_venda.dobro(valor) > 30 order by id").rows,
                  (QList<QVariantList>{{60}, {100}}));
        // Store 1 has two sales, ids 1 and 2.
        EXPECT_EQ(engine->value("select loja.pkg_venda.quantas(1) n from dual"), 2);
        // The argument is correlated with the outer row, and only store 2 has a single sale, so
        // only id 3 is returned.
        EXPECT_EQ(engine->run("select v.id from loja.venda v where loja.pkg_venda.quantas(v.loja) = 1").rows, (QList<QVariantList>{{3}}));
        // The named arguments are given out of order, and one of them is an expression: p_min = 1
        // + 1 = 2 and p_max = :b = 9, which gives "2-9".
        EXPECT_EQ(engine->value("select loja.pkg_venda.faixa(p_max => :b, p_min => 1 + 1) from dual", {{"b", 9}}), "2-9");
    }
}

TEST_F(RoutinesOnBothEngines, BlocksRunInOrderAndStopAtTheFirstError) {
    for (const auto &engine : engines) {
        SCOPED_TRACE(engine->name());
        // The context is set from a bind variable. The next query then compares with loja_atual,
        // which is called without parentheses, so only id 3 (value 50) is summed.
        engine->run("begin loja.pkg_venda.escolhe_loja(:loja); end;", {{"loja", 2}});
        EXPECT_EQ(engine->value("select sum(valor) from loja.venda where loja = loja.pkg_venda.loja_atual"), 50);
        // The statements run in order: 'a' gets seq 1, 'b 1' seq 2 and 'b 2' seq 3. The UPDATE
        // runs last and uppercases seq 1 to "A". The NULL statement does nothing.
        engine->run("BEGIN\n  loja.pkg_venda.registra('a');\n  NULL;\n  loja.pkg_venda.registra_duas(:t);\n"
                    "  UPDATE loja.log SET texto = upper(texto) WHERE seq = 1;\nEND;",
                    {{"t", "b"}});
        EXPECT_EQ(logTexts(*engine), (QStringList{"A", "b 1", "b 2"}));
        // CALL runs a procedure as well, which brings the log to four rows.
        engine->run("call loja.pkg_venda.registra('via call')");
        EXPECT_EQ(logTexts(*engine).size(), 4);
        // The block's work is undone; the session's context shows how far it ran.
        EXPECT_EQ(engine->errorOf("BEGIN loja.pkg_venda.registra('antes'); loja.pkg_venda.escolhe_loja(1); loja.pkg_venda.recusa(7);"
                                  " loja.pkg_venda.escolhe_loja(3); END;")
                      .section(u'\n', 0, 0),
                  "ORA-20042: Valor recusado: 7");
        // escolhe_loja(1) ran before recusa raised, and escolhe_loja(3) never ran, so the context
        // holds "1".
        EXPECT_EQ(engine->value("select sys_context('LOJA', 'ATUAL') from dual"), "1");
        // The 'antes' insert was undone together with the failed block, so the log still has four
        // rows.
        EXPECT_EQ(logTexts(*engine).size(), 4);
    }
}

// The cases are: an undeclared routine, a function called as a statement, a procedure used in a
// select list, a wrong argument count, a function named without parentheses, an unknown named
// parameter, and a SELECT with no INTO inside a block.
TEST_F(RoutinesOnBothEngines, CallsThatCannotWorkAreRefusedByName) {
    const struct {
        const char *sql;
        const char *message;
    } cases[] = {
        {"begin loja.pkg_venda.nao_existe(1); end;", "PLS-00201: identifier 'LOJA.PKG_VENDA.NAO_EXISTE' must be declared"},
        {"begin loja.pkg_venda.dobro(1); end;", "PLS-00221"},
        {"select loja.pkg_venda.registra('x') from dual", "PLS-00222"},
        {"select loja.pkg_venda.dobro(1, 2) from dual", "PLS-00306"},
        {"select loja.pkg_venda.dobro from dual", "PLS-00306"},
        {"begin loja.pkg_venda.registra(p_nada => 1); end;", "PLS-00306"},
        {"begin select 1 from dual; end;", "PLS-00428"},
    };
    for (const auto &engine : engines)
        for (const auto &c : cases) {
            const QString error = engine->errorOf(QString::fromUtf8(c.sql));
            // Only the code must appear in the message, so each engine may add its own text, such
            // as the failed statement, around it.
            EXPECT_TRUE(error.contains(QLatin1String(c.message))) << engine->name() << ": " << c.sql << ": " << error.toStdString();
        }
}

TEST_F(RoutinesOnBothEngines, ReplacingARoutineReplacesIt) {
    for (const auto &engine : engines) {
        SCOPED_TRACE(engine->name());
        // OR REPLACE with a new body takes effect at once: 2 * 3 = 6.
        engine->run("create or replace function loja.pkg_venda.dobro (p_valor number) return number is begin return p_valor * 3; end;");
        EXPECT_EQ(engine->value("select loja.pkg_venda.dobro(2) from dual"), 6);
        // Without OR REPLACE, creating a name that already exists must fail, even when the
        // parameter list differs.
        EXPECT_FALSE(engine->errorOf("create function loja.pkg_venda.dobro return number is begin return 1; end;").isEmpty());
        // A replacement may change the parameter list; the two-argument call then gives 2 * 5 =
        // 10.
        engine->run("create or replace function loja.pkg_venda.dobro (p_a number, p_b number) return number is begin return p_a * p_b; end;");
        EXPECT_EQ(engine->value("select loja.pkg_venda.dobro(2, 5) from dual"), 10);
        engine->run("drop function loja.pkg_venda.dobro");
        // After the drop, the same call that just worked must fail.
        EXPECT_FALSE(engine->errorOf("select loja.pkg_venda.dobro(2, 5) from dual").isEmpty());
    }
}

} // namespace
