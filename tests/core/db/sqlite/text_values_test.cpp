// Text functions count characters (code points) as the ERP's server does, and what they
// build keeps to the server's 4,000 bytes for a text value in SQL.

#include "oracle_test_database.h"

#include <gtest/gtest.h>

using namespace nexor::db::sqlite::testing;

namespace {

TEST(TextValues, FunctionsCountCharactersNotUtf16Units) {
    OracleTestDatabase db;
    const struct {
        const char *expression;
        QVariant value;
    } cases[] = {
        {"substr('😀x', 1, 1)", QStringLiteral("😀")},
        {"substr('a😀b', 2, 1)", QStringLiteral("😀")},
        {"substr('a😀b', -1)", QStringLiteral("b")},
        {"substr('😀😀x', 3)", QStringLiteral("x")},
        {"length('😀')", 1},
        {"length('😀xção')", 5},
        {"instr('😀a😀b', 'b')", 4},
        {"instr('😀a😀b', '😀', -1)", 3},
        {"instr('😀a😀b', '😀', 1, 2)", 3},
        {"lpad('😀', 3, '*')", QStringLiteral("**😀")},
        {"rpad('x', 3, '😀')", QStringLiteral("x😀😀")},
        {"rpad('😀😀😀', 2)", QStringLiteral("😀😀")},
        {"ltrim('😀😀a😀', '😀')", QStringLiteral("a😀")},
        {"rtrim('x😀😀', '😀')", QStringLiteral("x")},
        {"initcap('ção 😀ábc')", QStringLiteral("Ção 😀Ábc")},
        {"upper('😀ção')", QStringLiteral("😀ÇÃO")},
    };
    for (const auto &c : cases) {
        const QString sql = QStringLiteral("select %1 from dual").arg(QString::fromUtf8(c.expression));
        EXPECT_EQ(db.value(sql).toString(), c.value.toString()) << c.expression;
    }
    db.runAll({"create table texto (id number, t varchar2(10))", "insert into texto values (1, substr('😀x', 1, 1))"});
    EXPECT_EQ(db.value("select t from texto").toString(), QStringLiteral("😀"));
}

TEST(TextValues, WhatFunctionsBuildKeepsToTheServersLimit) {
    OracleTestDatabase db;
    const QString tooLong = QStringLiteral("ORA-01489: result of string concatenation is too long");
    const struct {
        const char *sql;
        QVariantMap parameters;
        QVariant value;  // or the message, when error is set
        bool error = false;
    } cases[] = {
        // LPAD and RPAD stop at 4,000 bytes however long a length is asked.
        {"select length(rpad('x', 2000000000)) from dual", {}, 4000},
        {"select length(lpad('x', 2000000000, 'ab')) from dual", {}, 4000},
        {"select length(rpad('ã', 5000, 'ã')) from dual", {}, 2000},
        {"select length(rpad('x', 3999) || 'y') from dual", {}, 4000},
        {"select length(concat(rpad('x', 2000), rpad('y', 2000))) from dual", {}, 4000},
        // Past them, concatenation and REPLACE are refused, as on the server.
        {"select rpad('x', 4000) || 'y' from dual", {}, tooLong, true},
        {"select concat(rpad('x', 3000), rpad('y', 1001)) from dual", {}, tooLong, true},
        {"select rpad('x', 3000) || rpad('y', 3000) || rpad('z', 3000) from dual", {}, tooLong, true},
        {"select replace(rpad('x', 4000, 'x'), 'x', 'yy') from dual", {}, tooLong, true},
        {"select length(replace(rpad('x', 4000, 'x'), 'x', 'y')) from dual", {}, 4000},
        // A longer value is a CLOB: it may be concatenated.
        {"select length(:texto || 'x') from dual", {{"texto", QString(5000, u'a')}}, 5001},
        // The engine's own functions stop at its limit for any value (its printf gives nothing).
        {"select length(printf('%.*c', 100000000, 'x')) from dual", {}, QVariant()},
        {"select length(randomblob(100000000)) from dual", {}, QStringLiteral("string or blob too big"), true},
    };
    for (const auto &c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        if (c.error) EXPECT_EQ(db.errorOf(sql, c.parameters), c.value.toString()) << c.sql;
        else EXPECT_EQ(db.value(sql, c.parameters), c.value) << c.sql;
    }
}

} // namespace
