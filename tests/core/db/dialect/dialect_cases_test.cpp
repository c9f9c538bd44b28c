// The Oracle dialect gives the same results on both engines: each case runs on the embedded
// engine and on the server, and both must give the value Oracle gives.

#include "both_engines.h"

#include "core/db/database_error.h"

#include <gtest/gtest.h>

using namespace nexor::db;
using namespace nexor::db::testing;

namespace {

// The suite builds both engines once, with the table, sequence and two functions its cases read,
// and shares them across its tests.
class OracleDialect : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Rows for the cases: row 1 has texto '2024-03-05', valor 7, qtd 2; row 2 has NULL texto
        // and qtd, valor 12.5, nome 'bruno', pai 1; row 3 has texto 'x', valor 0.25, qtd 3, NULL
        // nome, pai 9.
        engines = new std::vector<std::unique_ptr<OracleEngine>>(bothEngines({
            "create table fin.titulo (id number primary key, emissao date, texto varchar2(20), valor number(15,2), qtd integer, "
            "nome varchar2(30), pai number)",
            "insert into fin.titulo values (1, DATE '2024-03-05', '2024-03-05', 7, 2, 'Ana', null)",
            "insert into fin.titulo values (2, DATE '2024-01-31', null, 12.5, null, 'bruno', 1)",
            "insert into fin.titulo values (3, DATE '2023-12-31', 'x', 0.25, 3, null, 9)",
            "create sequence fin.sq_titulo start with 10 increment by 5",
            "create function fin.vencimento(d date) return date is begin return d + 30; end;",
            "create function fin.dobro(p_valor in number, p_fator in number) return number is begin return p_valor * p_fator; end;",
        }));
    }
    static void TearDownTestSuite() {
        delete engines;
        engines = nullptr;
    }
    static std::vector<std::unique_ptr<OracleEngine>> *engines;
};

std::vector<std::unique_ptr<OracleEngine>> *OracleDialect::engines = nullptr;

struct ValueCase {
    const char *sql;
    QVariant value;  // dates as ISO text; NULL as QVariant()
};

// Runs each case on every engine; an engine that throws records a failure with its message and
// moves on, so one engine's error does not hide the other's result.
void expectValues(std::vector<std::unique_ptr<OracleEngine>> &engines, std::initializer_list<ValueCase> cases) {
    for (const ValueCase &c : cases)
        for (const auto &engine : engines) {
            QVariant value;
            try {
                // value takes the first column of the first row, or an empty QVariant when no row
                // comes back.
                value = engine->value(QString::fromUtf8(c.sql));
            } catch (const DatabaseError &e) {
                ADD_FAILURE() << engine->name() << ": " << c.sql << "\n  " << e.message().toStdString();
                continue;
            }
            EXPECT_EQ(value, c.value) << engine->name() << ": " << c.sql;
        }
}

