/*
 * Tests a query with cached updates on: edits, deletes and appends posted on it stay in the
 * query's own rows until applyUpdates sends them through the UpdateSql statements, and
 * commitUpdates then clears what is pending. Each test applies inside a Transaction and calls
 * commitUpdates only after the commit, so a failed apply still has the whole cache for another
 * try. The last test shows a query without cached updates, which writes on post or refuses when it
 * has no update object.
 */
#include "db_fixture.h"

#include "core/db/update_sql.h"

using nexor::db::DatabaseError;
using nexor::db::Query;
using nexor::db::Transaction;
using nexor::db::UpdateSql;

namespace {

class CachedUpdates : public DbFixture {
protected:
    // Each test starts with the three people, IDs 1, 2 and 3, read into q in key order, with
    // cached updates on, so a post changes q's rows only.
    void SetUp() override {
        DbFixture::SetUp();
        createPeople();
        // :OLD_ID binds the key as it was read, so the row renamed from ID 1 to 10 is still found
        // by the modify statement, and a deleted row by the delete statement.
        update.setModifySql({"UPDATE PESSOA SET ID = :ID, NOME = :NOME", " WHERE ID = :OLD_ID"});
        update.setInsertSql({"INSERT INTO PESSOA (ID, NOME) VALUES (:ID, :NOME)"});
        update.setDeleteSql({"DELETE FROM PESSOA WHERE ID = :OLD_ID"});
        q.setSqlText("SELECT ID, NOME FROM PESSOA ORDER BY ID");
        q.setCachedUpdates(true);
        q.setUpdateObject(&update);
        q.open();
    }

    QStringList names() {
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName("NOME").asString();
        return out;
    }

    // Reads the table through a separate query, so it shows only what reached the database and
    // never q's cached rows.
    QString stored() {
        Query s;
        s.setSqlText("SELECT NOME FROM PESSOA ORDER BY ID");
        s.open();
        QStringList out;
        for (; !s.eof(); s.next()) out << s.field(0).asString();
        return out.join(',');
    }

    // Ana renamed with a new key, Bruno deleted, Davi appended.
    void changeThreeRows() {
        q.first();
        q.edit();
        q.fieldByName("ID").setAsInteger(10);
        q.fieldByName("NOME").setAsString("Ana Maria");
        q.post();
        q.next();
        q.deleteRecord();
        q.append();
        q.fieldByName("ID").setAsInteger(4);
        q.fieldByName("NOME").setAsString("Davi");
        q.post();
    }

    UpdateSql update;
    Query q;
};

} // namespace

TEST_F(CachedUpdates, PostedChangesStayOnTheClientUntilApplied) {
    changeThreeRows();
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(names(), QStringList({"Ana Maria", "Carla", "Davi"}));
    EXPECT_EQ(stored(), "Ana,Bruno,Carla");

    Transaction t(*db);
    q.applyUpdates();
    t.commit();
    q.commitUpdates();
    EXPECT_FALSE(q.updatesPending());
    // With ORDER BY ID the stored rows read Carla (3), Davi (4), Ana Maria (10).
    EXPECT_EQ(stored(), "Carla,Davi,Ana Maria") << "the modify statement found the row by its old key";
}

TEST_F(CachedUpdates, CancelBringsBackTheRowsAsRead) {
    changeThreeRows();
    q.cancelUpdates();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(names(), QStringList({"Ana", "Bruno", "Carla"}));
    q.first();
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 1);
}

TEST_F(CachedUpdates, AFailingApplyLeavesTheCacheForARetry) {
    changeThreeRows();
    // A row with ID 4 already in the table makes the cached insert of Davi fail on the primary
    // key, so the apply throws.
    exec({"INSERT INTO PESSOA (ID, NOME) VALUES (4, 'Intruso')"});
    {
        Transaction t(*db);
        EXPECT_THROW(q.applyUpdates(), DatabaseError);
    }  // rolled back
    // Leaving the scope rolled back anything applied before the failure, while q still holds all
    // three changes.
    EXPECT_EQ(stored(), "Ana,Bruno,Carla,Intruso");
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(names(), QStringList({"Ana Maria", "Carla", "Davi"}));

    // Once the conflicting row is gone, the same cached changes apply in full.
    exec({"DELETE FROM PESSOA WHERE ID = 4"});
    Transaction t(*db);
    q.applyUpdates();
    t.commit();
    q.commitUpdates();
    EXPECT_EQ(stored(), "Carla,Davi,Ana Maria");
}

TEST_F(CachedUpdates, DeletingAnInsertedRowLeavesNothingToApply) {
    q.append();
    q.fieldByName("ID").setAsInteger(7);
    q.post();
    // Deleting a row that was only appended in the cache drops its pending insert rather than
    // queuing a delete.
    q.deleteRecord();
    EXPECT_FALSE(q.updatesPending());
}


TEST_F(DbFixture, WithoutCachedUpdatesPostWritesAtOnceOrRefuses) {
    createPeople();
    Query q;
    q.setSqlText("SELECT ID, NOME FROM PESSOA ORDER BY ID");
    q.open();
    q.edit();
    q.fieldByName("NOME").setAsString("X");
    // cancel drops the refused edit before the update object is set, so the next edit starts from
    // the row as read.
    EXPECT_THROW(q.post(), DatabaseError) << "read-only without an update object";
    q.cancel();

    UpdateSql update;
    update.setModifySql({"UPDATE PESSOA SET NOME = :NOME WHERE ID = :OLD_ID"});
    q.setUpdateObject(&update);
    q.edit();
    q.fieldByName("NOME").setAsString("Ana Paula");
    // Without cached updates, post runs the modify statement at once, so the table shows the new
    // name with no applyUpdates.
    q.post();
    EXPECT_EQ(scalar("SELECT NOME FROM PESSOA WHERE ID = 1"), "Ana Paula");
}
