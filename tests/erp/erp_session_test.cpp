/*
 * Checks an ErpSession opened on a new database file: which users it opens for, and how the
 * current company, the permission flags, the role password, sequences and hand-over rows behave
 * within one session and across sessions. Each test makes its own file with emptyDatabase. The
 * fixture's open returns a reference to a session it keeps in its sessions list, so a test can
 * hold several at once. setCompany is the one helper and drives the package procedure that sets
 * the current company.
 */
#include "support/erp_fixture.h"

#include "core/db/database.h"

using nexor::erp::ErpSession;

namespace {

// Read through dual by several tests, so the company is always read the same way.
const QString kCurrentCompany = QStringLiteral("select NEXOR.PKG_NEXOR.Get_Empresa EMPRESA from dual");
const QString kSetCompany = QStringLiteral("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(:empresa); END;");

// The company is bound as a float parameter, so a call with 2 passes 2.0 to SET_EMPRESA.
void setCompany(ErpSession &session, double company) {
    const auto q = session.query(kSetCompany);
    q->paramByName(QStringLiteral("empresa")).setAsFloat(company);
    q->execSql();
}

class ErpSessionTest : public ErpFixture {};

TEST_F(ErpSessionTest, OpensForAKnownUserAndRefusesOthers) {
    const QString path = emptyDatabase();
    // The user name is trimmed and upper-cased, so " nexor " opens as NEXOR, and the engine's USER
    // reports the same name.
    EXPECT_EQ(open(path, QStringLiteral(" nexor ")).user(), QStringLiteral("NEXOR"));
    EXPECT_EQ(scalar(sessions.back().operator*(), QStringLiteral("select USER from dual")).toString(), QStringLiteral("NEXOR"));
    // An unknown name, the role's name and the empty name must each make the constructor throw
    // DatabaseError; reaching ADD_FAILURE means a session opened.
    for (const char *user : {"SOMEONE", "NEXOR_USER", ""}) {
        try {
            ErpSession session(path, QString::fromLatin1(user));
            ADD_FAILURE() << "opened for " << user;
        } catch (const nexor::db::DatabaseError &) {
        }
    }
    // A path with no file behind it is refused with DatabaseError.
    EXPECT_THROW(ErpSession(dir.filePath(QStringLiteral("missing.db")), QStringLiteral("NEXOR")), nexor::db::DatabaseError);
}

// The company belongs to the session: everyone on its handle sees it, other sessions do not.
TEST_F(ErpSessionTest, CurrentCompanyIsPerSessionAndSharedOnItsHandle) {
    const QString path = emptyDatabase();
    ErpSession &first = open(path);
    ErpSession &second = open(path);
    // A new database starts on company 1.
    EXPECT_EQ(scalar(first, kCurrentCompany).toInt(), 1) << "the configured default company";

    setCompany(first, 2);
    // A second Database attached to first's handle reads company 2 while second still reads 1, so
    // the company lives with the handle, not with one session object. detach ends the borrowing
    // before the test ends.
    nexor::db::Database sameHandle(QStringLiteral("ERP_TEST_SAME_HANDLE"));
    sameHandle.attach(first.handle());
    nexor::db::Query onSameHandle;
    onSameHandle.setDatabaseName(sameHandle.databaseName());
    onSameHandle.setSqlText(kCurrentCompany);
    onSameHandle.open();
    EXPECT_EQ(onSameHandle.field(0).asInteger(), 2);
    EXPECT_EQ(scalar(second, kCurrentCompany).toInt(), 1);
    sameHandle.detach();
}

TEST_F(ErpSessionTest, NationalLanguageParametersRun) {
    ErpSession &session = open(emptyDatabase());
    EXPECT_EQ(errorOf(session, QStringLiteral("BEGIN NEXOR.SET_NLS_PARAMETERS; END;")), QString());
}

// Each user's rights: 1 where the user may not, NULL where he may.
TEST_F(ErpSessionTest, PermissionFlagsFollowTheSessionUser) {
    const QString path = emptyDatabase();
    ErpSession &owner = open(path);
    // The two users go into sys.user$ so that open accepts them; their permissao_usuario rows then
    // set the flags.
    exec(owner, QStringLiteral("INSERT INTO sys.user$ (user#, name) VALUES (200, 'LEITOR')"));
    exec(owner, QStringLiteral("INSERT INTO sys.user$ (user#, name) VALUES (201, 'DIGITADOR')"));
    exec(owner, QStringLiteral("INSERT INTO nexor.permissao_usuario (usuario, no_update) VALUES ('LEITOR', 1)"));
    exec(owner, QStringLiteral("INSERT INTO nexor.permissao_usuario (usuario, no_insert, no_delete) VALUES ('DIGITADOR', 1, 1)"));

    const QString flags = QStringLiteral(
        "select nexor.pkg_nexor.get_NO_INSERT i, nexor.pkg_nexor.get_NO_UPDATE u, nexor.pkg_nexor.get_NO_DELETE d from dual");
    // Each expected row is the columns i, u and d joined by tabs, with NULL shown as empty. NEXOR
    // has no row, giving "\t\t"; LEITOR has only no_update = 1, giving "\t1\t"; DIGITADOR has
    // no_insert and no_delete, giving "1\t\t1".
    const struct {
        const char *user;
        const char *flags;
    } cases[] = {{"NEXOR", "\t\t"}, {"LEITOR", "\t1\t"}, {"DIGITADOR", "1\t\t1"}};
    for (const auto &c : cases)
        EXPECT_EQ(rows(open(path, QString::fromLatin1(c.user)), flags), QStringList{QString::fromLatin1(c.flags)}) << c.user;
}

TEST_F(ErpSessionTest, RoleNeedsItsPassword) {
    ErpSession &session = open(emptyDatabase());
    // The right password gives an empty error. A wrong one gives ORA-01979, and the message must
    // quote neither password.
    EXPECT_EQ(errorOf(session, QStringLiteral("SET ROLE NEXOR_USER IDENTIFIED BY ") + QLatin1String(kTestRolePassword)), QString());
    const QString wrong = QStringLiteral("WRONGPASSWORD123");
    const QString message = errorOf(session, QStringLiteral("SET ROLE NEXOR_USER IDENTIFIED BY ") + wrong);
    EXPECT_TRUE(message.startsWith(QStringLiteral("ORA-01979"))) << message.toStdString();
    EXPECT_FALSE(message.contains(wrong));
    EXPECT_FALSE(message.contains(QLatin1String(kTestRolePassword)));
}

// Sessions on one file share its sequences: every NEXTVAL is a new number, and the file keeps
// the last one.
TEST_F(ErpSessionTest, SequencesGiveNewNumbersAcrossSessions) {
    const QString path = emptyDatabase();
    const QString next = QStringLiteral("SELECT nexor_fin.sq_ocorrencia_pagar.NEXTVAL SEQUENCIAL FROM DUAL");
    QList<int> taken;
    {
        ErpSession first(path, QStringLiteral("NEXOR"));
        ErpSession second(path, QStringLiteral("NEXOR"));
        // The two sessions alternate three times, so they take 1 to 6 in turn. Both close at the
        // end of the block, and a later session then gets 7.
        for (int i = 0; i < 3; ++i) {
            taken << scalar(first, next).toInt();
            taken << scalar(second, next).toInt();
        }
    }
    EXPECT_EQ(taken, (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(scalar(open(path), next).toInt(), 7);
}

} // namespace

namespace {

// Hand-over rows are private to the session that wrote them, as the host's own table is.
TEST_F(ErpSessionTest, HandOverRowsBelongToTheirSession) {
    const QString path = emptyDatabase();
    ErpSession &host = open(path);
    ErpSession &other = open(path);
    // Both sessions write a row under the same name. The host sees only its own row with '2', and
    // its delete leaves the other session's row with '3' in place.
    exec(host, QStringLiteral("INSERT INTO nexor.nexor_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '2', 1)"));
    exec(other, QStringLiteral("INSERT INTO nexor.nexor_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 1)"));
    const QString select = QStringLiteral("select * from nexor.nexor_session where name like '*BDE*%' order by n_value");
    EXPECT_EQ(rows(host, select), QStringList{QStringLiteral("*BDE*LANGUAGE\t2\t1")});
    exec(host, QStringLiteral("delete nexor.nexor_session where name like '*BDE*%'"));
    EXPECT_EQ(rows(host, select), QStringList());
    EXPECT_EQ(rows(other, select), QStringList{QStringLiteral("*BDE*LANGUAGE\t3\t1")});
}

} // namespace
