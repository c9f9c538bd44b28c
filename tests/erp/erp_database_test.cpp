/*
 * Tests creating and opening ERP database files. It covers the contents of an empty schema, the
 * files a new database leaves behind, the loose values the schema accepts, the refusal to
 * overwrite a file, and the cleanup after a failed creation. It also covers where the role
 * password comes from: the NEXOR_ROLE_PASSWORD variable, the deployment file, or a new one that is
 * made and stored when neither gives one. Several tests change process environment variables, so
 * the fixture applies useTestDeployment before each test and again after the base teardown. A
 * failure message must name where a bad password came from but never repeat the password itself.
 */
#include "support/erp_fixture.h"

#include "core/deployment_settings.h"
#include "core/errors.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>

#include "support/scoped_environment.h"

using nexor::erp::DemoData;
using nexor::erp::ErpSession;
using nexor::erp::createErpDatabase;

namespace {

class ErpDatabaseTest : public ErpFixture {
protected:
    void SetUp() override { useTestDeployment(); }
    // The base teardown runs first. Tests below set NEXOR_ROLE_PASSWORD and NEXOR_DEPLOYMENT_FILE
    // with qputenv and do not undo them themselves.
    void TearDown() override {
        ErpFixture::TearDown();
        useTestDeployment();
    }
    // Lists plain files only, so any file left beside the database shows up in the equality
    // checks.
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files); }
};

TEST_F(ErpDatabaseTest, EmptySchemaHasTheInstallationRowsOnly) {
    ErpSession &session = open(emptyDatabase());
    EXPECT_EQ(rows(session, QStringLiteral("select plano_contas_unificado from nexor.config_nexor")), QStringList{QStringLiteral("0")});
    // rows joins each row's columns with a tab. NEXOR must hold exactly the DBA and NEXOR_USER
    // roles.
    EXPECT_EQ(rows(session, QStringLiteral("select u.name, r.name from sys.user$ u, sys.sysauth$ a, sys.user$ r "
                                           "where a.grantee# = u.user# and r.user# = a.privilege# order by 1, 2")),
              (QStringList{QStringLiteral("NEXOR\tDBA"), QStringLiteral("NEXOR\tNEXOR_USER")}));
    for (const char *table : {"nexor_fin.ocorrencia_pagar", "nexor_fin.cheque_pre", "nexor_fis.empresa", "nexor_fis.historico"})
        EXPECT_EQ(scalar(session, QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(), 0) << table;
}

// A new database is the file and the record of its sequences' numbers beside it, and nothing
// of the temporary it was built under.
TEST_F(ErpDatabaseTest, ANewDatabaseLeavesOnlyItsFiles) {
    const QString path = dir.filePath(QStringLiteral("novo.db"));
    createErpDatabase(path, DemoData::With);
    EXPECT_EQ(filesInDir(), (QStringList{QStringLiteral("novo.db"), QStringLiteral("novo.db-sequences")}));
    ErpSession &session = open(path);
    // The demo data fills cheque_pre. The next sequence value must be above its highest key, so a
    // new cheque cannot reuse a demo key.
    const qint64 last = scalar(session, QStringLiteral("select max(sequencial_cheque_pre) from nexor_fin.cheque_pre")).toLongLong();
    EXPECT_GT(scalar(session, QStringLiteral("select nexor_fin.sq_cheque_pre.nextval from dual")).toLongLong(), last);
}

// Values the module only reads are whatever the ERP holds: a person is any TIPO_PESSOA but
// "J", a permission flag or the unified chart flag may hold other integers than 0 and 1.
TEST_F(ErpDatabaseTest, HoldsTheValuesTheErpHolds) {
    ErpSession &session = open(emptyDatabase());
    for (const char *sql : {
             "insert into nexor_fin.cliente (codigo_cliente, nome, tipo_pessoa) values (1, 'Ana', 'X')",
             "insert into nexor_fin.cliente (codigo_cliente, nome, tipo_pessoa) values (2, 'Bia', null)",
             "insert into nexor.permissao_usuario (usuario, no_insert, no_update, no_delete) values ('ANA', 2, -1, 9)",
             "update nexor.config_nexor set plano_contas_unificado = 2",
             "insert into nexor_fis.historico (id_historico, codigo_historico, descricao, bloqueado_contabil) values (1, 1, 'H', 2)",
         })
        EXPECT_NO_THROW(exec(session, QString::fromUtf8(sql))) << sql;
    // nvl shows the null type as '-', so the output proves that both the unusual 'X' and the null
    // were stored as given.
    EXPECT_EQ(rows(session, QStringLiteral("select nvl(tipo_pessoa, '-') from nexor_fin.cliente order by codigo_cliente")),
              (QStringList{QStringLiteral("X"), QStringLiteral("-")}));
    // The keys still hold.
    EXPECT_THROW(exec(session, QStringLiteral("insert into nexor_fin.cliente (codigo_cliente, nome) values (1, 'Outra')")),
                 nexor::Error);
}

TEST_F(ErpDatabaseTest, NeverReplacesAnExistingFile) {
    const QString path = dir.filePath(QStringLiteral("existing.db"));
    QFile existing(path);
    // The file is written before creation is attempted. Afterwards its bytes and the directory
    // listing must be unchanged.
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("precious");
    existing.close();
    EXPECT_THROW(createErpDatabase(path, DemoData::Without), nexor::FileError);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("precious"));
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("existing.db")});
}

