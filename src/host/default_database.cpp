/*
 * Resolves which database file the host opens, creating a demo database in the user's data folder
 * the first time the default is needed.
 */
#include "host/default_database.h"

#include "core/errors.h"
#include "erp/erp_database.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace nexor::host {

QString defaultDatabasePath() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("nexor/demo.db"));
}

QString databasePath(const std::optional<QString> &given, QTextStream &err) {
    // A given path is returned as is, without checking that it exists.
    if (given) return *given;
    const QString path = defaultDatabasePath();
    if (QFileInfo::exists(path)) return path;
    // The folder must exist before the database is created; if it cannot be made, a FileError
    // stops the run.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw FileError(QStringLiteral("Não foi possível criar a pasta de %1").arg(path));
    erp::createErpDatabase(path, erp::DemoData::With);
    err << QStringLiteral("Banco de dados de demonstração criado em %1").arg(path) << Qt::endl;
    return path;
}

} // namespace nexor::host
