// What INSERT and UPDATE write keeps to its column's declared type, as on the ERP's server:
// a text too long for its VARCHAR2 and a number with more digits than its precision are
// refused, naming the column where the server names it; a number is rounded to the scale.

#include "oracle_test_database.h"

#include <gtest/gtest.h>

using namespace nexor::db::sqlite::testing;

namespace {

// gtest builds a new fixture for each test, so each test starts on its own database.
class ColumnLimits : public ::testing::Test {
protected:
    // limite row 1 holds 'um'. Each refused statement must leave it as the only row and unchanged.
    // origem supplies an oversize row 1 and a row 2 that needs rounding.
    void SetUp() override {
        db.runAll({"create table nexor_fin.limite (id number(10) primary key, descricao varchar2(10), "
                   "nome varchar2(3 char), sigla char(2), quantidade number(12), valor number(15,2), "
                   "taxa number(4,2), livre number, observacao clob)",
                   "create table nexor_fin.origem (id number, texto varchar2(200), numero number)",
                   "insert into nexor_fin.origem values (1, 'abcdefghijk', 12345678901234567.89)",
                   "insert into nexor_fin.origem values (2, 'curto', 1234.565)",
                   "insert into nexor_fin.limite (id, descricao) values (1, 'um')"});
    }
    OracleTestDatabase db;
};

// %1 is the column, %2 the length given and %3 the declared maximum.
const QString kTooLong = QStringLiteral("ORA-12899: value too large for column \"NEXOR_FIN\".\"LIMITE\".\"%1\" (actual: %2, maximum: %3)");
const QString kTooManyDigits = QStringLiteral("ORA-01438: value larger than specified precision allowed for this column");

TEST_F(ColumnLimits, ValuesThatDoNotFitAreRefused) {
    const struct {
        const char *sql;
        QVariantMap parameters;
        QString message;
    } cases[] = {
        {"insert into nexor_fin.limite (id, descricao) values (2, 'abcdefghijk')", {}, kTooLong.arg("DESCRICAO").arg(11).arg(10)},
        {"insert into nexor_fin.limite (id, descricao) values (2, :d)", {{"d", QString(100000, u'x')}},
         kTooLong.arg("DESCRICAO").arg(100000).arg(10)},
        // Bytes by default: 'ação' is four characters and six bytes.
        {"insert into nexor_fin.limite (id, descricao) values (2, 'açãoaçãoa')", {}, kTooLong.arg("DESCRICAO").arg(13).arg(10)},
        {"insert into nexor_fin.limite (id, nome) values (2, 'ação')", {}, kTooLong.arg("NOME").arg(4).arg(3)},
        {"insert into nexor_fin.limite (id, sigla) values (2, 'SPX')", {}, kTooLong.arg("SIGLA").arg(3).arg(2)},
        {"insert into nexor_fin.limite (id, quantidade) values (2, 1e20)", {}, kTooManyDigits},
        {"insert into nexor_fin.limite (id) values (12345678901)", {}, kTooManyDigits},
        {"insert into nexor_fin.limite (id, valor) values (2, :v)", {{"v", 12345678901234567.89}}, kTooManyDigits},
        {"insert into nexor_fin.limite (id, valor) values (2, '12345678901234567.89')", {}, kTooManyDigits},
        {"insert into nexor_fin.limite (id, taxa) values (2, 99.996)", {}, kTooManyDigits},  // rounds to 100.00
        {"insert into nexor_fin.limite (id, quantidade) values (2, 'doze')", {}, QStringLiteral("ORA-01722: invalid number")},
        {"insert into nexor_fin.limite values (2, 'abcdefghijk', null, null, null, null, null, null, null)", {},
         kTooLong.arg("DESCRICAO").arg(11).arg(10)},
        {"insert into nexor_fin.limite (id, descricao) select 2, texto from nexor_fin.origem where id = 1", {},
         kTooLong.arg("DESCRICAO").arg(11).arg(10)},
        {"insert into nexor_fin.limite (id, valor) select 2, numero from nexor_fin.origem where id = 1", {}, kTooManyDigits},
        {"update nexor_fin.limite set descricao = descricao || 'abcdefghi' where id = 1", {}, kTooLong.arg("DESCRICAO").arg(11).arg(10)},
        {"update nexor_fin.limite set quantidade = :q where id = 1", {{"q", 1e20}}, kTooManyDigits},
        {"update nexor_fin.limite l set (descricao, valor) = (select texto, 1 from nexor_fin.origem o where o.id = l.id)", {},
         kTooLong.arg("DESCRICAO").arg(11).arg(10)},
        {"begin update nexor_fin.limite set descricao = 'abcdefghijk' where id = 1; end;", {},
         kTooLong.arg("DESCRICAO").arg(11).arg(10)},
    };
    for (const auto &c : cases) {
        // The message must match in full, including the quoted owner, table and column.
        EXPECT_EQ(db.errorOf(QString::fromUtf8(c.sql), c.parameters), c.message) << c.sql;
        // Every failed statement must leave the table as it was, including the insert-select, the
        // multi-column update and the block.
        EXPECT_EQ(db.value("select count(*) from nexor_fin.limite").toInt(), 1) << c.sql;
        EXPECT_EQ(db.value("select descricao from nexor_fin.limite where id = 1").toString(), "um") << c.sql;
    }
}

TEST_F(ColumnLimits, NumbersAreRoundedToTheScaleAndWhatFitsIsKept) {
    const struct {
        const char *sql;
        QVariantMap parameters;
        const char *column;
        QVariant stored;
    } cases[] = {
        {"update nexor_fin.limite set valor = 1234.567 where id = 1", {}, "valor", 1234.57},
        {"update nexor_fin.limite set valor = :v where id = 1", {{"v", 0.004}}, "valor", 0},
        {"update nexor_fin.limite set valor = :v where id = 1", {{"v", QStringLiteral("1.005")}}, "valor", 1.01},
        {"update nexor_fin.limite set valor = -0.125 where id = 1", {}, "valor", -0.13},
        {"update nexor_fin.limite set valor = 9999999999999.99 where id = 1", {}, "valor", 9999999999999.99},
        {"update nexor_fin.limite set quantidade = 2.5 where id = 1", {}, "quantidade", 3},
        {"update nexor_fin.limite set quantidade = 999999999999 where id = 1", {}, "quantidade", 999999999999LL},
        {"update nexor_fin.limite set taxa = 99.994 where id = 1", {}, "taxa", 99.99},
        {"update nexor_fin.limite set (valor, quantidade) = (select numero, numero from nexor_fin.origem where id = 2) "
         "where id = 1", {}, "valor", 1234.57},
        {"update nexor_fin.limite set descricao = 'abcdefghij' where id = 1", {}, "descricao", "abcdefghij"},
        {"update nexor_fin.limite set descricao = 'açãoaçx' where id = 1", {}, "descricao", "açãoaçx"},
        {"update nexor_fin.limite set nome = 'açã' where id = 1", {}, "nome", "açã"},
        {"update nexor_fin.limite set livre = 12345678901234.5678 where id = 1", {}, "livre", 12345678901234.5678},
        {"update nexor_fin.limite set observacao = :o where id = 1", {{"o", QString(5000, u'x')}}, "observacao", QString(5000, u'x')},
        {"update nexor_fin.limite set valor = null where id = 1", {}, "valor", QVariant()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(db.errorOf(QString::fromUtf8(c.sql), c.parameters), QString()) << c.sql;
        const QVariant stored = db.value(QStringLiteral("select %1 from nexor_fin.limite where id = 1").arg(QLatin1String(c.column)));
        // Doubles are compared as doubles. Other values are compared as text, so 3 matches either
        // a stored integer or a stored double, and a null matches an empty string.
        if (c.stored.typeId() == QMetaType::Double) EXPECT_DOUBLE_EQ(stored.toDouble(), c.stored.toDouble()) << c.sql;
        else EXPECT_EQ(stored.toString(), c.stored.toString()) << c.sql;
    }
    // Rounding to the scale also applies when the value comes from an insert-select.
    db.run("insert into nexor_fin.limite (id, valor) select 2, numero from nexor_fin.origem where id = 2");
    EXPECT_DOUBLE_EQ(db.value("select valor from nexor_fin.limite where id = 2").toDouble(), 1234.57);
}

} // namespace
