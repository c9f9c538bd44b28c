// The database layer over the embedded engine speaking the ERP's dialect: what the module
// relies on from a session, seen through Query as the module uses it.
#include "db_fixture.h"

#include "core/db/sqlite/functions/sql_functions.h"

using nexor::db::Database;
using nexor::db::DatabaseError;
using nexor::db::FieldType;
using nexor::db::Query;

namespace {

class OracleSession : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        exec({"CREATE TABLE nexor_fin.cliente (codigo_cliente NUMBER(10) PRIMARY KEY, nome VARCHAR2(60), "
              "cadastro DATE DEFAULT SYSDATE)",
              "CREATE SEQUENCE nexor_fin.sq_cliente START WITH 100 INCREMENT BY 1",
              "INSERT INTO nexor_fin.cliente (codigo_cliente, nome) VALUES (1, 'Ana')"});
    }

    // A second session of its own on the same file, as another user of the ERP would have.
    std::unique_ptr<Database> otherSession(const QString &name, const QString &user = QStringLiteral("BRUNO")) {
        auto other = std::make_unique<Database>(name);
        other->params().setLines({QStringLiteral("SERVER NAME=") + path, QStringLiteral("USER NAME=") + user});
        return other;
    }

    QString scalarOn(const QString &database, const QString &sql) {
        Query q;
        q.setDatabaseName(database);
        q.setSqlText(sql);
        q.open();
        return q.field(0).asString();
    }
};

} // namespace

TEST_F(OracleSession, SchemaQualifiedTablesAndDeclaredTypes) {
    Query q;
    q.setSqlText("select c.*, c.nome \"Nome do Cliente\" from nexor_fin.cliente c");
    q.open();
    EXPECT_EQ(q.fieldNames(), QStringList({"CODIGO_CLIENTE", "NOME", "CADASTRO", "Nome do Cliente"}));
    EXPECT_EQ(q.fieldByName("cadastro").dataType(), FieldType::DateTime);
    EXPECT_GT(q.fieldByName("cadastro").asDateTime(), 45000.0) << "DEFAULT SYSDATE filled the date";
}

TEST_F(OracleSession, ServerClockReadsAsADateTime) {
    Query q;
    q.setSqlText("SELECT SYSDATE \"Data\" FROM DUAL");
    q.open();
    ASSERT_NE(q.findField("Data"), nullptr);
    EXPECT_EQ(q.field(0).fieldName(), "Data");
    EXPECT_EQ(q.field(0).dataType(), FieldType::DateTime);
    const double local = nexor::db::toDayCount(QDateTime::currentDateTime());
    EXPECT_NEAR(q.field(0).asDateTime(), local, 0.01);
}

TEST_F(OracleSession, SequencesGiveNewNumbersAcrossSessionsOnOneFile) {
    EXPECT_EQ(scalar("SELECT nexor_fin.sq_cliente.NEXTVAL SEQUENCIAL FROM DUAL"), "100");
    EXPECT_EQ(scalar("SELECT NEXOR_FIN.SQ_CLIENTE.nextval SEQUENCIAL FROM DUAL"), "101");
    auto other = otherSession("Other");
    EXPECT_EQ(scalarOn("Other", "SELECT nexor_fin.sq_cliente.NEXTVAL SEQUENCIAL FROM DUAL"), "102");
    EXPECT_EQ(scalar("SELECT nexor_fin.sq_cliente.NEXTVAL SEQUENCIAL FROM DUAL"), "103");
}

TEST_F(OracleSession, SessionStateBelongsToTheHandle) {
    // The module attached to the host's handle sees what the host set in its session.
    nexor::db::sqlite::setSessionContext(handle, "NEXOR", "EMPRESA", 7);
    EXPECT_EQ(scalar("SELECT SYS_CONTEXT('NEXOR', 'EMPRESA') EMPRESA FROM DUAL"), "7");

    // A session that logged in by itself has its own state and its own user.
    auto other = otherSession("Other", "bruno");
    EXPECT_EQ(scalarOn("Other", "SELECT USER U FROM DUAL"), "BRUNO");
    EXPECT_EQ(scalarOn("Other", "SELECT NVL(SYS_CONTEXT('NEXOR', 'EMPRESA'), 'none') EMPRESA FROM DUAL"), "none");
}

TEST_F(OracleSession, EmptyTextIsNullAndLikeIsCaseSensitive) {
    EXPECT_EQ(scalar("SELECT COUNT(1) N FROM nexor_fin.cliente WHERE nome LIKE 'an%'"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(1) N FROM nexor_fin.cliente WHERE nome LIKE 'An%'"), "1");
    EXPECT_EQ(scalar("SELECT NVL('', 'nulo') X FROM DUAL"), "nulo");
}

TEST_F(OracleSession, OneStatementPerExecution) {
    Query q;
    q.setSqlText("DELETE nexor_fin.cliente WHERE codigo_cliente = 1; DELETE nexor_fin.cliente");
    EXPECT_THROW(q.execSql(), DatabaseError);
    EXPECT_EQ(scalar("SELECT COUNT(1) N FROM nexor_fin.cliente"), "1");

    q.setSqlText("DELETE nexor_fin.cliente WHERE codigo_cliente = :codigo");
    q.paramByName("codigo").setAsFloat(1);
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 1);
}

TEST_F(OracleSession, ABlockRunsAsOneUnit) {
    Query q;
    q.setSql({"BEGIN", "  INSERT INTO nexor_fin.cliente (codigo_cliente, nome) VALUES (2, 'Bia');",
              "  INSERT INTO nexor_fin.cliente (codigo_cliente, nome) VALUES (1, 'Repetida');", "END;"});
    EXPECT_THROW(q.execSql(), DatabaseError);
    EXPECT_EQ(scalar("SELECT COUNT(1) N FROM nexor_fin.cliente"), "1") << "nothing of a failed block stays";
}

// A host that closes its handle with SQLite's own call, once the module has let go of it,
// takes the handle's state along: a handle opened later, even at the same address, starts
// with nothing of it (no catalog, no session context, no prepared statements).
TEST_F(OracleSession, AHandleClosedByItsOwnerTakesItsStateAlong) {
    EXPECT_EQ(scalar("SELECT COUNT(1) N FROM nexor_fin.cliente"), "1");
    // A query closed but kept, with what it keeps for its next run of the text.
    Query held;
    held.setSqlText("SELECT COUNT(1) N FROM nexor_fin.cliente");
    held.open();
    held.close();
    nexor::db::sqlite::setSessionContext(handle, "NEXOR", "EMPRESA", 7);
    db->detach();
    sqlite3 *const closed = handle;
    ASSERT_EQ(sqlite3_close(handle), SQLITE_OK) << "no statement of the driver or of a query keeps the handle open";
    EXPECT_EQ(nexor::db::sqlite::sessionContext(closed, "NEXOR", "EMPRESA"), QVariant());

    handle = nexor::db::sqlite::SqliteDriver::openHandle(dir.filePath(QStringLiteral("other.db")), true);
    db->attach(handle);
    EXPECT_EQ(scalar("SELECT NVL(SYS_CONTEXT('NEXOR', 'EMPRESA'), 'none') EMPRESA FROM DUAL"), "none");
    Query q;
    q.setSqlText("SELECT COUNT(1) N FROM nexor_fin.cliente");
    EXPECT_THROW(q.open(), DatabaseError) << "the other file has no such table";
    EXPECT_THROW(held.open(), DatabaseError) << "nor for a query that ran on the file before";
}
