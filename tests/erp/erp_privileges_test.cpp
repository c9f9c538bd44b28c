#include "privilege_cases.h"
#include "support/erp_fixture.h"

#include <QCryptographicHash>
#include <QFile>

using nexor::erp::ErpSession;

namespace {

class ErpPrivilegesTest : public ErpFixture {
protected:
    void SetUp() override { useTestDeployment(); }

    ErpSession &sessionOf(const QString &path, Who who) {
        ErpSession &session = open(path, QString::fromLatin1(who == ConsultaWithRole ? "CONSULTA" : nameOf(who)));
        if (who == ConsultaWithRole) {
            EXPECT_TRUE(session.enableApplicationRole());
        }
        return session;
    }

    // The bytes of the database as stored, its write-ahead log included.
    static QByteArray stored(const QString &path) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString &file : {path, path + QStringLiteral("-wal")}) {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly)) hash.addData(f.readAll());
        }
        return hash.result();
    }
};

TEST_F(ErpPrivilegesTest, WhoMayRunWhatWhere) {
    // The engine's own tables are the owner's alone, and its verifiers nobody's.
    const PrivilegeCase engineCases[] = {
        {"engine's grants", "INSERT INTO \"ORA$GRANT\" VALUES ('PUBLIC', 'DELETE', 'NEXOR.PERMISSAO_USUARIO')", "", Owner, Owner},
        {"role verifier", "SELECT password_hash FROM \"ORA$ROLE\"", "", 0, 0},
    };
    std::vector<PrivilegeCase> cases(std::begin(kPrivilegeCases), std::end(kPrivilegeCases));
    cases.insert(cases.end(), std::begin(engineCases), std::end(engineCases));
    for (const auto &c : cases) {
        const QString path = demoDatabase();
        for (Who who : kSessions) {
            SCOPED_TRACE(std::string(c.kind) + " by " + nameOf(who) + ": " + c.sql);
            ErpSession &session = sessionOf(path, who);
            const QByteArray before = stored(path);
            const QString error = errorOf(session, QString::fromUtf8(c.sql));
            if (c.allowed & who) {
                EXPECT_EQ(error.toStdString(), "");
            } else {
                EXPECT_EQ(error.toStdString(), "ORA-01031: insufficient privileges");
                EXPECT_EQ(stored(path), before) << "a refusal stores nothing";
            }
        }
        sessions.clear();
    }
}

// The role's rights last as long as the role: statements prepared while it was enabled are
// checked again once it is not.
TEST_F(ErpPrivilegesTest, SetRoleNoneTakesTheRightsBack) {
    ErpSession &session = sessionOf(demoDatabase(), ConsultaWithRole);
    const QString insert = QStringLiteral("INSERT INTO nexor_ger.grupo_empenho (codigo_grupo_empenho, descricao) VALUES (:c, 'x')");
    const auto query = session.query(insert);
    query->paramByName(QStringLiteral("c")).setAsInteger(991);
    query->execSql();
    exec(session, QStringLiteral("SET ROLE NONE"));
    query->paramByName(QStringLiteral("c")).setAsInteger(992);
    EXPECT_THROW(query->execSql(), nexor::db::DatabaseError);
    EXPECT_EQ(errorOf(session, QString(insert).replace(QStringLiteral(":c"), QStringLiteral("993"))).toStdString(),
              "ORA-01031: insufficient privileges");
    EXPECT_EQ(scalar(session, QStringLiteral("SELECT COUNT(*) FROM nexor_ger.grupo_empenho WHERE codigo_grupo_empenho > 990")).toInt(), 1);
}

// A user enables only a role granted to him, whatever password he knows; the host's session
// enables it only for those who hold it.
TEST_F(ErpPrivilegesTest, OnlyAHolderEnablesTheRole) {
    const QString path = demoDatabase();
    ErpSession &reports = sessionOf(path, Relatorios);
    EXPECT_FALSE(reports.enableApplicationRole());
    EXPECT_EQ(errorOf(reports, QStringLiteral("SET ROLE NEXOR_USER IDENTIFIED BY ") + QLatin1String(kTestRolePassword)).toStdString(),
              "ORA-01924: role 'NEXOR_USER' not granted or does not exist");
    EXPECT_EQ(errorOf(reports, QStringLiteral("DELETE nexor_fin.ocorrencia_pagar_usuario")).toStdString(),
              "ORA-01031: insufficient privileges");
    ErpSession &operador = sessionOf(path, Consulta);
    EXPECT_TRUE(operador.enableApplicationRole());
    EXPECT_EQ(scalar(operador, QStringLiteral("SELECT SYS_CONTEXT('USERENV', 'ROLES') FROM dual")).toString(), QStringLiteral("NEXOR_USER"));
}

// A database made before there were grants keeps working as it did: nobody is restricted.
TEST_F(ErpPrivilegesTest, ADatabaseWithoutGrantsIsUnrestricted) {
    const QString path = demoDatabase();
    exec(open(path), QStringLiteral("DROP TABLE \"ORA$GRANT\""));
    EXPECT_EQ(errorOf(sessionOf(path, Relatorios), QStringLiteral("UPDATE nexor_fis.historico SET descricao = descricao")).toStdString(), "");
}

} // namespace
