/*
 * Checks writeHandOverRows, which puts the "*BDE*" rows into nexor.nexor_session for one
 * ErpSession, by reading them back with name, value and position. The first test pins the exact
 * four rows and checks that no transaction is left open. The second shows that a rewrite replaces
 * the rows and that other sessions on the same file keep their own.
 */
#include "host/host_session.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "erp/erp_session.h"
#include "host_fixture.h"

#include <QFileInfo>

namespace {

using nexor::erp::ErpSession;
using nexor::host::writeHandOverRows;

class HandOverRowsTest : public HostFixture {
protected:
    // Ordering by n_value gives the rows in the order they were written, and n_value is also
    // printed as the third tab-separated column.
    QStringList handOverRows(ErpSession &session) {
        return rows(session, QStringLiteral("select name, c_value, n_value from nexor.nexor_session order by n_value"));
    }
};

// Exactly these rows: nothing else, and no password, is handed to the module.
TEST_F(HandOverRowsTest, NamesValuesAndOrder) {
    // A separate NEXOR session sets the default company to 7 before the tested session opens,
    // which is why row 2 reads 7.
    ErpSession(path, QStringLiteral("NEXOR")).query(QStringLiteral("UPDATE nexor.config_nexor SET empresa_padrao = 7"))->execSql();
    // The user is given padded and in lower case, while the expected USER NAME row reads NEXOR.
    ErpSession session(path, QStringLiteral(" nexor "));
    writeHandOverRows(session, 2);
    EXPECT_EQ(handOverRows(session), (QStringList{
                                         QStringLiteral("*BDE*LANGUAGE\t2\t1"),
                                         QStringLiteral("*BDE*DEFAULT COMPANY\t7\t2"),
                                         QStringLiteral("*BDE*SERVER NAME\t%1\t3").arg(QFileInfo(path).absoluteFilePath()),
                                         QStringLiteral("*BDE*USER NAME\tNEXOR\t4"),
                                     }));
    EXPECT_FALSE(session.database().inTransaction());
}

// A second write replaces the rows; other sessions on the file neither see them nor lose theirs.
TEST_F(HandOverRowsTest, RewrittenRowsReplaceTheirsAndStayInTheirSession) {
    ErpSession host(path, QStringLiteral("NEXOR"));
    ErpSession other(path, QStringLiteral("NEXOR"));
    writeHandOverRows(other, 3);
    const QStringList othersRows = handOverRows(other);

    // Two writes in a row: language 2 from the second write wins, and the count stays at four
    // rather than eight.
    writeHandOverRows(host, 1);
    writeHandOverRows(host, 2);
    const QStringList hostRows = handOverRows(host);
    ASSERT_EQ(hostRows.size(), 4);
    EXPECT_EQ(hostRows.front(), QStringLiteral("*BDE*LANGUAGE\t2\t1"));
    EXPECT_EQ(handOverRows(other), othersRows);
    ErpSession newcomer(path, QStringLiteral("NEXOR"));
    EXPECT_EQ(handOverRows(newcomer), QStringList());
}

} // namespace
