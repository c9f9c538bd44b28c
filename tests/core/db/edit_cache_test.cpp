/*
 * Tests EditCache over a RowStore. Edits stay in a buffer until they are posted. A post writes the
 * row, keeps the original values and sets the row status. With cached updates on, cancelUpdates
 * and commitUpdates settle pending inserts, edits and deletes, and they adjust a current-row index
 * passed by reference. A last test drives a Query whose UpdateSql fails, and checks that the
 * record stays in Edit state with the values typed.
 */
#include "db_fixture.h"

#include "core/db/edit_cache.h"
#include "core/db/update_sql.h"

using nexor::db::DatabaseError;
using nexor::db::EditCache;
using nexor::db::Field;
using nexor::db::FieldType;
using nexor::db::Query;
using nexor::db::RowStore;
using nexor::db::UpdateSql;

namespace {

// Three rows (1 Ana, 2 Bruno, 3 Carla) held as a query holds them, with their cache.
class EditCacheOverRows : public DbFixture {
protected:
    // Both stores get two columns, id and name, and cached updates are switched on before each
    // test.
    void SetUp() override {
        DbFixture::SetUp();
        rows.reset(2);
        for (const auto &[id, name] : {std::pair{1, "Ana"}, {2, "Bruno"}, {3, "Carla"}})
            rows.appendRow({qint64(id), QString::fromLatin1(name)});
        edits.reset(2);
        edits.setCachedUpdates(true);
    }

    QStringList names() const {
        QStringList out;
        for (int r = 0; r < rows.size(); ++r) out << rows.value(r, 1).toString();
        return out;
    }

    RowStore rows;
    // EditCache is built over rows, so rows must stay declared before edits.
    EditCache edits{rows};
    std::vector<Field> fields;
    // The target pairs the fixture's database with the fixture's fields vector, which no test here
    // fills.
    EditCache::Target target() { return {*db, fields}; }
};

} // namespace

TEST_F(EditCacheOverRows, TheBufferIsNotTheRowUntilPosted) {
    edits.beginEdit(1);
    EXPECT_EQ(edits.value(1).toString(), "Bruno");
    edits.setValue(1, QStringLiteral("Bruna"), false);
    EXPECT_EQ(edits.value(1).toString(), "Bruna");
    EXPECT_EQ(rows.value(1, 1).toString(), "Bruno") << "the row holds its value until the post";
    // Setting a value in the buffer does not by itself make updates pending.
    EXPECT_FALSE(edits.updatesPending());
    EXPECT_TRUE(edits.value(7).isNull()) << "a column the record does not have";

    edits.discard();
    EXPECT_EQ(names(), QStringList({"Ana", "Bruno", "Carla"}));
    EXPECT_FALSE(edits.updatesPending());

    edits.beginEdit(1);
    edits.setValue(1, QStringLiteral("Bruna"), false);
    EXPECT_EQ(edits.postEdit(target(), 1), 1);
    EXPECT_EQ(rows.value(1, 1).toString(), "Bruna");
    // The original keeps the value from before the edit, which cancelUpdates reverts to.
    EXPECT_EQ(rows.original(1, 1).toString(), "Bruno");
    EXPECT_EQ(rows.status(1), RowStore::Status::Modified);
}

