/*
 * Tests QueryTableModel, the item model that shows in a grid a query bound through a data source,
 * using the companies table from GridFixture. Each model is checked by Qt's model tester in
 * warning mode, whose warnings a message handler installed in SetUp collects and TearDown turns
 * into a failure. The tests cover row fetching in batches, cell text and alignment from column
 * settings and locale, resets when the query or data set changes, repaints and row signals for
 * cached edits, inserts and deletes, the current row following the record, the total count, and
 * editing through setData.
 */
#include "grid_fixture.h"

#include "core/ui/query_table_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using nexor::db::Query;
using nexor::ui::GridColumn;
using nexor::ui::QueryTableModel;

namespace {

// Every model runs under Qt's model tester; its complaints fail the test.
class QueryTableModelTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        complaints().clear();
        // The handler goes in before the tester exists, so complaints from the tester's first
        // checks of the model are caught too.
        previousHandler = qInstallMessageHandler(collectComplaint);
        model.setLocale(QLocale(QStringLiteral("pt_BR")));
        model.setDataSource(&source);
        tester = std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    void TearDown() override {
        // The tester goes before the old handler comes back, so nothing it says on the way out
        // escapes the check.
        tester.reset();
        qInstallMessageHandler(previousHandler);
        EXPECT_TRUE(complaints().isEmpty()) << complaints().join(u'\n').toStdString();
        GridFixture::TearDown();
    }

    // A function-local static, because the message handler is a plain function that cannot reach
    // the fixture; SetUp clears it for each test.
    static QStringList &complaints() {
        static QStringList list;
        return list;
    }
    static void collectComplaint(QtMsgType type, const QMessageLogContext &, const QString &text) {
        // Debug and info messages are ignored; warnings and worse count as complaints.
        if (type != QtDebugMsg && type != QtInfoMsg) complaints().append(text);
    }

    QString text(int row, int column) const { return model.index(row, column).data().toString(); }
    QStringList column(int c) const {
        QStringList texts;
        for (int r = 0; r < model.rowCount(); ++r) texts << text(r, c);
        return texts;
    }

    QueryTableModel model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(QueryTableModelTest, ShowsOneColumnPerFieldByDefault) {
    addCompanies(2);
    EXPECT_EQ(model.columnCount(), 0);
    openCompanies();
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "NOME");
    EXPECT_EQ(text(1, 1), "Empresa 2");
}

TEST_F(QueryTableModelTest, RowsComeInBatchesAsTheGridAsks) {
    addCompanies(250);
    openCompanies();
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    EXPECT_EQ(model.rowCount(), 100);
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 200);
    ASSERT_EQ(inserted.size(), 1);
    // rowsInserted carries parent, first and last, so one batch adds rows 100 to 199.
    EXPECT_EQ(inserted[0][1].toInt(), 100);
    EXPECT_EQ(inserted[0][2].toInt(), 199);
    model.fetchAll();
    EXPECT_EQ(model.rowCount(), 250);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(text(249, 0), "250");
}

TEST_F(QueryTableModelTest, RowsTheQueryReadsWhileMovingAppearInTheGrid) {
    addCompanies(150);
    openCompanies();
    // Moving to the last record reads all 150 rows, and the model grows to show them with the
    // current row on the last.
    query.last();
    EXPECT_EQ(model.rowCount(), 150);
    EXPECT_EQ(model.currentRow(), 149);
}

TEST_F(QueryTableModelTest, WritesValuesAsTheModuleShowsThem) {
    addCompanies(4);
    // A formatter turns the raw value into the text, while a display format goes through the
    // model's locale: company 1's 1000.5 shows as 1.000,50.
    GridColumn capital{.fieldName = "CAPITAL", .caption = "Capital", .displayFormat = "#,##0.00"};
    GridColumn code{.fieldName = "CODIGO_EMPRESA", .formatter = [](const QVariant &v) { return "#" + v.toString(); }};
    model.setColumns({code, {.fieldName = "NOME"}, {.fieldName = "FUNDACAO"}, capital, {.fieldName = "SALDO"}});
    openCompanies();
    EXPECT_EQ(column(0), QStringList({"#1", "#2", "#3", "#4"}));
    // A date at midnight shows without its time and a noon one with it; company 3's null date and
    // capital show as empty text.
    EXPECT_EQ(column(2), QStringList({"02/01/2000", "03/01/2000 12:00:00", "", "05/01/2000 12:00:00"}));
    EXPECT_EQ(column(3), QStringList({"1.000,50", "2.001,00", "", "4.002,00"}));
    EXPECT_EQ(column(4), QStringList({"", "", "", ""})) << "a field the query lacks";
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Capital");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "FUNDACAO");
    EXPECT_EQ(model.index(0, 2).data(Qt::EditRole).toDateTime(), QDateTime(QDate(2000, 1, 2), QTime(0, 0)));
}

