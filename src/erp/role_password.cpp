#include "erp/role_password.h"

#include "core/deployment_settings.h"
#include "core/errors.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace nexor::erp {

namespace {

constexpr int kGeneratedLength = 29;

QString randomPassword() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int kLetters = 26;
    QString password;
    // An Oracle identifier begins with a letter.
    password += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(kLetters)]);
    while (password.size() < kGeneratedLength)
        password += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(int(sizeof kAlphabet) - 1)]);
    return password;
}

} // namespace

void checkRolePassword(const QString &password) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]{0,29}$"));
    if (!identifier.match(password).hasMatch())
        throw Error(QStringLiteral("A senha do papel NEXOR_USER configurada é inválida: use de 1 a 30 letras, dígitos, "
                                   "_, $ ou #, começando por uma letra (%1)")
                        .arg(DeploymentSettings::filePath()));
}

QString rolePasswordForNewDatabase() {
    if (const auto configured = DeploymentSettings::rolePassword()) {
        checkRolePassword(*configured);
        return *configured;
    }
    const QString generated = randomPassword();
    DeploymentSettings::storeRolePassword(generated);
    return generated;
}

} // namespace nexor::erp
