#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

namespace nexor::db {
class Database;
}
namespace nexor::i18n {
class LanguageDispatcher;
class ToolkitLocalizer;
}

namespace nexor::patch {

// What every window of the module shares: the connection "Data_Base", the language switch
// and the toolkit's localizer.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    // Runs DataModuleCreate: a translation file beside the host executable that exists but
    // cannot be read makes the creation fail.
    explicit TDataModule_Library(QObject *parent = nullptr);
    ~TDataModule_Library() override;

    i18n::LanguageDispatcher *siLangDispatcher_Main = nullptr;
    db::Database *Database1 = nullptr;
    i18n::ToolkitLocalizer *cxLocalizer = nullptr;

    // Makes the company the session's current company.
    void SetEmpresa(double codigo_empresa);

    // The statements of the connection's start (the role with its password, the national
    // language, the default company) and of SetEmpresa (:empresa).
    static QString SetRoleSql(const QString &rolePassword);
    static QString SetNlsSql();
    static QString SetEmpresaSql();

    // The connection's parameter list before the host hands over its own.
    static QStringList builtInParameters();
    // The toolkit translation file: the one NEXOR_TOOLKIT_TRANSLATION_FILE names, else
    // traducaodevexpress.ini beside the host executable.
    static QString localizerFilePath();
    // Loads the toolkit's translations from the file when there is one, in its second
    // language (or its last); a file that cannot be read raises FileError.
    void LoadLocalizer(const QString &path);

private:
    void DataModuleCreate();
    void Database1AfterConnect();

    std::unique_ptr<i18n::ToolkitLocalizer> m_localizer;
};

} // namespace nexor::patch
