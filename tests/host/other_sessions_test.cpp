#include "core/db/database_error.h"
#include "core/db/query.h"
#include "erp/erp_session.h"
#include "host_fixture.h"

#include <map>
#include <memory>
#include <utility>


namespace {

using nexor::erp::ErpSession;

// A statement of another session: the host's command line as a process of its own. Empty
// when it ran, else what it said.
QString runInAnotherProcess(const QString &database, const QString &sql) {
    const CommandOutcome run =
        runHostProcess(QStringLiteral(NEXOR_HOST_EXECUTABLE), {QStringLiteral("sql"), QStringLiteral("--db"), database, sql});
    return run.exitCode == 0 ? QString() : run.err;
}

// The first value of the query, "ok" for another statement, or the error it gave.
QString firstValue(nexor::db::Query &query, const QString &sql) {
    try {
        if (!sql.startsWith(QStringLiteral("select"))) {
            query.execSql();
            return QStringLiteral("ok");
        }
        query.close();
        query.open();
        return query.eof() ? QStringLiteral("<no row>") : query.field(0).asString();
    } catch (const nexor::db::DatabaseError &error) {
        return error.message();
    }
}

class OtherSessionsTest : public HostFixture {};

// Each step's query made for the step, or queries held from step to step and run again.
class OtherSessionsStepsTest : public HostFixture, public ::testing::WithParamInterface<bool> {};

// What another session creates or drops is seen by a running session at its next statement,
// its cached statements included, and so is it by a query held and run again for its text.
TEST_P(OtherSessionsStepsTest, ObjectsMadeOrDroppedElsewhereAreSeenAtTheNextStatement) {
    const bool held = GetParam();
    ErpSession owner(path, QStringLiteral("NEXOR"));
    owner.query(QStringLiteral("INSERT INTO sys.user$ (user#, name, type#) VALUES (102, 'CAIXA', 1)"))->execSql();
    ErpSession clerk(path, QStringLiteral("CAIXA"));
    const struct {
        const char *elsewhere;
        ErpSession *session;
        const char *here;
        const char *seen;  // the value, or the start of the error
    } steps[] = {
        {nullptr, &owner, "select nexor.sq_nova.nextval from dual", "ORA-02289"},
        {"CREATE SEQUENCE nexor.sq_nova START WITH 7", &owner, "select nexor.sq_nova.nextval from dual", "7"},
        {"DROP SEQUENCE nexor.sq_nova", &owner, "select nexor.sq_nova.nextval from dual", "ORA-02289"},
        {nullptr, &clerk, "UPDATE nexor_fis.historico SET descricao = descricao", "ORA-01031"},
        {"GRANT UPDATE ON nexor_fis.historico TO caixa", &clerk, "UPDATE nexor_fis.historico SET descricao = descricao", "ok"},
        {"CREATE TABLE nexor.nova (id NUMBER)", &owner, "select count(*) from nexor.nova", "0"},
        {"DROP TABLE nexor.nova", &owner, "select count(*) from nexor.nova", "ORA-00942"},
    };
    std::map<std::pair<ErpSession *, QString>, std::unique_ptr<nexor::db::Query>> queries;
    for (const auto &step : steps) {
        if (step.elsewhere) {
            ASSERT_EQ(runInAnotherProcess(path, QString::fromUtf8(step.elsewhere)), QString()) << step.elsewhere;
        }
        const QString sql = QString::fromUtf8(step.here);
        std::unique_ptr<nexor::db::Query> &query = queries[{step.session, sql}];
        if (!query || !held) query = step.session->query(sql);
        const QString seen = firstValue(*query, sql);
        EXPECT_TRUE(seen.startsWith(QString::fromUtf8(step.seen)))
            << (step.elsewhere ? step.elsewhere : "") << ": " << step.here << " gave " << seen.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(, OtherSessionsStepsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "QueriesHeld" : "QueryPerStep"; });

// The fields of a query opened again follow a column another session added.
TEST_F(OtherSessionsTest, AQueryOpenedAgainHasTheColumnsAddedElsewhere) {
    ErpSession owner(path, QStringLiteral("NEXOR"));
    ASSERT_EQ(runInAnotherProcess(path, QStringLiteral("CREATE TABLE nexor.nova (id NUMBER)")), QString());
    const auto list = owner.query(QStringLiteral("select * from nexor.nova"));
    list->open();
    EXPECT_EQ(list->fieldNames(), QStringList{QStringLiteral("ID")});
    list->close();
    ASSERT_EQ(runInAnotherProcess(path, QStringLiteral("ALTER TABLE nexor.nova ADD (nome VARCHAR2(10))")), QString());
    list->open();
    EXPECT_EQ(list->fieldNames(), (QStringList{QStringLiteral("ID"), QStringLiteral("NOME")}));
}

} // namespace
