/*
 * Runs Query against a PostgreSQL server set up by ServerFixture. It checks how server column
 * types become FieldType values, how bound parameters reach columns and read back, and how empty
 * text is handled. Tables are created through raw() with quoted upper-case names, while the Query
 * text uses lower-case unquoted names and a FROM dual, and each test expects that text to run as
 * written.
 */
#include "core/db/date_time.h"
#include "server_fixture.h"

#include <QDateTime>

using nexor::db::FieldType;
using nexor::db::Query;

namespace {

// TEST_F needs a fixture class, so this empty subclass only gives the tests here their own suite
// name.
class ServerValues : public ServerFixture {};

// Every column comes back typed by the server's type and in the form the fields keep.
TEST_F(ServerValues, ColumnsAreTypedFromTheResult) {
    // integer and bigint are both expected as Integer, and numeric(10) is expected as Float even
    // though it has no scale.
    raw("CREATE TABLE \"TIPOS\" (\"I\" integer, \"B\" bigint, \"N\" numeric(10), \"D\" numeric(15,2), \"F\" double precision, "
        "\"V\" varchar(20), \"C\" char(3), \"DIA\" date, \"MOMENTO\" timestamp(0), \"Z\" bytea, \"T\" text)");
    // 9000000000 is beyond 32 bits, so its expected value is a qint64. 'ab' in char(3) comes back
    // padded with one space as 'ab '.
    raw("INSERT INTO \"TIPOS\" VALUES (7, 9000000000, 42, 10.25, 0.5, 'Ação', 'ab', '2026-12-17', "
        "'2026-12-17 10:20:30', '\\x00ff10', 'longo')");
    Query q;
    q.setSqlText(QStringLiteral("SELECT i, b, n, d, f, v, c, dia, momento, z, t FROM tipos"));
    q.open();
    // dia is expected as this whole day count. momento adds the time as a fraction of a day:
    // (36000 + 1200 + 30) / 86400 = 37230 / 86400 ≈ 0.4309.
    const double day = nexor::db::toDayCount(QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
    const struct {
        const char *column;
        FieldType type;
        QVariant value;
    } cases[] = {
        {"i", FieldType::Integer, qint64(7)},
        {"b", FieldType::Integer, qint64(9000000000)},
        {"n", FieldType::Float, 42.0},  // NUMBER columns read as numbers with decimals, as on the file
        {"d", FieldType::Float, 10.25},
        {"f", FieldType::Float, 0.5},
        {"v", FieldType::Text, QStringLiteral("Ação")},
        {"c", FieldType::Text, QStringLiteral("ab ")},
        {"dia", FieldType::DateTime, day},
        {"momento", FieldType::DateTime, day + (10 * 3600 + 20 * 60 + 30) / 86400.0},
        {"z", FieldType::Blob, QByteArray("\x00\xff\x10", 3)},
        {"t", FieldType::Text, QStringLiteral("longo")},
    };
    for (const auto &c : cases) {
        const nexor::db::Field &f = q.fieldByName(QString::fromLatin1(c.column));
        EXPECT_EQ(f.dataType(), c.type) << c.column;
        // Day counts and numerics are doubles, so they are compared within 1e-9. The other kinds
        // must compare equal as QVariant.
        if (c.type == FieldType::DateTime || c.type == FieldType::Float) EXPECT_NEAR(f.value().toDouble(), c.value.toDouble(), 1e-9) << c.column;
        else EXPECT_EQ(f.value(), c.value) << c.column;
    }
}

// Values bound to parameters reach the server as what they are, and come back the same.
TEST_F(ServerValues, BoundValuesRoundTrip) {
    raw("CREATE TABLE \"VALORES\" (\"ID\" integer PRIMARY KEY, \"N\" numeric(15,2), \"V\" varchar(40), \"MOMENTO\" timestamp(0), \"Z\" bytea)");
    // One value at midnight and one two seconds before midnight test both ends of the day. Day
    // count 0 in the third case must land on the epoch text given in whenOnServer.
    const double midnight = nexor::db::toDayCount(QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    const double withTime = nexor::db::toDayCount(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)));
    const struct {
        int id;
        double number;
        const char *text;
        double when;
        const char *whenOnServer;
    } cases[] = {
        {1, 1234.56, "Crédito", midnight, "2024-02-29 00:00:00"},
        {2, -0.01, "O'Brien; DROP TABLE valores", withTime, "1999-12-31 23:59:58"},
        {3, 0, "x", 0, "1899-12-30 00:00:00"},
    };
    for (const auto &c : cases) {
        Query q;
        q.setSqlText(QStringLiteral("INSERT INTO valores (id, n, v, momento, z) VALUES (:id, :n, :v, :momento, :z)"));
        q.paramByName(QStringLiteral("id")).setAsInteger(c.id);
        q.paramByName(QStringLiteral("n")).setAsFloat(c.number);
        q.paramByName(QStringLiteral("v")).setAsString(QString::fromUtf8(c.text));
        q.paramByName(QStringLiteral("momento")).setAsDateTime(c.when);
        q.paramByName(QStringLiteral("z")).setAsBlob(QByteArray("\x01\x00\x02", 3));
        q.execSql();
        EXPECT_EQ(q.rowsAffected(), 1);
        const std::string id = std::to_string(c.id);
        // rawValue reads the timestamp as server text, bypassing Query, so the check sees what was
        // actually stored rather than Query's own conversion back.
        EXPECT_EQ(rawValue(("SELECT \"MOMENTO\"::text FROM \"VALORES\" WHERE \"ID\" = " + id).c_str()), c.whenOnServer);

        Query back;
        back.setSqlText(QStringLiteral("SELECT n, v, momento, z FROM valores WHERE id = :id"));
        back.paramByName(QStringLiteral("id")).setAsInteger(c.id);
        back.open();
        // Exact double equality holds because numeric(15,2) keeps both test numbers to their two
        // decimals.
        EXPECT_DOUBLE_EQ(back.field(0).asFloat(), c.number) << c.id;
        EXPECT_EQ(back.field(1).asString(), QString::fromUtf8(c.text)) << c.id;
        // 1e-9 of a day is under a millisecond. timestamp(0) keeps whole seconds, so only the
        // double round-trip is allowed to differ.
        EXPECT_NEAR(back.field(2).asDateTime(), c.when, 1e-9) << c.id;
        EXPECT_EQ(back.field(3).asBytes(), QByteArray("\x01\x00\x02", 3)) << c.id;
    }
}

// The ERP's server has no empty text: bound, it is stored as NULL; stored, it reads as NULL.
TEST_F(ServerValues, EmptyTextIsNull) {
    raw("CREATE TABLE \"TEXTOS\" (\"ID\" integer, \"V\" varchar(10))");
    Query q;
    q.setSqlText(QStringLiteral("INSERT INTO textos (id, v) VALUES (1, :v)"));
    // QString() is a null string. The check below expects the column to be NULL, not empty.
    q.paramByName(QStringLiteral("v")).setAsString(QString());
    q.execSql();
    // PostgreSQL prints a boolean true as the text t.
    EXPECT_EQ(rawValue("SELECT \"V\" IS NULL FROM \"TEXTOS\" WHERE \"ID\" = 1"), "t");

    Query where;
    where.setSqlText(QStringLiteral("SELECT COUNT(*) FROM textos WHERE v = :v"));
    where.paramByName(QStringLiteral("v")).setAsString(QString());
    where.open();
    // Row 1 holds NULL, yet the count is 0, so filtering by bound empty text finds nothing.
    EXPECT_EQ(where.field(0).asInteger(), 0);  // nothing equals NULL

    // raw() stores a real empty string without going through Query's binding. The read below shows
    // Query still reports it as null.
    raw("INSERT INTO \"TEXTOS\" VALUES (2, '')");
    Query read;
    read.setSqlText(QStringLiteral("SELECT v FROM textos WHERE id = 2"));
    read.open();
    EXPECT_TRUE(read.field(0).isNull());
}

// A text parameter that nothing around it types is taken as text.
TEST_F(ServerValues, UntypedTextParameters) {
    Query q;
    // :p appears twice but is one parameter, so both places get the same bound value.
    q.setSqlText(QStringLiteral("SELECT CASE WHEN :p IS NULL THEN 'nulo' ELSE :p END AS r FROM dual"));
    q.paramByName(QStringLiteral("p")).setAsString(QStringLiteral("abc"));
    q.open();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("abc"));
}

} // namespace
