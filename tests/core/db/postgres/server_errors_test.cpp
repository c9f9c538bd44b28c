/*
 * Checks that errors the server raises reach callers through the database layer as the embedded
 * engine's Oracle-style texts. A table of statements run through errorOf is compared with the
 * expected codes, and a switch to a role without rights covers the privileges error. oracleText is
 * also called directly on built error fields, to check that key values stay out of the message.
 * Other tests check that contexts carried in an error's detail are handed on even though the
 * failed statement is undone, and that a killed backend gives a lost-connection error that
 * repeats.
 */
#include "core/db/postgres/server_errors.h"
#include "server_fixture.h"

using nexor::db::Query;

namespace {

// Adds nothing to ServerFixture; it only gives these tests their own suite name.
class ServerErrors : public ServerFixture {};

// The server's errors read as the embedded engine gives them, with the ERP's codes, so that
// the ERP's messages (pkg_erro) and the module's tests of them hold on both engines.
TEST_F(ServerErrors, TheServersErrorsCarryTheErpsCodes) {
    raw("CREATE TABLE \"PAI\" (\"ID\" integer PRIMARY KEY)");
    // FILHO holds one of each constraint the cases break: primary key, foreign key to PAI, NOT
    // NULL, a varchar(5) length, numeric(3) precision and the named CHECK CK_VALOR.
    raw("CREATE TABLE \"FILHO\" (\"ID\" integer PRIMARY KEY, \"ID_PAI\" integer REFERENCES \"PAI\", \"NOME\" varchar(5) NOT NULL, "
        "\"VALOR\" numeric(3) CONSTRAINT \"CK_VALOR\" CHECK (\"VALOR\" >= 0))");
    // One parent with one child, so deleting or rekeying parent 1 finds a child, and 1 / (id - 1)
    // divides by zero.
    raw("INSERT INTO \"PAI\" VALUES (1)");
    raw("INSERT INTO \"FILHO\" VALUES (1, 1, 'a', 1)");
    const QByteArray withoutRights = server->createRole(QStringLiteral("sem_direitos"), "NOLOGIN").toUtf8();
    raw("CREATE SCHEMA \"APP\"");
    // The raised text already carries an ORA code and is expected to come back unchanged.
    raw("CREATE FUNCTION \"APP\".\"BAIXA\"() RETURNS integer LANGUAGE plpgsql AS "
        "$$BEGIN RAISE EXCEPTION 'ORA-20001: Título já baixado'; END$$");
    const struct {
        const char *sql;
        const char *error;
    } cases[] = {
        {"INSERT INTO filho (id, id_pai, nome) VALUES (1, 1, 'b')", "ORA-00001: unique constraint (PUBLIC.FILHO.ID) violated"},
        {"INSERT INTO filho (id, id_pai) VALUES (2, 1)", "ORA-01400: cannot insert NULL into (PUBLIC.FILHO.NOME)"},
        {"INSERT INTO filho VALUES (2, 1, 'b', -1)", "ORA-02290: check constraint (PUBLIC.CK_VALOR) violated"},
        {"INSERT INTO filho VALUES (2, 9, 'b', 1)", "ORA-02291: integrity constraint violated - parent key not found"},
        {"DELETE FROM pai WHERE id = 1", "ORA-02292: integrity constraint violated - child record found"},
        {"UPDATE pai SET id = 2 WHERE id = 1", "ORA-02292: integrity constraint violated - child record found"},
        {"SELECT 1 / (id - 1) FROM pai", "ORA-01476: divisor is equal to zero"},
        {"SELECT * FROM nao_existe", "ORA-00942: table or view does not exist"},
        {"SELECT coluna FROM pai", "ORA-00904: COLUNA: invalid identifier"},
        {"INSERT INTO filho VALUES (3, 1, 'longo demais', 1)", "ORA-12899: value too large for column"},
        {"INSERT INTO filho VALUES (3, 1, 'c', 1000)", "ORA-01438: value larger than specified precision allowed for this column"},
        {"SELECT (SELECT id FROM filho UNION ALL SELECT id FROM pai) FROM dual", "ORA-01427: single-row subquery returns more than one row"},
        {"SELECT app.baixa FROM dual", "ORA-20001: Título já baixado"},
    };
    // errorOf gives "<no error>" when a statement succeeds, so a case that stops failing shows
    // that text in the failure.
    for (const auto &c : cases) EXPECT_EQ(errorOf(QString::fromUtf8(c.sql)), c.error) << c.sql;

    // As this role the SELECT fails on rights; SET ROLE NONE then takes the session back to its
    // login role.
    exec(QStringLiteral("SET ROLE ") + QString::fromUtf8(withoutRights));
    EXPECT_EQ(errorOf(QStringLiteral("SELECT id FROM pai")), "ORA-01031: insufficient privileges");
    exec(QStringLiteral("SET ROLE NONE"));
}

// The key's values in the server's detail never reach the message: they are someone's data.
TEST(ServerErrorTexts, KeyValuesStayOutOfTheMessage) {
    nexor::db::postgres::ServerErrorFields e;
    // 23505 is the server's unique-violation state. With the detail's key columns it becomes
    // ORA-00001, naming each column as SCHEMA.TABLE.COLUMN in upper case, the quoted "Conta"
    // included, while 123.456.789-00 and 7 are dropped.
    e.sqlState = QStringLiteral("23505");
    e.message = QStringLiteral("duplicate key value violates unique constraint \"pk\"");
    e.detail = QStringLiteral("Key (cpf, \"Conta\")=(123.456.789-00, 7) already exists.");
    e.schema = QStringLiteral("nexor_fin");
    e.table = QStringLiteral("cliente");
    EXPECT_EQ(nexor::db::postgres::oracleText(e, nexor::db::postgres::StatementKind::Other),
              QStringLiteral("ORA-00001: unique constraint (NEXOR_FIN.CLIENTE.CPF, NEXOR_FIN.CLIENTE.CONTA) violated"));
}

// Undoing a failed statement undoes the session settings it made; the contexts its error
// carries in its detail are set again, inside a transaction and outside one.
TEST_F(ServerErrors, ContextsCarriedByAnErrorAreKept) {
    raw("CREATE TABLE guardado (detalhe text)");
    // Replaces any nexor_ora.keep_context with one that records each detail it gets in guardado.
    raw("DROP FUNCTION IF EXISTS nexor_ora.keep_context(text)");
    raw("CREATE FUNCTION nexor_ora.keep_context(detalhe text) RETURNS void LANGUAGE sql AS "
        "$$INSERT INTO guardado VALUES (detalhe)$$");
    // The detail carries nexor-context:CTB_CHAVE=7, the form the layer is expected to pass on to
    // keep_context.
    raw("CREATE FUNCTION falha() RETURNS integer LANGUAGE plpgsql AS "
        "$$BEGIN RAISE EXCEPTION 'ORA-20100: CTB_ONLINE: recusada' USING DETAIL = 'nexor-context:CTB_CHAVE=7'; END$$");
    // asWritten runs SELECT falha() as written, so the error comes from the function itself.
    const auto written = asWritten(QStringLiteral("Servidor"));
    written->attach(handle);
    // Each call opens a fresh query on Servidor and gives the error's message, or "<no error>".
    auto failure = [] {
        try {
            Query q;
            q.setDatabaseName(QStringLiteral("Servidor"));
            q.setSqlText(QStringLiteral("SELECT falha()"));
            q.open();
        } catch (const nexor::db::DatabaseError &e) {
            return e.message().toStdString();
        }
        return std::string("<no error>");
    };
    EXPECT_EQ(failure(), "ORA-20100: CTB_ONLINE: recusada");
    EXPECT_EQ(rawValue("SELECT string_agg(detalhe, ';') FROM guardado"), "nexor-context:CTB_CHAVE=7");
    // The same failure inside a transaction must not abort it, so the commit still succeeds and
    // guardado keeps both details.
    written->startTransaction();
    EXPECT_EQ(failure(), "ORA-20100: CTB_ONLINE: recusada");
    written->commit();
    EXPECT_EQ(rawValue("SELECT count(*) FROM guardado"), "2");  // the transaction went on
    written->detach();
}

// A session the server ends gives a clear error, every time it is used, and no crash.
TEST_F(ServerErrors, ALostConnectionGivesAClearError) {
    // 500 rows, so the query opened below still has rows to fetch after it opens.
    raw("CREATE TABLE \"T\" (\"N\" integer)");
    raw("INSERT INTO \"T\" SELECT generate_series(1, 500)");
    Query open;
    open.setSqlText(QStringLiteral("SELECT n FROM t ORDER BY n"));
    open.open();

    PGconn *admin = server->connect();
    // Ends the test's own session by its backend PID from a second connection.
    const std::string kill = "SELECT pg_terminate_backend(" + std::to_string(PQbackendPID(handle)) + ")";
    PQclear(PQexec(admin, kill.c_str()));
    PQfinish(admin);

    const std::string lost = "A conexão com o servidor de banco de dados foi perdida";
    // Two attempts: the error must keep its opening text on each use, not only the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string error = errorOf(QStringLiteral("SELECT count(*) FROM t"));
        EXPECT_EQ(error.rfind(lost, 0), 0u) << error;
    }
    try {
        // Reading the rest of a query left open has to meet the dead session too.
        open.recordCount();
        ADD_FAILURE() << "reading on a lost connection did not fail";
    } catch (const nexor::db::DatabaseError &e) {
        EXPECT_EQ(e.message().toStdString().rfind(lost, 0), 0u) << e.message().toStdString();
    }
    // Starting a transaction fails too; close and detach afterwards are expected not to throw.
    EXPECT_THROW(db->startTransaction(), nexor::db::DatabaseError);
    open.close();
    db->detach();
}

} // namespace
