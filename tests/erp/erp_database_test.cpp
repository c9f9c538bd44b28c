#include "support/erp_fixture.h"

#include "core/deployment_settings.h"
#include "core/errors.h"

#include <QDir>
#include <QRegularExpression>

using nexor::erp::DemoData;
using nexor::erp::ErpSession;
using nexor::erp::createErpDatabase;

namespace {

class ErpDatabaseTest : public ErpFixture {
protected:
    void SetUp() override { useTestDeployment(); }
    void TearDown() override {
        ErpFixture::TearDown();
        useTestDeployment();
    }
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files); }
};

TEST_F(ErpDatabaseTest, EmptySchemaHasTheInstallationRowsOnly) {
    ErpSession &session = open(emptyDatabase());
    EXPECT_EQ(rows(session, QStringLiteral("select plano_contas_unificado from nexor.config_nexor")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows(session, QStringLiteral("select name from sys.user$ u, sys.sysauth$ a where a.grantee# = u.user# order by name")),
              QStringList{QStringLiteral("NEXOR")});
    for (const char *table : {"nexor_fin.ocorrencia_pagar", "nexor_fin.cheque_pre", "nexor_fis.empresa", "nexor_fis.historico"})
        EXPECT_EQ(scalar(session, QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(), 0) << table;
}

TEST_F(ErpDatabaseTest, NeverReplacesAnExistingFile) {
    const QString path = dir.filePath(QStringLiteral("existing.db"));
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("precious");
    existing.close();
    EXPECT_THROW(createErpDatabase(path, DemoData::Without), nexor::FileError);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("precious"));
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("existing.db")});
}

TEST_F(ErpDatabaseTest, AFailedCreationLeavesNoFile) {
    qputenv("NEXOR_ROLE_PASSWORD", "not an identifier");
    try {
        createErpDatabase(dir.filePath(QStringLiteral("new.db")), DemoData::Without);
        ADD_FAILURE() << "created with an unusable role password";
    } catch (const nexor::Error &e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("not an identifier")));
    }
    EXPECT_EQ(filesInDir(), QStringList());
}

// Without a configured role password a new one is made and kept in the deployment file,
// readable by its owner only, and it enables the role of the new database.
TEST_F(ErpDatabaseTest, MakesAndKeepsARolePasswordWhenNoneIsConfigured) {
    qunsetenv("NEXOR_ROLE_PASSWORD");
    const QString settings = dir.filePath(QStringLiteral("config/deployment.ini"));
    qputenv("NEXOR_DEPLOYMENT_FILE", settings.toUtf8());
    const QString path = dir.filePath(QStringLiteral("new.db"));
    createErpDatabase(path, DemoData::Without);

    const auto password = nexor::DeploymentSettings::rolePassword();
    ASSERT_TRUE(password.has_value());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z][A-Z0-9]{28}$")).match(*password).hasMatch());
    EXPECT_EQ(QFile::permissions(settings) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    ErpSession &session = open(path);
    EXPECT_EQ(errorOf(session, QStringLiteral("SET ROLE NEXOR_USER IDENTIFIED BY ") + *password), QString());
}

} // namespace
