#include "support/erp_fixture.h"

#include <QCryptographicHash>
#include <QFile>

using nexor::erp::ErpSession;

namespace {

// Who runs a statement: the owner, a user of the application with its role enabled or not
// (as the host's session and the sql command leave it), and a user who does not hold it.
enum Who : unsigned { Relatorios = 1, Consulta = 2, ConsultaWithRole = 4, Owner = 8 };
constexpr unsigned kEveryone = Relatorios | Consulta | ConsultaWithRole | Owner;
constexpr unsigned kApplication = ConsultaWithRole | Owner;

constexpr Who kSessions[] = {Relatorios, Consulta, ConsultaWithRole, Owner};  // the owner last: he may drop things

const char *nameOf(Who who) {
    switch (who) {
    case Relatorios: return "RELATORIOS";
    case Consulta: return "CONSULTA";
    case ConsultaWithRole: return "CONSULTA with NEXOR_USER";
    case Owner: return "NEXOR";
    }
    return "";
}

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
    const struct {
        const char *kind;
        const char *sql;
        unsigned allowed;
    } cases[] = {
        {"read application", "SELECT COUNT(*) FROM nexor_fin.custodia_cheque", kEveryone},
        {"read dictionary", "SELECT COUNT(*) FROM sys.user$ u, sys.sysauth$ a WHERE a.grantee# = u.user#", kEveryone},
        {"read rights table", "SELECT COUNT(*) FROM nexor.permissao_usuario", kEveryone},
        {"hand-over rows", "INSERT INTO nexor.nexor_session (name, c_value, n_value) VALUES ('*BDE*X', 'Y', 1)", kEveryone},
        {"insert application", "INSERT INTO nexor_ger.grupo_empenho (codigo_grupo_empenho, descricao)"
                               " SELECT MAX(codigo_grupo_empenho) + 1, 'Novo' FROM nexor_ger.grupo_empenho",
         kApplication},
        {"update application", "UPDATE nexor_fis.historico SET descricao = descricao || '.'", kApplication},
        {"delete application", "DELETE nexor_fin.ocorrencia_pagar_usuario", kApplication},
        {"delete in a block", "BEGIN DELETE nexor_fin.ocorrencia_pagar_usuario; END;", kApplication},
        {"truncate application", "TRUNCATE TABLE nexor_fin.ocorrencia_pagar_usuario", Owner},
        {"drop application", "DROP TABLE nexor_fin.ocorrencia_pagar_usuario", Owner},
        {"create in application schema", "CREATE TABLE nexor_fin.anotacao (id NUMBER(10))", Owner},
        {"alter application", "ALTER TABLE nexor_fin.cliente ADD (observacao VARCHAR2(10))", Owner},
        {"create index", "CREATE INDEX nexor_fin.ix_cliente_x ON nexor_fin.cliente (nome)", Owner},
        {"create sequence", "CREATE SEQUENCE nexor_fin.sq_anotacao", Owner},
        {"create procedure", "CREATE OR REPLACE PROCEDURE nexor.limpa IS BEGIN DELETE nexor_fin.ocorrencia_pagar_usuario; END;", Owner},
        {"own flags in rights table", "UPDATE nexor.permissao_usuario SET no_update = NULL WHERE usuario = 'CONSULTA'", Owner},
        {"insert rights table", "INSERT INTO nexor.permissao_usuario (usuario) VALUES ('RELATORIOS')", Owner},
        {"delete in a block, rights table", "BEGIN DELETE nexor.permissao_usuario; END;", Owner},
        {"configuration", "UPDATE nexor.config_nexor SET plano_contas_unificado = 1", Owner},
        {"grant a role", "INSERT INTO sys.sysauth$ (grantee#, privilege#) VALUES (104, 100)", Owner},
        {"add a user", "INSERT INTO sys.user$ (user#, name, type#) VALUES (300, 'INTRUSO', 1)", Owner},
        {"drop role", "DROP ROLE nexor_user", Owner},
        {"create role", "CREATE ROLE auditor", Owner},
        {"grant", "GRANT DELETE ON nexor.permissao_usuario TO PUBLIC", Owner},
        {"engine's grants", "INSERT INTO \"ORA$GRANT\" VALUES ('PUBLIC', 'DELETE', 'NEXOR.PERMISSAO_USUARIO')", Owner},
        {"role verifier", "SELECT password_hash FROM \"ORA$ROLE\"", 0},
    };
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