TEST_F(OracleDialect, FunctionsGiveOraclesResults) {
    // Oracle's rules as traced here: decode matches NULL against NULL and gives NULL with no
    // default; substr treats start 0 as 1, counts a negative start from the end and gives NULL
    // past the end; instr with -1 searches backwards, finding the comma at 4; lpad cuts text
    // longer than the width; mod by 0 gives the dividend; greatest with a NULL is NULL; 'V00'
    // shifts two digits, so 12.5 writes as 1250; add_months from 31 January stops at 29 February
    // 2024.
    expectValues(*engines, {
        {"select nvl(texto, 'vazio') from fin.titulo where id = 2", "vazio"},
        {"select decode(id, 1, 'um', 2, 'dois', 'outro') from fin.titulo where id = 2", "dois"},
        {"select decode(texto, null, 'nulo', 'valor') from fin.titulo where id = 2", "nulo"},
        {"select decode(id, 9, 'nove') from fin.titulo where id = 2", QVariant()},
        {"select to_char(emissao, 'DD/MM/YYYY') from fin.titulo where id = 1", "05/03/2024"},
        {"select to_char(emissao, 'YYYYMMDD HH24:MI:SS') from fin.titulo where id = 1", "20240305 00:00:00"},
        {"select to_char(valor * 100, 'FM0000000000000') from fin.titulo where id = 2", "0000000001250"},
        {"select to_char(valor) from fin.titulo where id = 2", "12.5"},
        {"select to_char(valor, 'FM00000000000V00') from fin.titulo where id = 2", "0000000001250"},
        {"select to_char(valor, '9990D00') from fin.titulo where id = 3", "    0.25"},
        {"select to_date('05/03/2024 10:30:00', 'DD/MM/YYYY HH24:MI:SS') from dual", "2024-03-05 10:30:00"},
        {"select trunc(to_date('05/03/2024 10:30:00', 'DD/MM/YYYY HH24:MI:SS')) from dual", "2024-03-05 00:00:00"},
        {"select to_date('05/03/2024', 'DD-MM-YYYY') from dual", "2024-03-05 00:00:00"},
        {"select to_char(237, 'FM000') || to_char(12, 'FM0000') from dual", "2370012"},
        {"select trunc(emissao, 'MM') from fin.titulo where id = 1", "2024-03-01 00:00:00"},
        {"select trunc(7.89) from dual", 7},
        {"select trunc(7.891, 2) from dual", 7.89},
        {"select round(7.5) from dual", 8},
        {"select add_months(emissao, 1) from fin.titulo where id = 2", "2024-02-29 00:00:00"},
        {"select add_months(emissao, -1) from fin.titulo where id = 1", "2024-02-05 00:00:00"},
        {"select last_day(emissao) from fin.titulo where id = 1", "2024-03-31 00:00:00"},
        {"select substr('abcdef', 2, 3) from dual", "bcd"},
        {"select substr('abcdef', 0, 2) from dual", "ab"},
        {"select substr('abcdef', -2) from dual", "ef"},
        {"select substr('abc', 5) from dual", QVariant()},
        {"select substr(valor, 1, 2) from fin.titulo where id = 2", "12"},
        {"select instr('a,b,c', ',') from dual", 2},
        {"select instr('a,b,c', ',', 1, 2) from dual", 4},
        {"select instr('a,b,c', ',', -1) from dual", 4},
        {"select instr('abc', 'z') from dual", 0},
        {"select lpad(qtd, 5, '0') from fin.titulo where id = 1", "00002"},
        {"select rpad('ab', 4, '*') from dual", "ab**"},
        {"select lpad('abcdef', 3) from dual", "abc"},
        {"select rpad(nome, 6) || '|' from fin.titulo where id = 1", "Ana   |"},
        {"select upper(nome) from fin.titulo where id = 2", "BRUNO"},
        {"select lower(nome) from fin.titulo where id = 1", "ana"},
        {"select length(nome) from fin.titulo where id = 2", 5},
        {"select length('') from dual", QVariant()},
        {"select trim('  a  ') from dual", "a"},
        {"select ltrim('xxa', 'x') from dual", "a"},
        {"select replace('a-b-c', '-') from dual", "abc"},
        {"select replace('a-b', '-', '+') from dual", "a+b"},
        {"select mod(7, 0) from dual", 7},
        {"select greatest(1, 3, 2) from dual", 3},
        {"select greatest(1, null, 2) from dual", QVariant()},
        {"select least(qtd, 5) from fin.titulo where id = 3", 3},
        {"select nvl2(texto, 'tem', 'não tem') from fin.titulo where id = 2", "não tem"},
        {"select to_number('12.5') from dual", 12.5},
        {"select to_number(' 42 ') + 1 from dual", 43},
        {"select extract(year from emissao) from fin.titulo where id = 1", 2024},
        {"select chr(65) || ascii('B') from dual", "A66"},
    });
}

TEST_F(OracleDialect, EmptyTextIsNull) {
    // '' is NULL, so results that would be empty text, such as substr past the end, trim of blanks
    // or replace removing every character, are NULL and nvl picks its fallback.
    expectValues(*engines, {
        {"select count(*) from dual where '' is null", 1},
        {"select nvl('', 'vazio') from dual", "vazio"},
        {"select nvl(substr('abc', 4), 'vazio') from dual", "vazio"},
        {"select nvl(trim('   '), 'vazio') from dual", "vazio"},
        {"select nvl(replace('aa', 'a'), 'vazio') from dual", "vazio"},
        {"select case when texto || '' is null then 1 else 0 end from fin.titulo where id = 2", 1},
    });
    // A bound '' is NULL too.
    for (const auto &engine : *engines)
        EXPECT_EQ(engine->value("select count(*) from dual where :p is null", {{"p", QString()}}), 1) << engine->name();
    // An empty string bound, not only a null QString, must also read as NULL.
    for (const auto &engine : *engines)
        EXPECT_EQ(engine->value("select nvl(:p, 'vazio') from dual", {{"p", QStringLiteral("")}}), "vazio") << engine->name();
}