// Without a display format the number keeps all its digits and only the decimal mark follows the
// locale: 1000.5 gives 1000,5 in pt_BR and 1000.5 in C.
TEST_F(QueryTableModelTest, NumbersWithoutAFormatUseTheLocalesDecimalPoint) {
    addCompanies(1);
    openCompanies();
    EXPECT_EQ(text(0, 3), "1000,5");
    model.setLocale(QLocale::c());
    EXPECT_EQ(text(0, 3), "1000.5");
}

// A model given no locale follows QLocale's default at the moment it is asked, so changing the
// default changes the text it gives; the old default is put back at the end.
TEST_F(QueryTableModelTest, WithoutALocaleOfItsOwnTheDefaultOneInUseCounts) {
    addCompanies(1);
    QueryTableModel plain;
    plain.setDataSource(&source);
    openCompanies();
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(plain.index(0, 3).data().toString(), "1000.5");
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    EXPECT_EQ(plain.index(0, 3).data().toString(), "1000,5");
    QLocale::setDefault(before);
}

// Number columns align right and text ones left, both vertically centred; a column's alignment
// overrides the cell's, and headerAlignment the header's.
TEST_F(QueryTableModelTest, AlignsNumbersRightUnlessTheColumnSaysOtherwise) {
    addCompanies(1);
    model.setColumns({{.fieldName = "CODIGO_EMPRESA", .headerAlignment = Qt::AlignCenter},
                      {.fieldName = "NOME"},
                      {.fieldName = "CAPITAL", .alignment = Qt::AlignCenter}});
    openCompanies();
    auto alignment = [&](int c) { return Qt::Alignment(model.index(0, c).data(Qt::TextAlignmentRole).toInt()); };
    EXPECT_EQ(alignment(0), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(alignment(1), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(alignment(2), Qt::AlignCenter);
    EXPECT_EQ(Qt::Alignment(model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt()), Qt::AlignCenter);
}

TEST_F(QueryTableModelTest, ResetsWhenTheQueryOpensClosesOrGetsAnotherText) {
    addCompanies(5);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    openCompanies();
    EXPECT_EQ(resets.size(), 1);
    openCompanies("WHERE CODIGO_EMPRESA > 3");  // the new text closes it first
    // One reset from the first open, then one for the close and one for the new open; only
    // companies 4 and 5 pass the filter.
    EXPECT_EQ(resets.size(), 3);
    EXPECT_EQ(model.rowCount(), 2);
    // Closing empties the model fully, columns included.
    query.close();
    EXPECT_EQ(resets.size(), 4);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST_F(QueryTableModelTest, ResetsWhenTheDataSourceShowsAnotherQueryOrItGoes) {
    addCompanies(5);
    openCompanies();
    auto other = std::make_unique<Query>();
    other->setSqlText("SELECT NOME FROM EMPRESA WHERE CODIGO_EMPRESA = 2");
    other->open();
    source.setDataSet(other.get());
    EXPECT_EQ(column(0), QStringList({"Empresa 2"}));
    // Destroying the query the data source shows clears the model's query and its rows.
    other.reset();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.query(), nullptr);
}

// Editing row 1 signals a change of just that cell, row 1 column 1; cancel signals a repaint again
// and the old text returns.
TEST_F(QueryTableModelTest, AFieldEditedInTheCurrentRecordIsRepainted) {
    addCompanies(3);
    query.setCachedUpdates(true);
    openCompanies();
    query.next();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    query.edit();
    query.fieldByName("NOME").setAsString("Nova");
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last()[0].toModelIndex(), model.index(1, 1));
    EXPECT_EQ(changed.last()[1].toModelIndex(), model.index(1, 1));
    changed.clear();
    EXPECT_EQ(text(1, 1), "Nova");
    query.cancel();
    EXPECT_EQ(text(1, 1), "Empresa 2");
    EXPECT_FALSE(changed.isEmpty()) << "cancelling repaints the row";
}

// Moves go both ways: next moves the model's row, setCurrentRow moves the record, each emitting
// currentRowChanged, two in all; closing sets the row to -1.
TEST_F(QueryTableModelTest, TheCurrentRowAndTheCurrentRecordFollowEachOther) {
    addCompanies(3);
    openCompanies();
    QSignalSpy moves(&model, &QueryTableModel::currentRowChanged);
    EXPECT_EQ(model.currentRow(), 0);
    query.next();
    EXPECT_EQ(model.currentRow(), 1);
    model.setCurrentRow(2);
    EXPECT_EQ(query.fieldByName("NOME").asString(), "Empresa 3");
    ASSERT_EQ(moves.size(), 2);
    EXPECT_EQ(moves[1][0].toInt(), 2);
    query.close();
    EXPECT_EQ(model.currentRow(), -1);
}

// Unlike the query's held rows, a row deleted in the cache vanishes from the model at once, and
// row 1 is then Empresa 3; the insert goes in at the current row, and cancelUpdates brings back
// the four rows as read.
TEST_F(QueryTableModelTest, RowsInsertedOrDeletedInTheCacheShowAtOnce) {
    addCompanies(4);
    query.setCachedUpdates(true);
    openCompanies();
    model.setCurrentRow(1);
    query.deleteRecord();
    EXPECT_EQ(column(1), QStringList({"Empresa 1", "Empresa 3", "Empresa 4"}));
    EXPECT_EQ(model.currentRow(), 1);
    query.insert();
    query.fieldByName("CODIGO_EMPRESA").setAsInteger(9);
    query.fieldByName("NOME").setAsString("Nova");
    query.post();
    EXPECT_EQ(column(1), QStringList({"Empresa 1", "Nova", "Empresa 3", "Empresa 4"}));
    EXPECT_EQ(model.currentRow(), 1);
    query.cancelUpdates();
    EXPECT_EQ(column(1), QStringList({"Empresa 1", "Empresa 2", "Empresa 3", "Empresa 4"}));
}

// Row 0 was edited and posted while row 1 is current, so undoing the cache must signal a change
// starting at cell (0, 0).
TEST_F(QueryTableModelTest, CancellingTheCacheRepaintsRowsOtherThanTheCurrent) {
    addCompanies(3);
    query.setCachedUpdates(true);
    openCompanies();
    query.edit();
    query.fieldByName("NOME").setAsString("Alterada");
    query.next();  // posts into the cache
    EXPECT_EQ(text(0, 1), "Alterada");
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    query.cancelUpdates();
    EXPECT_EQ(text(0, 1), "Empresa 1");
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last()[0].toModelIndex(), model.index(0, 0));
}

