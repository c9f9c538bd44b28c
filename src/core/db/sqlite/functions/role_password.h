#pragma once

#include <QString>

namespace nexor::db::sqlite {

// Role passwords never reach SQL text or messages. The translator turns the password into
// this digest (an unsalted SHA-256, in hex) and only the digest travels on.
QString rolePasswordDigest(const QString &password);

// What ORA$ROLE keeps for a digest: a random salt and the SHA-256 of salt and digest.
QString saltedRoleHash(const QString &digest);

// True when the stored salted hash was made from this digest.
bool roleHashMatches(const QString &storedHash, const QString &digest);

} // namespace nexor::db::sqlite