TEST_F(OracleDialect, ConcatenationIgnoresNullAndArithmeticIsOracles) {
    // || skips NULL operands and is NULL only when all are; 1 + 2 || 3 gives 33 because the sum
    // comes first; / keeps the fraction, 7 / 2 is 3.5; '7' converts to a number; a number added to
    // a date counts days, 0.5 adding 12 hours; two dates subtract to days, 4 here; named arguments
    // with => may come in any order.
    expectValues(*engines, {
        {"select 'a' || null || 'b' from dual", "ab"},
        {"select null || null from dual", QVariant()},
        {"select nome || ' ' || qtd from fin.titulo where id = 2", "bruno "},
        {"select 'valor ' || valor from fin.titulo where id = 2", "valor 12.5"},
        {"select 1 + 2 || 3 from dual", "33"},
        {"select 7 / 2 from dual", 3.5},
        {"select qtd / 4 from fin.titulo where id = 1", 0.5},
        {"select valor / qtd from fin.titulo where id = 1", 3.5},
        {"select '7' / 2 from dual", 3.5},
        {"select - qtd from fin.titulo where id = 1", -2},
        {"select emissao + 1 from fin.titulo where id = 1", "2024-03-06 00:00:00"},
        {"select 1 + emissao from fin.titulo where id = 1", "2024-03-06 00:00:00"},
        {"select emissao - 1 from fin.titulo where id = 1", "2024-03-04 00:00:00"},
        {"select emissao + 0.5 from fin.titulo where id = 1", "2024-03-05 12:00:00"},
        {"select emissao - DATE '2024-03-01' from fin.titulo where id = 1", 4},
        {"select fin.vencimento(emissao) from fin.titulo where id = 1", "2024-04-04 00:00:00"},
        {"select fin.dobro(qtd, 2) from fin.titulo where id = 1", 4},
        {"select fin.dobro(p_fator => 3, p_valor => qtd) from fin.titulo where id = 1", 6},
    });
    // Division by zero must fail with Oracle's code ORA-01476 on both engines.
    for (const auto &engine : *engines)
        EXPECT_TRUE(engine->errorOf("select 1 / 0 from dual").startsWith("ORA-01476")) << engine->name() << engine->errorOf("select 1 / 0 from dual").toStdString();
}

TEST_F(OracleDialect, QueriesKeepOraclesMeaning) {
    // Worked counts: t.pai is NULL, 1 and 9, so only row 2 finds a parent, the outer join keeps
    // all 3 rows and count(p.id) is 1; rownum = 1 is taken after id > 1, giving 2; ordering by
    // texto gives row 1 first ascending and the NULL of row 2 first descending; minus removes id 1
    // and leaves 2; a backslash is no escape unless ESCAPE names it.
    expectValues(*engines, {
        // (+) outer joins keep the rows without a match.
        {"select count(*) from fin.titulo t, fin.titulo p where t.pai = p.id (+)", 3},
        {"select count(p.id) from fin.titulo t, fin.titulo p where t.pai = p.id (+)", 1},
        // ROWNUM limits and numbers rows.
        {"select count(*) from (select id from fin.titulo where rownum <= 2)", 2},
        {"select max(n) from (select rownum n from fin.titulo)", 3},
        {"select id from fin.titulo where rownum = 1 and id > 1", 2},
        // NULLs sort last ascending.
        {"select id from (select id from fin.titulo order by texto) where rownum = 1", 1},
        {"select id from (select id from fin.titulo order by texto desc) where rownum = 1", 2},
        // MINUS, DUAL, scalar subqueries.
        {"select count(*) from (select id from fin.titulo minus select 1 from dual)", 2},
        {"select (select nome from fin.titulo where id = 1) from dual", "Ana"},
        {"select 'X' from sys.dual", "X"},
        // LIKE is case-sensitive.
        {"select count(*) from fin.titulo where nome like 'b%'", 1},
        {"select count(*) from fin.titulo where nome like 'B%'", 0},
        {"select count(*) from dual where 'a\\b' like 'a\\b'", 1},
        {"select count(*) from dual where '50%' like '50\\%' escape '\\'", 1},
        // USER is the session's user in upper case.
        {"select case when nvl(user, 'X') = upper(nvl(user, 'X')) then 1 else 0 end from dual", 1},
    });
    for (const auto &engine : *engines) {
        // A scalar subquery that returns more than one row must fail with ORA-01427.
        const QString error = engine->errorOf("select (select id from fin.titulo) from dual");
        EXPECT_TRUE(error.startsWith("ORA-01427")) << engine->name() << ": " << error.toStdString();
    }
}