TEST_F(EditCacheOverRows, CancellingTheCacheDropsInsertsAndRevertsTheRestWhileTheCurrentRowFollows) {
    // Inserting at index 0 shifts Ana, Bruno and Carla to rows 1 to 3. That is why Carla is edited
    // at row 3 and Bruno is row 2 below.
    edits.beginInsert(0);
    edits.setValue(0, qint64(9), false);
    edits.setValue(1, QStringLiteral("Zé"), false);
    EXPECT_EQ(edits.postInsert(target()), 0);
    edits.beginEdit(3);
    edits.setValue(1, QStringLiteral("Carla Maria"), false);
    edits.postEdit(target(), 3);
    int current = 2;  // Bruno
    edits.deleteRow(target(), current, current);
    EXPECT_EQ(rows.status(2), RowStore::Status::Deleted) << "a deleted row stays in the cache until committed";
    EXPECT_EQ(names(), QStringList({"Zé", "Ana", "Bruno", "Carla Maria"}));

    current = 3;  // Carla
    // The cancel removes Zé, reverts Carla and restores Bruno. Current row 3 (Carla) becomes 2.
    edits.cancelUpdates(current);
    EXPECT_FALSE(edits.updatesPending());
    EXPECT_EQ(names(), QStringList({"Ana", "Bruno", "Carla"}));
    EXPECT_EQ(current, 2) << "the current row moved up with the inserted row gone";

    current = 0;
    // An insert at the end leaves a current row above it in place. When the current row is the
    // inserted one, it becomes -1.
    edits.beginInsert(3);
    edits.postInsert(target());
    edits.cancelUpdates(current);
    EXPECT_EQ(current, 0);
    current = 3;
    edits.beginInsert(3);
    edits.postInsert(target());
    edits.cancelUpdates(current);
    EXPECT_EQ(current, -1) << "the current row was the inserted one";
}

TEST_F(EditCacheOverRows, CommittingKeepsTheChangesAsReadAndLetsDeletedRowsGo) {
    int current = 0;
    edits.deleteRow(target(), 0, current);
    edits.beginEdit(2);
    edits.setValue(1, QStringLiteral("Carla Maria"), false);
    edits.postEdit(target(), 2);
    // Cached updates cannot be switched off while changes are pending.
    EXPECT_THROW(edits.setCachedUpdates(false), DatabaseError) << "changes are pending";
    current = 2;
    // The commit removes the deleted Ana, so current row 2 (Carla) becomes 1. The committed value
    // becomes the new original.
    edits.commitUpdates(current);
    EXPECT_FALSE(edits.updatesPending());
    EXPECT_EQ(names(), QStringList({"Bruno", "Carla Maria"}));
    EXPECT_EQ(current, 1);
    EXPECT_EQ(rows.original(1, 1).toString(), "Carla Maria");
    EXPECT_NO_THROW(edits.setCachedUpdates(false));
}

// The post fails in the database: the record stays in edit with what the user typed, the
// row keeps its stored value, and a second post after the cause is gone writes it.
TEST_F(DbFixture, AFailedPostKeepsTheEditBufferAndTheRows) {
    createPeople();
    UpdateSql update;
    update.setModifySql({"UPDATE PESSOA SET ID = :ID, NOME = :NOME WHERE ID = :OLD_ID"});
    Query q;
    q.setSqlText("SELECT ID, NOME FROM PESSOA ORDER BY ID");
    q.setUpdateObject(&update);
    q.open();
    q.edit();
    // ID 2 collides with Bruno's key, so the UPDATE fails in the database.
    q.fieldByName("ID").setAsInteger(2);  // Bruno's key
    q.fieldByName("NOME").setAsString("Ana Maria");
    EXPECT_EQ(q.rowValue(0, 1).toString(), "Ana Maria") << "a grid shows the record being edited";
    EXPECT_THROW(q.post(), DatabaseError);
    EXPECT_EQ(q.state(), Query::State::Edit);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Ana Maria");
    EXPECT_EQ(q.fieldByName("NOME").oldValue().toString(), "Ana");
    EXPECT_EQ(scalar("SELECT NOME FROM PESSOA WHERE ID = 1"), "Ana");

    // An unused key lets the same buffer post successfully.
    q.fieldByName("ID").setAsInteger(10);
    q.post();
    EXPECT_EQ(q.state(), Query::State::Browse);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Ana Maria");
    EXPECT_EQ(scalar("SELECT NOME FROM PESSOA WHERE ID = 10"), "Ana Maria");
    q.edit();
    q.cancel();
    EXPECT_EQ(q.fieldByName("NOME").oldValue().toString(), "Ana Maria") << "the written row is the row as read now";
}
