/*
 * Checks roles protected by a password. SET ROLE enables them, their stored verifiers are salted
 * and unreadable from SQL, and no error message or stored routine carries the password text. The
 * fixture creates a table and the role nexor_user before each test. verifiers() reads the ORA$ROLE
 * table inside an EngineWork scope on the handle; enabledRole() reads the session's USERENV ROLES
 * context, which is null when no role is enabled.
 */
#include "oracle_test_database.h"

#include "core/db/sqlite/handle_state.h"
#include "core/db/sqlite/prepared_statement.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace nexor::db::sqlite::testing {
namespace {

const QString kPassword = QStringLiteral("Segredo42XYZ");

// Hex SHA-256 of the UTF-8 password with no salt: the value that a stored verifier must not
// contain.
QString unsaltedDigest(const QString &password) {
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex());
}

class RolePasswordTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.runAll({"CREATE TABLE nexor.nota (id NUMBER(10))", "CREATE ROLE nexor_user IDENTIFIED BY " + kPassword});
    }

    // What the engine keeps for the role, read as only the engine may.
    QStringList verifiers() {
        // The guard lives until the function returns, so the SELECT below runs as engine work. The
        // same query sent as plain SQL is refused with ORA-01031, as NoPassTheHash shows.
        const HandleState::EngineWork work(*HandleState::of(db.handle()));
        QStringList stored;
        forEachRow(db.handle(), "SELECT PASSWORD_HASH FROM \"ORA$ROLE\" ORDER BY NAME",
                   [&](sqlite3_stmt *row) { stored << columnText(row, 0); });
        return stored;
    }

    QVariant enabledRole() { return sessionContext(db.handle(), "USERENV", "ROLES"); }

    OracleTestDatabase db;
};

TEST_F(RolePasswordTest, SetRoleGivesNoRows) {
    // SET ROLE is a command, so it yields no columns and no rows; the enabled role then reads back
    // upper-cased.
    const QueryResult result = db.run("SET ROLE nexor_user IDENTIFIED BY " + kPassword);
    EXPECT_TRUE(result.columns.isEmpty());
    EXPECT_TRUE(result.rows.isEmpty());
    EXPECT_EQ(enabledRole().toString(), "NEXOR_USER");
    EXPECT_TRUE(db.run("SET ROLE NONE").columns.isEmpty());
    EXPECT_EQ(enabledRole(), QVariant());
}

// Wherever a password is written, no message quotes it, and no routine keeps it.
TEST_F(RolePasswordTest, NoMessageQuotesTheTextAfterIdentifiedBy) {
    // Every statement must fail, and no message may hold the password. The password sits in a
    // block, a CALL, a procedure or trigger body, or a query, or follows trailing text, a second
    // role, an unclosed quote or an extra character.
    const QString cases[] = {
        "BEGIN SET ROLE nexor_user IDENTIFIED BY " + kPassword + "; END;",
        "BEGIN NULL; SET ROLE nexor_user IDENTIFIED BY " + kPassword + " ; END;",
        "CALL SET ROLE nexor_user IDENTIFIED BY " + kPassword,
        "CREATE OR REPLACE PROCEDURE nexor.entra IS BEGIN SET ROLE nexor_user IDENTIFIED BY " + kPassword + "; END;",
        "CREATE OR REPLACE TRIGGER nexor.tg_nota BEFORE INSERT ON nexor.nota FOR EACH ROW BEGIN SET ROLE nexor_user IDENTIFIED BY " +
            kPassword + "; END;",
        "CREATE OR REPLACE FUNCTION nexor.f RETURN NUMBER IS BEGIN RETURN (SELECT 1 FROM dual WHERE 'IDENTIFIED BY' IS NOT NULL"
        " AND x IDENTIFIED BY " + kPassword + "); END;",
        "SELECT 1 FROM dual IDENTIFIED BY " + kPassword,
        "SET ROLE nexor_user IDENTIFIED BY " + kPassword + "; SELECT 1 FROM dual",
        "SET ROLE nexor_user IDENTIFIED BY " + kPassword + " (1)",
        "SET ROLE nexor_user, outro IDENTIFIED BY " + kPassword,
        "SET ROLE nexor_user IDENTIFIED BY '" + kPassword,
        "SET ROLE nexor_user IDENTIFIED BY " + kPassword + "X",
        "CREATE ROLE gerente IDENTIFIED BY " + kPassword + " (x)",
    };
    for (const QString &sql : cases) {
        const QString error = db.errorOf(sql);
        EXPECT_FALSE(error.isEmpty()) << sql.toStdString();
        EXPECT_FALSE(error.contains(kPassword, Qt::CaseInsensitive)) << sql.toStdString() << "\n" << error.toStdString();
    }
    // None of the refused CREATE statements stored anything: there is no trigger, and no
    // ORA$ROUTINE table at all.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' OR name = 'ORA$ROUTINE'").toInt(), 0)
        << "no routine or trigger was stored";
    EXPECT_EQ(enabledRole(), QVariant());
}

