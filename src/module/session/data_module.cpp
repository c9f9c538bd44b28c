/*
 * Builds the data module that the windows share: a language dispatcher with three languages, the
 * connection named Data_Base with its built-in parameter lines, and the toolkit localizer, loaded
 * from a translation file when one exists. After each connection, one query on Data_Base runs the
 * role statement with the configured password, then the national-language procedure, then the
 * default-company procedure. SetEmpresa runs that last statement on its own for a chosen company.
 */
#include "module/session/data_module.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/deployment_settings.h"
#include "core/errors.h"
#include "core/i18n/language_dispatcher.h"
#include "core/i18n/toolkit_localizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace nexor::patch {

namespace {

// The password comes from the deployment settings. When it is absent or empty, the error names the
// settings file. Otherwise it goes through checkRolePassword before being returned.
QString configuredRolePassword() {
    const auto password = DeploymentSettings::rolePassword();
    if (!password || password->isEmpty())
        throw Error(QStringLiteral("A senha do papel NEXOR_USER não está configurada: defina NEXOR_ROLE_PASSWORD ou "
                                   "role_password em [database] de %1")
                        .arg(DeploymentSettings::filePath()));
    DeploymentSettings::checkRolePassword(*password);
    return *password;
}

// DEFAULT COMPANY is parsed with the current locale's number rules; a missing or unparsable value
// gives 1. For example, the built-in "DEFAULT COMPANY=1" gives 1.0.
double defaultCompany(const db::ConnectionParams &params) {
    bool ok = false;
    const double company = QLocale().toDouble(params.valueOr(QStringLiteral("DEFAULT COMPANY"), QString()), &ok);
    return ok ? company : 1.0;
}
} // namespace

TDataModule_Library::TDataModule_Library(QObject *parent) : QObject(parent) {
    setObjectName(QStringLiteral("DataModule_Library"));

    siLangDispatcher_Main = new i18n::LanguageDispatcher(this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    siLangDispatcher_Main->setLanguages({QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                                             QStringLiteral("English")});
    // The dispatcher starts on language 1 until dbSync sets the one from the host's hand-over.
    siLangDispatcher_Main->setActiveLanguage(1);

    // The database is a child of the data module, so the after-connect hook's captured this
    // outlives it.
    Database1 = new db::Database(QStringLiteral("Data_Base"), nullptr, this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->params().setLines(builtInParameters());
    Database1->setAfterConnect([this](db::Database &) { Database1AfterConnect(); });

    // The unique_ptr owns the localizer and cxLocalizer is only a view of it. DataModuleCreate
    // runs last because LoadLocalizer uses cxLocalizer.
    m_localizer = std::make_unique<i18n::ToolkitLocalizer>();
    cxLocalizer = m_localizer.get();
    DataModuleCreate();
}

// The localizer going away brings back the toolkit's built-in texts.
TDataModule_Library::~TDataModule_Library() = default;

QStringList TDataModule_Library::builtInParameters() {
    // SERVER NAME, USER NAME and PASSWORD have no built-in values: the host's hand-over
    // supplies them.
    return {
        QStringLiteral("NET PROTOCOL=TNS"),         QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),      QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),     QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),          QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),    QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),           QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),           QStringLiteral("DEFAULT COMPANY=1"),
    };
}

QString TDataModule_Library::localizerFilePath() {
    // A non-empty variable wins. When it is unset or empty, the file beside the application
    // executable is used.
    const QString named = qEnvironmentVariable("NEXOR_TOOLKIT_TRANSLATION_FILE");
    if (!named.isEmpty()) return named;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
}

void TDataModule_Library::DataModuleCreate() { LoadLocalizer(localizerFilePath()); }

void TDataModule_Library::LoadLocalizer(const QString &path) {
    // A missing file is no error: the toolkit keeps its built-in texts.
    if (!QFileInfo::exists(path)) return;
    cxLocalizer->loadFromFile(path);
    cxLocalizer->selectLanguage(1);
    cxLocalizer->activate();
}

QString TDataModule_Library::SetRoleSql(const QString &rolePassword) {
    return QStringLiteral("SET ROLE NEXOR_USER IDENTIFIED BY ") + rolePassword;
}

QString TDataModule_Library::SetNlsSql() { return QStringLiteral("BEGIN NEXOR.SET_NLS_PARAMETERS; END;"); }

QString TDataModule_Library::SetEmpresaSql() { return QStringLiteral("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(:empresa); END;"); }

void TDataModule_Library::Database1AfterConnect() {
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // The role is set first, then the national-language parameters, then the company. The company
    // code is bound from the connection's parameters, not from any earlier SetEmpresa.
    q.setSqlText(SetRoleSql(configuredRolePassword()));
    q.execSql();
    q.setSqlText(SetNlsSql());
    q.execSql();
    q.setSqlText(SetEmpresaSql());
    q.paramByName(QStringLiteral("empresa")).setAsFloat(defaultCompany(Database1->params()));
    q.execSql();
}

// The DEFAULT COMPANY parameter is left unchanged, so the after-connect step sets that company
// again on the next connection.
void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(SetEmpresaSql());
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    q.execSql();
}

} // namespace nexor::patch
