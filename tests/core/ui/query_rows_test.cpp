// The query's read access for grids: held rows by position, without moving the record.
#include "core/db/db_fixture.h"

using nexor::db::DatabaseError;
using nexor::db::Query;

namespace {

// Query over the people table ordered by ID; the tests expect Ana, Bruno and Carla as its held
// rows after open.
class QueryRows : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        createPeople();
        q.setSqlText("SELECT ID, NOME FROM PESSOA ORDER BY ID");
    }
    // Lists held rows by position through rowValue, which reads without moving the current record;
    // a row deleted in the cache shows as "-".
    QStringList heldNames() const {
        QStringList names;
        for (int r = 0; r < q.heldRowCount(); ++r)
            names << (q.isRowDeleted(r) ? QStringLiteral("-") : q.rowValue(r, 1).toString());
        return names;
    }
    Query q;
};

TEST_F(QueryRows, ReadingRowsLeavesTheCurrentRecord) {
    q.open();
    EXPECT_EQ(heldNames(), QStringList({"Ana", "Bruno", "Carla"}));
    EXPECT_EQ(q.currentRowIndex(), 0);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Ana");
}

TEST_F(QueryRows, MovingToARowMakesItTheCurrentRecord) {
    q.open();
    int scrolls = 0;
    q.afterScroll = [&](Query &) { ++scrolls; };
    q.moveToRow(2);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Carla");
    EXPECT_EQ(q.currentRowIndex(), 2);
    EXPECT_FALSE(q.eof());
    q.prior();
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Bruno");
    q.moveToRow(1);
    // moveToRow(2), prior and moveToRow(1) are three moves, but the last lands on the row already
    // current, so two scrolls are counted.
    EXPECT_EQ(scrolls, 2) << "staying on the same row is no scroll";
    // Index 3 is past the three held rows.
    EXPECT_THROW(q.moveToRow(3), DatabaseError);
}

TEST_F(QueryRows, TheRecordBeingEditedShowsItsNewValuesUntilCancelled) {
    q.setCachedUpdates(true);
    q.open();
    q.edit();
    q.fieldByName("NOME").setAsString("Ana Maria");
    // rowValue on the row being edited shows the unposted value; cancel brings back the held one.
    EXPECT_EQ(q.rowValue(0, 1).toString(), "Ana Maria");
    q.cancel();
    EXPECT_EQ(q.rowValue(0, 1).toString(), "Ana");
}

TEST_F(QueryRows, MovingAwayPostsTheEdit) {
    q.setCachedUpdates(true);
    q.open();
    q.edit();
    q.fieldByName("NOME").setAsString("Ana Maria");
    q.moveToRow(1);
    EXPECT_EQ(q.state(), Query::State::Browse);
    EXPECT_EQ(heldNames(), QStringList({"Ana Maria", "Bruno", "Carla"}));
}

// The index given while inserting counts the rows without the unposted insert: 2 is Carla, who
// sits at position 3 once Nova is posted before Bruno.
TEST_F(QueryRows, MovingAwayFromAnInsertLandsOnTheRowAskedFor) {
    q.setCachedUpdates(true);
    q.open();
    q.moveToRow(1);
    q.insert();  // goes before Bruno
    q.fieldByName("ID").setAsInteger(9);
    q.fieldByName("NOME").setAsString("Nova");
    q.moveToRow(2);  // Carla, as the grid showed it
    EXPECT_EQ(heldNames(), QStringList({"Ana", "Nova", "Bruno", "Carla"}));
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Carla");
}

// A deleted row stays in place marked deleted, the current record moves to the next row, index 2,
// and moving back to the deleted row throws.
TEST_F(QueryRows, RowsDeletedInTheCacheKeepTheirPlace) {
    q.setCachedUpdates(true);
    q.open();
    q.moveToRow(1);
    q.deleteRecord();
    EXPECT_EQ(heldNames(), QStringList({"Ana", "-", "Carla"}));
    EXPECT_EQ(q.currentRowIndex(), 2);
    EXPECT_THROW(q.moveToRow(1), DatabaseError);
}

// The 250 new rows plus the three already there make 253: opening holds 100 and each fetch adds up
// to 100, so 100, 200, then 253; a fetch with nothing left changes nothing and leaves the record
// on row 0, and a fetch on a closed query throws.
TEST_F(QueryRows, MoreRowsAreFetchedABatchAtATime) {
    db->startTransaction();
    for (int id = 10; id < 260; ++id) {
        Query insert;
        insert.setSqlText("INSERT INTO PESSOA (ID, NOME) VALUES (:ID, 'x')");
        insert.paramByName("ID").setAsInteger(id);
        insert.execSql();
    }
    db->commit();
    q.open();
    EXPECT_EQ(q.heldRowCount(), 100);
    EXPECT_TRUE(q.canFetchMoreRows());
    q.fetchMoreRows();
    EXPECT_EQ(q.heldRowCount(), 200);
    q.fetchMoreRows();
    EXPECT_EQ(q.heldRowCount(), 253);
    EXPECT_FALSE(q.canFetchMoreRows());
    EXPECT_EQ(q.currentRowIndex(), 0);
    q.fetchMoreRows();
    EXPECT_EQ(q.heldRowCount(), 253);
    q.close();
    EXPECT_THROW(q.fetchMoreRows(), DatabaseError);
}

} // namespace