// The verifier is salted and stays in the engine; the engine's functions are not SQL's, so
// neither a digest nor anything else turns into an enabled role.
TEST_F(RolePasswordTest, NoPassTheHash) {
    // With nexor_user from SetUp and gerente, there are two verifiers. The same password gives two
    // different verifiers because each has its own salt.
    db.run("CREATE ROLE gerente IDENTIFIED BY " + kPassword);
    const QStringList stored = verifiers();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_NE(stored[0], stored[1]) << "one salt each";
    for (const QString &verifier : stored) {
        EXPECT_FALSE(verifier.contains(unsaltedDigest(kPassword)));
        EXPECT_FALSE(verifier.contains(kPassword));
    }
    const QString digest = unsaltedDigest(kPassword);
    const QString refused[] = {
        "SELECT ORA_SET_ROLE('NEXOR_USER', '" + digest + "') FROM dual",
        "SELECT \"ora_set_role\"('NEXOR_USER', '" + digest + "') FROM dual",
        "SELECT ora_set_context('USERENV', 'ROLES', 'NEXOR_USER') FROM dual",
        "SELECT ORA_SYS_CONTEXT('USERENV', 'ROLES') FROM dual",
        "BEGIN INSERT INTO nexor.nota (id) VALUES (ORA_ROLE_HASH('" + digest + "')); END;",
    };
    // The engine's internal functions are unknown to SQL under any spelling or quoting, so each
    // call fails as an invalid identifier.
    for (const QString &sql : refused) EXPECT_TRUE(db.errorOf(sql).startsWith("ORA-00904")) << sql.toStdString();
    for (const char *sql : {"SELECT password_hash FROM \"ORA$ROLE\"", "SELECT * FROM \"ORA$ROLE\"",
                            "SELECT COUNT(*) FROM \"ORA$ROLE\" WHERE password_hash LIKE '%'"})
        EXPECT_EQ(db.errorOf(sql), "ORA-01031: insufficient privileges") << sql;
    EXPECT_EQ(db.value("SELECT name FROM \"ORA$ROLE\" ORDER BY name").toString(), "GERENTE");
    // Passing the digest in place of the password counts as a wrong password (ORA-01979), so it
    // enables nothing.
    EXPECT_TRUE(db.errorOf("SET ROLE nexor_user IDENTIFIED BY \"" + digest + "\"").startsWith("ORA-01979"));
    EXPECT_EQ(enabledRole(), QVariant());
}

// Routines stored before bodies with a password were refused are refused when called, and
// the message does not quote them either.
TEST_F(RolePasswordTest, AStoredRoutineWithAPasswordIsNotRun) {
    // The routines are stored with harmless bodies. Their bodies are then rewritten directly in
    // ORA$ROUTINE, so they look like routines stored before such bodies were refused.
    db.runAll({"CREATE OR REPLACE PROCEDURE nexor.entra IS BEGIN NULL; END;",
               "CREATE OR REPLACE FUNCTION nexor.senha RETURN NUMBER IS BEGIN RETURN 1; END;"});
    db.run("UPDATE \"ORA$ROUTINE\" SET BODY = 'SET ROLE nexor_user IDENTIFIED BY " + kPassword + ";' WHERE NAME = 'NEXOR.ENTRA'");
    db.run("UPDATE \"ORA$ROUTINE\" SET BODY = '(SELECT 1 FROM dual IDENTIFIED BY " + kPassword + ")' WHERE NAME = 'NEXOR.SENHA'");
    for (const char *sql : {"BEGIN nexor.entra; END;", "CALL nexor.entra()", "SELECT nexor.senha FROM dual"}) {
        const QString error = db.errorOf(sql);
        // Calling them in a block, through CALL or as a function in a query fails with ORA-00922
        // instead of running the body.
        EXPECT_TRUE(error.startsWith("ORA-00922")) << sql << ": " << error.toStdString();
        EXPECT_FALSE(error.contains(kPassword, Qt::CaseInsensitive)) << error.toStdString();
    }
    EXPECT_EQ(enabledRole(), QVariant());
}

} // namespace
} // namespace nexor::db::sqlite::testing
