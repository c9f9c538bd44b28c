/*
 * Locates the deployment file and reads, writes and checks the role password. The environment
 * variable takes precedence over the file in both rolePassword and rolePasswordSource, so
 * checkRolePassword's message names the same source the password came from. A missing file or a
 * blank value gives no password, while a file that cannot be read throws FileError.
 */
#include "core/deployment_settings.h"

#include "core/errors.h"
#include "core/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace nexor {

namespace {
constexpr char kRolePasswordVariable[] = "NEXOR_ROLE_PASSWORD";
constexpr char kFileVariable[] = "NEXOR_DEPLOYMENT_FILE";
const QString kRolePasswordKey = QStringLiteral("database/role_password");
} // namespace

QString DeploymentSettings::filePath() {
    const QString configured = qEnvironmentVariable(kFileVariable);
    // A set NEXOR_DEPLOYMENT_FILE is used exactly as given, with no check that the file exists.
    if (!configured.isEmpty()) return configured;
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("nexor/deployment.ini"));
}

std::optional<QString> DeploymentSettings::rolePassword() {
    // The value is trimmed, so a variable holding only blanks counts as unset and the file is
    // consulted instead.
    const QString fromEnvironment = trimBlanks(qEnvironmentVariable(kRolePasswordVariable));
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    const QString path = filePath();
    if (!QFileInfo::exists(path)) return std::nullopt;
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        throw FileError(QStringLiteral("Não foi possível ler o arquivo de configuração %1").arg(path));
    const QString stored = trimBlanks(file.value(kRolePasswordKey).toString());
    // A blank or absent key gives no password, the same as a missing file.
    if (stored.isEmpty()) return std::nullopt;
    return stored;
}

void DeploymentSettings::storeRolePassword(const QString &password) {
    const QString path = filePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw FileError(QStringLiteral("Não foi possível criar a pasta de %1").arg(path));
    if (!QFileInfo::exists(path)) {
        // Created owner-only before the secret goes in; rewriting keeps these permissions.
        QFile empty(path);
        // Opening the file write-only creates it empty, so the owner-only permissions are in place
        // before QSettings writes the secret.
        if (!empty.open(QIODevice::WriteOnly) || !empty.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw FileError(QStringLiteral("Não foi possível criar o arquivo de configuração %1").arg(path));
    }
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(kRolePasswordKey, password);
        // sync writes the file now, so status() reports a failed write before the settings object
        // goes out of scope.
        file.sync();
        if (file.status() != QSettings::NoError)
            throw FileError(QStringLiteral("Não foi possível gravar o arquivo de configuração %1").arg(path));
    }
    // Permissions are applied again because a file that existed before skipped the creation branch
    // and may have broader ones.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString DeploymentSettings::rolePasswordSource() {
    if (!trimBlanks(qEnvironmentVariable(kRolePasswordVariable)).isEmpty())
        return QStringLiteral("variável de ambiente %1").arg(QLatin1String(kRolePasswordVariable));
    return filePath();
}

void DeploymentSettings::checkRolePassword(const QString &password) {
    // One letter followed by 0 to 29 ASCII letters, digits, _, $ or #, so 1 to 30 characters: "a1"
    // passes, while "1abc", accented letters and 31 characters fail.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]{0,29}$"));
    if (!identifier.match(password).hasMatch())
        throw Error(QStringLiteral("A senha do papel NEXOR_USER configurada é inválida: use de 1 a 30 letras, dígitos, "
                                   "_, $ ou #, começando por uma letra (%1)")
                        .arg(rolePasswordSource()));
}

} // namespace nexor
