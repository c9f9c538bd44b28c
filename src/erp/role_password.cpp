/*
 * Picks the application role's password for a new database. A password already in the deployment
 * settings is checked and reused. Otherwise a random one is generated and stored in those settings
 * before it is returned.
 */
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

QString rolePasswordForNewDatabase() {
    if (const auto configured = DeploymentSettings::rolePassword()) {
        DeploymentSettings::checkRolePassword(*configured);
        return *configured;
    }
    const QString generated = randomPassword();
    DeploymentSettings::storeRolePassword(generated);
    return generated;
}

} // namespace nexor::erp