TEST_F(OracleDialect, SequencesRoutinesAndBlocks) {
    for (const auto &engine : *engines) {
        SCOPED_TRACE(engine->name());
        // The first value is not assumed, only that currval repeats it and that the next nextval
        // is 5 more, the sequence's increment.
        const QVariant first = engine->value("select fin.sq_titulo.nextval from dual");
        EXPECT_EQ(engine->value("select fin.sq_titulo.currval from dual"), first);
        EXPECT_EQ(engine->value("select fin.sq_titulo.nextval - :a from dual", {{"a", first}}), 5);
        // One block binds both parameters; id 99 matches no row, so the count below stays 3.
        engine->run("BEGIN\n  DBMS_SESSION.SET_CONTEXT('NEXOR', 'TESTE', :valor);\n  DELETE fin.titulo WHERE id = :id;\nEND;",
                    {{"valor", "42"}, {"id", 99}});
        EXPECT_EQ(engine->value("select sys_context('NEXOR', 'TESTE') from dual"), "42");
        // Setting the context to NULL makes sys_context read back NULL.
        engine->run("BEGIN DBMS_SESSION.SET_CONTEXT('NEXOR', 'TESTE', NULL); END;");
        EXPECT_EQ(engine->value("select sys_context('NEXOR', 'TESTE') from dual"), QVariant());
        EXPECT_EQ(engine->value("select count(*) from fin.titulo"), 3);
    }
}

} // namespace

namespace {

// A result column is typed by its expression on both engines, whatever its value looks like.
TEST_F(OracleDialect, ResultColumnsAreTypedByTheirExpression) {
    const struct {
        const char *expression;
        FieldType type;
    } cases[] = {
        {"'2024-03-05'", FieldType::Text},
        {"texto", FieldType::Text},
        {"to_char(emissao, 'YYYY')", FieldType::Text},
        {"nvl(texto, 'x')", FieldType::Text},
        {"emissao", FieldType::DateTime},
        {"emissao + 1", FieldType::DateTime},
        {"trunc(emissao)", FieldType::DateTime},
        {"to_date('05/03/2024', 'DD/MM/YYYY')", FieldType::DateTime},
        {"add_months(emissao, 1)", FieldType::DateTime},
        {"fin.vencimento(emissao)", FieldType::DateTime},
        {"emissao - DATE '2024-03-01'", FieldType::Float},
        {"valor / 2", FieldType::Float},
        {"count(*)", FieldType::Float},
        {"to_number(substr(texto, 1, 4))", FieldType::Float},
    };
    for (const auto &c : cases)
        for (const auto &engine : *engines) {
            // Each expression is read from row 1, and its reported type must match on both
            // engines: text that looks like a date stays Text, while a date minus a date and
            // count(*) are Float.
            const QueryResult result = engine->run(QStringLiteral("select %1 from fin.titulo where id = 1").arg(QString::fromUtf8(c.expression)));
            ASSERT_EQ(result.types.size(), 1u) << engine->name() << ": " << c.expression;
            EXPECT_EQ(result.types.front(), c.type) << engine->name() << ": " << c.expression;
        }
}

// Long runs of one operator stay within each engine's limits (the server's calls take at most
// 100 arguments).
TEST_F(OracleDialect, LongChainsStayWithinTheEnginesLimits) {
    // 499 additions after the first 1 give 500.
    const QString sums = QStringLiteral("select 1") + QStringLiteral(" + 1").repeated(499) + QStringLiteral(" from dual");
    // Each step adds 'a', skips NULL and adds 1, so 500 steps give 'a' followed by 500 copies of
    // 'a1'.
    const QString texts = QStringLiteral("select 'a'") + QStringLiteral(" || 'a' || null || 1").repeated(500) + QStringLiteral(" from dual");
    for (const auto &engine : *engines) {
        EXPECT_EQ(engine->value(sums), 500) << engine->name();
        EXPECT_EQ(engine->value(texts).toString(), QStringLiteral("a") + QStringLiteral("a1").repeated(500)) << engine->name();
    }
}

} // namespace

