#pragma once

#include <QString>
#include <optional>

namespace nexor {

// Settings of one installation that are kept out of the code: today the password of the
// ERP's application role. The environment variable NEXOR_ROLE_PASSWORD wins; otherwise the
// deployment file is read: the file named by NEXOR_DEPLOYMENT_FILE, else "deployment.ini" in
// the user's configuration folder for Nexor (for example ~/.config/nexor/deployment.ini), an
// INI file with the key role_password in the group [database].
//
// The password is never logged or shown; the file is written readable by its owner only.
class DeploymentSettings {
public:
    static QString filePath();
    static std::optional<QString> rolePassword();
    // Writes the password into the deployment file, creating file and folder as needed.
    static void storeRolePassword(const QString &password);
    // Where rolePassword() takes it from: the environment variable or the file's path.
    static QString rolePasswordSource();
    // Refuses a password that could not be written as an Oracle identifier (letters, digits,
    // _, $ and #, beginning with a letter), since it is written into SET ROLE; the message
    // names where it came from and never contains the password.
    static void checkRolePassword(const QString &password);
};

} // namespace nexor