// The count comes without reading: 1234 is reported while only the first 100 rows are fetched.
TEST_F(QueryTableModelTest, CountsEveryRowWithoutReadingThem) {
    addCompanies(1234);
    openCompanies();
    EXPECT_EQ(model.totalRowCount(), 1234);
    EXPECT_EQ(query.rowsFetched(), 100);
    EXPECT_EQ(model.rowCount(), 100);
}

// The count of 300 taken at open follows the cache: two deletes and one append give 299, and
// fetching the rest leaves it there.
TEST_F(QueryTableModelTest, TheCountFollowsRowsInsertedAndDeletedSinceIt) {
    addCompanies(300);
    query.setCachedUpdates(true);
    openCompanies();
    EXPECT_EQ(model.totalRowCount(), 300);
    query.deleteRecord();
    query.deleteRecord();
    query.append();
    query.fieldByName("CODIGO_EMPRESA").setAsInteger(999);
    query.post();
    EXPECT_EQ(model.totalRowCount(), 299);
    model.fetchAll();
    EXPECT_EQ(model.totalRowCount(), 299);
}

// The count statement cannot run here, so the model reads every row to count them, which is why
// rowCount is also 130: the rows above 20 out of 150.
TEST_F(QueryTableModelTest, CountsByReadingWhenTheEngineCannotCountTheStatement) {
    addCompanies(150);
    // Run alone the closing semicolon is taken; inside the count it is not.
    query.setSqlText("SELECT CODIGO_EMPRESA FROM EMPRESA WHERE CODIGO_EMPRESA > :MINIMO;");
    query.paramByName("MINIMO").setAsInteger(20);
    query.open();
    EXPECT_EQ(model.totalRowCount(), 130);
    EXPECT_EQ(model.rowCount(), 130);
}

// Here the count runs with MINIMO bound and gives 130 while only the first batch of 100 is held.
TEST_F(QueryTableModelTest, TheCountTakesTheQuerysParameters) {
    addCompanies(150);
    query.setSqlText("SELECT CODIGO_EMPRESA FROM EMPRESA WHERE CODIGO_EMPRESA > :MINIMO");
    query.paramByName("MINIMO").setAsInteger(20);
    query.open();
    EXPECT_EQ(model.totalRowCount(), 130);
    EXPECT_EQ(model.rowCount(), 100);
}

// Cells are not editable until setEditable; then setData moves the current record to the cell's
// row, puts the query in Edit and stores the value.
TEST_F(QueryTableModelTest, EditsCellsOnlyWhenAsked) {
    addCompanies(3);
    query.setCachedUpdates(true);
    openCompanies();
    const QModelIndex name = model.index(2, 1);
    EXPECT_FALSE(model.flags(name) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(name, "Outra"));
    model.setEditable(true);
    EXPECT_TRUE(model.setData(name, "Outra"));
    EXPECT_EQ(query.state(), Query::State::Edit);
    EXPECT_EQ(model.currentRow(), 2);
    EXPECT_EQ(text(2, 1), "Outra");
}

TEST_F(QueryTableModelTest, AFailedEditIsReportedNotThrown) {
    addCompanies(3);
    openCompanies();  // no update object: read-only
    model.setEditable(true);
    QSignalSpy errors(&model, &QueryTableModel::errorOccurred);
    query.edit();
    query.fieldByName("NOME").setAsString("Outra");
    // setData has to leave the record being edited, row 0, before editing row 1; the failure is
    // caught inside it, so it returns false, errorOccurred fires once and the current row stays at
    // 0.
    EXPECT_FALSE(model.setData(model.index(1, 1), "x")) << "leaving the record posts it, and the post fails";
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(model.currentRow(), 0);
}

} // namespace