namespace {

// Names come back as Oracle gives them, and a refused row reads with the ERP's code on both.
TEST(OracleDialectTables, NamesAndRefusalsReadAlike) {
    // fin.pai has a named key of at most 3 digits, a not-null name of at most 5 characters, a
    // check on tipo and a quoted mixed-case column; fin.filho row 1 points at parent 1.
    auto engines = bothEngines({
        "create table fin.pai (id number(3) constraint pk_pai primary key, nome varchar2(5) not null, "
        "tipo char(1) check (tipo in ('A', 'B')), \"Misto\" number)",
        "create table fin.filho (id number primary key, pai number constraint fk_filho_pai references fin.pai (id))",
        "insert into fin.pai values (1, 'um', 'A', 7)",
        "insert into fin.filho values (1, 1)",
    });
    // Each refusal must start with Oracle's code: duplicate key, a NOT NULL column left out or
    // given '', a failed check, a missing parent, deleting a parent that has a child, an unknown
    // table and an unknown column.
    const struct {
        const char *sql;
        const char *code;
    } refusals[] = {
        {"insert into fin.pai values (1, 'dois', 'B', null)", "ORA-00001"},
        {"insert into fin.pai (id, tipo) values (2, 'A')", "ORA-01400"},
        {"insert into fin.pai values (2, '', 'A', null)", "ORA-01400"},
        {"insert into fin.pai values (2, 'dois', 'C', null)", "ORA-02290"},
        {"insert into fin.filho values (2, 9)", "ORA-02291"},
        {"delete fin.pai where id = 1", "ORA-02292"},
        {"select * from fin.nada", "ORA-00942"},
        {"select nada from fin.pai", "ORA-00904"},
    };
    for (const auto &engine : engines) {
        SCOPED_TRACE(engine->name());
        const QueryResult result = engine->run("select id, nome apelido, p.\"Misto\", id + 1, tipo \"Tipo\" from fin.pai p");
        // Unquoted names and aliases come back in upper case, quoted ones keep their case, and an
        // unnamed expression is named by its text without blanks, ID+1.
        EXPECT_EQ(result.columns, (QStringList{"ID", "APELIDO", "Misto", "ID+1", "Tipo"}));
        for (const auto &refusal : refusals) {
            const QString error = engine->errorOf(QString::fromUtf8(refusal.sql));
            EXPECT_TRUE(error.startsWith(QString::fromLatin1(refusal.code))) << refusal.sql << ": " << error.toStdString();
        }
    }
    // The server keeps the declared limits.
    ServerEngine &server = static_cast<ServerEngine &>(*engines.back());
    // Only the server is checked here: the six-character name exceeds varchar2(5), and 1000
    // exceeds number(3).
    EXPECT_TRUE(server.errorOf("insert into fin.pai values (3, 'seis!!', 'A', null)").startsWith("ORA-12899"));
    EXPECT_TRUE(server.errorOf("insert into fin.pai values (1000, 'x', 'A', null)").startsWith("ORA-01438"));
}

} // namespace

