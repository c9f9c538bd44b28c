// Text counted by characters and the declared limits of columns give the same results on
// both engines. (The 4,000 bytes of a text value are the embedded engine's alone so far: the
// server refuses RPAD to two billion characters itself, and concatenates past 4,000 bytes.)

#include "both_engines.h"

#include "core/db/database_error.h"

#include <gtest/gtest.h>

using namespace nexor::db;
using namespace nexor::db::testing;

namespace {

// Lengths and positions count characters. The emoji is one character, though it takes two UTF-16
// units in a QString and four UTF-8 bytes. In instr, the emoji, 'a', the emoji and 'b' sit at
// positions 1 to 4. rpad to 3999 plus 'y' lands exactly on 4000.
TEST(LimitsOnBothEngines, TextFunctionsCountCharacters) {
    const struct {
        const char *expression;
        QVariant value;
    } cases[] = {
        {"substr('😀x', 1, 1)", QStringLiteral("😀")},
        {"length('😀')", 1},
        {"instr('😀a😀b', 'b')", 4},
        {"lpad('😀', 3, '*')", QStringLiteral("**😀")},
        {"length(rpad('x', 3999) || 'y')", 4000},
    };
    // bothEngines runs no scripts here. Each case is caught on its own, so one DatabaseError does
    // not stop the rest.
    for (const auto &engine : bothEngines())
        for (const auto &c : cases) {
            const QString sql = QStringLiteral("select %1 from dual").arg(QString::fromUtf8(c.expression));
            try {
                EXPECT_EQ(engine->value(sql), c.value) << engine->name() << ": " << c.expression;
            } catch (const DatabaseError &e) {
                ADD_FAILURE() << engine->name() << ": " << c.expression << "\n  " << e.message().toStdString();
            }
        }
}

// ORA-12899 is expected for 11 characters in varchar2(10). ORA-01438 is expected for more integer
// digits than the precision allows: 1e20 in number(12), and an 11-digit id in number(10).
TEST(LimitsOnBothEngines, WhatDoesNotFitIsRefused) {
    const struct {
        const char *sql;
        const char *code;
    } cases[] = {
        {"insert into limite (id, descricao) values (2, 'abcdefghijk')", "ORA-12899"},
        {"insert into limite (id, quantidade) values (2, 1e20)", "ORA-01438"},
        {"insert into limite (id) values (12345678901)", "ORA-01438"},
    };
    // The second errorOf inside the message runs only when the expectation fails; it executes the
    // insert again to show the actual text.
    for (const auto &engine :
         bothEngines({"create table limite (id number(10) primary key, descricao varchar2(10), quantidade number(12), "
                      "valor number(15,2))"}))
        for (const auto &c : cases)
            EXPECT_TRUE(engine->errorOf(QString::fromUtf8(c.sql)).startsWith(QLatin1String(c.code)))
                << engine->name() << ": " << c.sql << "\n  " << engine->errorOf(QString::fromUtf8(c.sql)).toStdString();
}

// Stored numbers take the column's scale. number(15,2) turns 1234.567 into 1234.57, and number(5)
// has scale 0, so 2.5 becomes 3 (halves round away from zero). Both are compared as doubles.
TEST(LimitsOnBothEngines, NumbersAreRoundedToTheColumnsScale) {
    for (const auto &engine : bothEngines({"create table valores (id number(10) primary key, valor number(15,2), n number(5))",
                                           "insert into valores values (1, 1234.567, 2.5)"})) {
        EXPECT_DOUBLE_EQ(engine->value("select valor from valores").toDouble(), 1234.57) << engine->name();
        EXPECT_DOUBLE_EQ(engine->value("select n from valores").toDouble(), 3) << engine->name();
    }
}

} // namespace
