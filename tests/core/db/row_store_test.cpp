// The rows of a query held by type: every value comes back exactly as it went in (its type,
// a null or empty text), rows keep their order through inserts and erasures, and the values
// as read come back after a revert.

#include "core/db/row_store.h"

#include <QDate>
#include <gtest/gtest.h>

using nexor::db::RowStore;

namespace {

QString describe(const QVariant &v) {
    return QStringLiteral("%1 %2 null=%3").arg(QString::fromLatin1(v.typeName() ? v.typeName() : "invalid"), v.toString())
        .arg(v.typeId() == QMetaType::QString ? v.toString().isNull() : v.isNull());
}

TEST(RowStore, GivesBackEveryValueAsItWasPut) {
    const QVariant values[] = {
        QVariant(),
        QVariant(qint64(-7)),
        QVariant(qint64(1) << 62),
        QVariant(2.5),
        QVariant(QStringLiteral("Cheque nº 1")),
        QVariant(QString()),
        QVariant(QStringLiteral("")),
        QVariant(QByteArray("\x00\x01\xff", 3)),
        QVariant(QByteArray()),
        QVariant(QStringLiteral("x").repeated(3 << 20)),  // longer than a block
        QVariant(QDate(2024, 3, 5)),
        QVariant(int(3)),
    };
    const int columns = int(std::size(values));
    RowStore rows;
    rows.reset(columns);
    for (int r = 0; r < 3000; ++r) rows.appendRow(QVariantList(std::begin(values), std::end(values)));
    ASSERT_EQ(rows.size(), 3000);
    for (int r : {0, 15, 16, 1039, 1040, 2999})
        for (int c = 0; c < columns; ++c)
            EXPECT_EQ(describe(rows.value(r, c)), describe(values[c])) << "row " << r << " column " << c;
}

TEST(RowStore, TextsAndBytesPutAsReadFromTheEngine) {
    RowStore rows;
    rows.reset(3);
    for (int r = 0; r < 2000; ++r) {
        rows.beginRow();
        const QByteArray text = QByteArray("Item ") + QByteArray::number(r);
        rows.putText(0, text.constData(), text.size());
        rows.putBytes(1, "", 0);  // the engine gives no pointer for an empty blob
        rows.putFloat(2, r * 0.25);
    }
    EXPECT_EQ(rows.value(1999, 0), QVariant(QStringLiteral("Item 1999")));
    EXPECT_TRUE(rows.value(5, 1).toByteArray().isNull());
    EXPECT_EQ(rows.value(7, 2), QVariant(1.75));
    EXPECT_EQ(rows.value(3, 1).typeId(), QMetaType::QByteArray);
    EXPECT_EQ(rows.kind(3, 2), RowStore::Kind::Float);
}

// One store emptied again and again for rows of other widths, as a query opened again keeps
// it: the storage it keeps from the runs before never mixes with the rows of the run.
TEST(RowStore, EmptiedForRowsOfOtherWidthsGivesBackTheNewRows) {
    RowStore rows;
    for (const int columns : {3, 1, 40, 2, 40, 0, 5}) {
        rows.reset(columns);
        for (int r = 0; r < 20; ++r) {  // past the first chunk
            rows.beginRow();
            for (int c = 0; c < columns; ++c) {
                const QByteArray text = QByteArray::number(columns) + '/' + QByteArray::number(r) + '/' + QByteArray::number(c);
                if (c % 2) rows.putText(c, text.constData(), text.size());
                else rows.putInteger(c, columns * 10000 + r * 100 + c);
            }
        }
        ASSERT_EQ(rows.size(), 20);
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < columns; ++c) {
                const QVariant expected = c % 2 ? QVariant(QStringLiteral("%1/%2/%3").arg(columns).arg(r).arg(c))
                                                : QVariant(qint64(columns * 10000 + r * 100 + c));
                ASSERT_EQ(rows.value(r, c), expected) << columns << " columns, row " << r << " column " << c;
            }
    }
}

TEST(RowStore, KeepsOrderStatusAndValuesAsReadThroughChanges) {
    RowStore rows;
    rows.reset(1);
    for (qint64 v : {10, 20, 30}) rows.appendRow({QVariant(v)});
    const quint64 before = rows.generation();

    rows.setValues(1, {QStringLiteral("vinte")});
    rows.setStatus(1, RowStore::Status::Modified);
    rows.insert(0, {QVariant(qint64(5))}, RowStore::Status::Inserted);
    rows.erase(3);  // 30
    rows.appendRow({QVariant(qint64(40))});
    EXPECT_NE(rows.generation(), before);

    QVariantList seen;
    for (int r = 0; r < rows.size(); ++r) seen << rows.value(r, 0);
    EXPECT_EQ(seen, QVariantList({qint64(5), qint64(10), QStringLiteral("vinte"), qint64(40)}));
    EXPECT_EQ(rows.status(0), RowStore::Status::Inserted);
    EXPECT_EQ(rows.status(2), RowStore::Status::Modified);
    EXPECT_EQ(rows.status(3), RowStore::Status::Unmodified);
    EXPECT_TRUE(rows.anyChanged());
    EXPECT_EQ(rows.original(2, 0), QVariant(qint64(20)));
    EXPECT_EQ(rows.original(0, 0), QVariant());  // a new row was never read

    rows.revert(2);
    EXPECT_EQ(rows.value(2, 0), QVariant(qint64(20)));
    rows.acceptChanges(0);
    EXPECT_FALSE(rows.anyChanged());

    rows.clearRows();
    EXPECT_EQ(rows.size(), 0);
    rows.appendRow({QVariant(qint64(1))});
    EXPECT_EQ(rows.value(0, 0), QVariant(qint64(1)));
}

} // namespace