namespace {

// Oracle's outer joins on both engines: the rows without a match stay, constant conditions on
// the optional side belong to the join, and * keeps the FROM list's order.
TEST(OracleDialectJoins, OuterJoinsKeepTheRowsWithoutMatch) {
    // Client 3 has no order and only order 10 has an item, so the outer joins must keep client 3,
    // and client 2 in the three-table case, with NULLs on the optional side.
    auto engines = bothEngines({
        "create table vnd.cliente (id number primary key, nome varchar2(50), tipo char(1))",
        "create table vnd.pedido (id number primary key, cliente_id number, valor number(15,2), situacao char(1))",
        "create table vnd.item (pedido_id number, produto varchar2(20))",
        "insert into vnd.cliente values (1, 'Ana', 'F')",
        "insert into vnd.cliente values (2, 'Bruno', 'J')",
        "insert into vnd.cliente values (3, 'carla', NULL)",
        "insert into vnd.pedido values (10, 1, 100.5, 'A')",
        "insert into vnd.pedido values (11, 1, 20, 'C')",
        "insert into vnd.pedido values (12, 2, 7, 'A')",
        "insert into vnd.item values (10, 'caneta')",
        "create function vnd.mesmo(v number) return number is begin return v; end;",
    });
    // Worked cases: the constant p.situacao(+) = 'C' belongs to the join, so client 1 keeps only
    // order 11 and client 2 stays with NULL; p.id is null leaves only client 3; unaliased tables
    // count 2 + 1 + 1 = 4 rows; (+) may sit inside a named argument; select * lists pedido's
    // columns before cliente's, as in the FROM list, even for the unmatched row.
    const struct {
        const char *sql;
        QList<QVariantList> rows;
    } cases[] = {
        {"select c.id, p.id from vnd.cliente c, vnd.pedido p where p.cliente_id(+) = c.id order by c.id, p.id",
         {{1, 10}, {1, 11}, {2, 12}, {3, QVariant()}}},
        {"select c.id, p.id from vnd.pedido p, vnd.cliente c where c.id = p.cliente_id (+) and c.id > 1 order by c.id",
         {{2, 12}, {3, QVariant()}}},
        {"select c.id, p.id from vnd.cliente c, vnd.pedido p where p.cliente_id(+) = c.id and p.situacao(+) = 'C' order by c.id",
         {{1, 11}, {2, QVariant()}, {3, QVariant()}}},
        {"select c.id from vnd.cliente c, vnd.pedido p where p.cliente_id(+) = c.id and p.id is null", {{3}}},
        {"select c.id, p.id, i.produto from vnd.item i, vnd.pedido p, vnd.cliente c "
         "where p.cliente_id(+) = c.id and i.pedido_id(+) = p.id and c.id <> 1 order by c.id",
         {{2, 12, QVariant()}, {3, QVariant(), QVariant()}}},
        {"select x.nome from (select c.nome, p.id pid from vnd.cliente c, vnd.pedido p where p.cliente_id(+) = c.id) x "
         "where x.pid is null",
         {{"carla"}}},
        {"select count(*) from vnd.cliente, vnd.pedido where pedido.cliente_id(+) = cliente.id", {{4}}},
        {"select c.id, p.id from vnd.cliente c, vnd.pedido p where vnd.mesmo(v => p.cliente_id(+)) = c.id and c.id > 1 order by c.id",
         {{2, 12}, {3, QVariant()}}},
        {"select * from vnd.pedido p, vnd.cliente c where p.cliente_id(+) = c.id and c.id = 3",
         {{QVariant(), QVariant(), QVariant(), QVariant(), 3, "carla", QVariant()}}},
        {"select decode(tipo, 'F', 'Física', 'J', 'Jurídica') from vnd.cliente order by id", {{"Física"}, {"Jurídica"}, {QVariant()}}},
    };
    for (const auto &engine : engines)
        for (const auto &c : cases) EXPECT_EQ(engine->run(QString::fromUtf8(c.sql)).rows, c.rows) << engine->name() << ": " << c.sql;
    // Both ID columns keep the name ID, in the FROM list's order.
    for (const auto &engine : engines)
        EXPECT_EQ(engine->run("select * from vnd.pedido p, vnd.cliente c where p.cliente_id(+) = c.id and c.id = 3").columns,
                  (QStringList{"ID", "CLIENTE_ID", "VALOR", "SITUACAO", "ID", "NOME", "TIPO"}))
            << engine->name();
}

} // namespace

namespace {

// SELECT ... FOR UPDATE reads the same rows on both engines; on the server it locks them, so a
// second session asking with NOWAIT is refused until the first one ends its transaction.
TEST(OracleDialectLocks, ForUpdateLocksTheRowsOnTheServer) {
    auto engines = bothEngines({"create table fin.conta (id number primary key, saldo number)",
                                "insert into fin.conta values (1, 10)", "insert into fin.conta values (2, 20)"});
    // Read with FOR UPDATE OF a column and NOWAIT, this must still return 10 on both engines while
    // no other session holds the row.
    const QString lock = QStringLiteral("select c.saldo from fin.conta c where c.id = 1 for update of c.saldo nowait");
    for (const auto &engine : engines) EXPECT_EQ(engine->value(lock), 10) << engine->name();

    // The cast relies on bothEngines putting the server engine last.
    postgres::testing::ServerOracleDatabase &first = static_cast<ServerEngine &>(*engines.back()).database();
    // A second session is opened from the first one's database.
    postgres::testing::ServerOracleDatabase second(first, QStringLiteral("postgres"));
    // The explicit BEGIN holds the lock taken by the next read until the COMMIT below.
    first.execNative(QStringLiteral("BEGIN"));
    EXPECT_EQ(first.value(lock), 10);
    // With NOWAIT the second session is refused with ORA-00054 instead of waiting for the locked
    // row.
    EXPECT_TRUE(second.errorOf(lock).startsWith("ORA-00054")) << second.errorOf(lock).toStdString();
    EXPECT_EQ(second.value("select saldo from fin.conta where id = 2 for update nowait"), 20) << "other rows stay free";
    first.execNative(QStringLiteral("COMMIT"));
    // After the commit the row is free, and the second session reads it.
    EXPECT_EQ(second.value(lock), 10);
}

} // namespace
