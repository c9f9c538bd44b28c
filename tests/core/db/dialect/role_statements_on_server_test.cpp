// The role statements the server receives: a password goes as a bound value, never in the
// text, and what is kept of it is the salted verifier alone.

#include "core/db/postgres/postgres_translation.h"
#include "core/db/sqlite/functions/sql_values.h"
#include "core/db/sqlite/translate/catalog.h"

#include <gtest/gtest.h>

using namespace nexor::db;

namespace {

// Each case translates one role statement for the server. The check on the password then runs over
// the text of every statement in the translation, and the fixed values of all statements are
// gathered as strings. For SET ROLE the password must be among the bound values. For CREATE ROLE
// it must be absent, and there must be exactly two bound values.
TEST(RoleStatementsOnServer, APasswordIsBoundAndNeverWritten) {
    const struct {
        const char *sql;
        const char *password;
        bool keepsVerifier;  // CREATE ROLE: the verifier is bound, not the password
    } cases[] = {
        {"SET ROLE NEXOR_USER IDENTIFIED BY SEGREDO123", "SEGREDO123", false},
        {"set role nexor_user identified by \"Segredo 123\"", "Segredo 123", false},
        {"CREATE ROLE nexor_user IDENTIFIED BY SEGREDO123", "SEGREDO123", true},
    };
    const sqlite::OracleCatalog catalog;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const postgres::PostgresTranslation translation = postgres::translateForPostgres(QString::fromUtf8(c.sql), catalog);
        EXPECT_FALSE(translation.cacheable) << "a text with a secret is never kept";
        const QString password = QString::fromUtf8(c.password);
        QStringList bound;
        for (const postgres::PostgresStatement &statement : translation.statements) {
            // The check runs on each statement, so a translation split into several statements
            // cannot carry the password in any one of them.
            EXPECT_FALSE(statement.sql.contains(password)) << statement.sql.toStdString();
            for (const QVariant &value : statement.fixedValues) bound << value.toString();
        }
        // Comparing with the negated flag catches both faults: a SET ROLE that drops the password,
        // and a CREATE ROLE that binds it in plain form.
        EXPECT_EQ(bound.contains(password), !c.keepsVerifier) << bound.join(u' ').toStdString();
        if (c.keepsVerifier) {
            ASSERT_EQ(bound.size(), 2);
            // The test reads the verifier at index 1 of the two bound values; the first value is
            // not checked here.
            EXPECT_TRUE(sqlite::roleHashMatches(bound[1], sqlite::rolePasswordDigest(password)));
        }
    }
}

// SET ROLE NONE becomes enable_role with both parameters NULL, then RESET ROLE, flagged as a
// block.
TEST(RoleStatementsOnServer, SetRoleNoneDropsTheSessionsMarks) {
    const postgres::PostgresTranslation translation = postgres::translateForPostgres(QStringLiteral("SET ROLE NONE"), sqlite::OracleCatalog());
    ASSERT_EQ(translation.statements.size(), 2u);
    EXPECT_EQ(translation.statements[0].sql.toStdString(), "SELECT nexor_ora.enable_role($1, $2)");
    // Two default-constructed QVariants are null, so enable_role receives NULL for both arguments.
    EXPECT_EQ(translation.statements[0].fixedValues, (QVariantList{QVariant(), QVariant()}));
    EXPECT_EQ(translation.statements[1].sql.toStdString(), "RESET ROLE");
    EXPECT_TRUE(translation.block) << "both or neither";
}

} // namespace
