/*
 * Keeps role passwords as salted hashes of the form 'salt$hash'. Checking splits the stored text
 * at the first '$', hashes the digest again with that salt and compares the whole text; hex salts
 * never contain '$'.
 */
#include "core/db/sqlite/functions/role_password.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace nexor::db::sqlite {

namespace {

QString sha256Hex(const QString &text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString hashWithSalt(const QString &salt, const QString &digest) { return salt + u'$' + sha256Hex(salt + u'$' + digest); }

} // namespace

QString rolePasswordDigest(const QString &password) { return sha256Hex(password); }

QString saltedRoleHash(const QString &digest) {
    QByteArray salt(16, Qt::Uninitialized);
    // Fills the 16 bytes as four 32-bit words from the system generator, giving a 32-character hex
    // salt.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / int(sizeof(quint32)));
    return hashWithSalt(QString::fromLatin1(salt.toHex()), digest);
}

bool roleHashMatches(const QString &storedHash, const QString &digest) {
    const qsizetype dollar = storedHash.indexOf(u'$');
    // No '$', or one at position 0, means no salt, and that never matches.
    return dollar > 0 && hashWithSalt(storedHash.left(dollar), digest) == storedHash;
}

} // namespace nexor::db::sqlite