TEST_F(ErpDatabaseTest, AFailedCreationLeavesNoFile) {
    // This value is not an identifier, so creation must fail, and the listing below must show no
    // new.db or any other file.
    qputenv("NEXOR_ROLE_PASSWORD", "not an identifier");
    try {
        createErpDatabase(dir.filePath(QStringLiteral("new.db")), DemoData::Without);
        ADD_FAILURE() << "created with an unusable role password";
    } catch (const nexor::Error &e) {
        // The message may say the password is unusable, but it must not echo the value.
        EXPECT_FALSE(e.message().contains(QStringLiteral("not an identifier")));
    }
    EXPECT_EQ(filesInDir(), QStringList());
}

// An unusable role password is reported as coming from where it was configured.
TEST_F(ErpDatabaseTest, AnInvalidRolePasswordNamesWhereItWasConfigured) {
    const QString settings = dir.filePath(QStringLiteral("deployment.ini"));
    {
        // The inner scope destroys QSettings, which writes the file before createErpDatabase reads
        // it.
        QSettings file(settings, QSettings::IniFormat);
        file.setValue(QStringLiteral("database/role_password"), QStringLiteral("from the file"));
    }
    // In the first case the environment value overrides the file and is named as the source. In
    // the second the variable is unset, the file's value is used, and the file's path in
    // parentheses is the source.
    const struct {
        const char *environment;  // nullptr: not set
        QString source;
    } cases[] = {
        {"not an identifier", QStringLiteral("(variável de ambiente NEXOR_ROLE_PASSWORD)")},
        {nullptr, u'(' + settings + u')'},
    };
    for (const auto &c : cases) {
        ScopedEnvironment environment;
        environment.set("NEXOR_DEPLOYMENT_FILE", settings.toUtf8());
        if (c.environment) environment.set("NEXOR_ROLE_PASSWORD", c.environment);
        else environment.unset("NEXOR_ROLE_PASSWORD");
        try {
            createErpDatabase(dir.filePath(QStringLiteral("new.db")), DemoData::Without);
            ADD_FAILURE() << "created with an unusable role password";
        } catch (const nexor::Error &e) {
            EXPECT_TRUE(e.message().endsWith(c.source)) << e.message().toStdString();
            // Neither the environment value nor the file's value may appear in the message.
            EXPECT_FALSE(e.message().contains(QStringLiteral("not an identifier")) || e.message().contains(QStringLiteral("from the file")));
        }
    }
}

// Without a configured role password a new one is made and kept in the deployment file,
// readable by its owner only, and it enables the role of the new database.
TEST_F(ErpDatabaseTest, MakesAndKeepsARolePasswordWhenNoneIsConfigured) {
    qunsetenv("NEXOR_ROLE_PASSWORD");
    // The config directory does not exist yet, so storing the new password must also create it.
    const QString settings = dir.filePath(QStringLiteral("config/deployment.ini"));
    qputenv("NEXOR_DEPLOYMENT_FILE", settings.toUtf8());
    const QString path = dir.filePath(QStringLiteral("new.db"));
    createErpDatabase(path, DemoData::Without);

    const auto password = nexor::DeploymentSettings::rolePassword();
    ASSERT_TRUE(password.has_value());
    // A capital letter followed by 28 capitals or digits, 29 characters in all, which SET ROLE
    // below accepts unquoted.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z][A-Z0-9]{28}$")).match(*password).hasMatch());
    // The mask keeps only the group and other read bits, and both must be clear.
    EXPECT_EQ(QFile::permissions(settings) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    ErpSession &session = open(path);
    EXPECT_EQ(errorOf(session, QStringLiteral("SET ROLE NEXOR_USER IDENTIFIED BY ") + *password), QString());
}

} // namespace
