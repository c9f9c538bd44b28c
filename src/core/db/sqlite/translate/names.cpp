/*
 * Turns Oracle identifiers into the names SQLite should see, quoting only when needed, and quotes
 * string literals.
 */
#include "core/db/sqlite/translate/names.h"

#include <sqlite3.h>

namespace nexor::db::sqlite {

namespace {

// Plain means upper-case ASCII letters, digits and _, not led by a digit, and no SQLite keyword:
// "ORDER" or "Name" is quoted.
bool isPlainSqliteWord(const QString &name) {
    if (name.isEmpty() || name.front().isDigit()) return false;
    for (QChar c : name) {
        const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (!ok) return false;
    }
    const QByteArray latin = name.toLatin1();
    return sqlite3_keyword_check(latin.constData(), int(latin.size())) == 0;
}

} // namespace

QString oracleName(const SqlToken &nameToken) {
    return nameToken.kind == SqlToken::QuotedIdentifier ? nameToken.value() : nameToken.text.toUpper();
}

QString sqliteName(const QString &storedName) {
    if (isPlainSqliteWord(storedName)) return storedName;
    QString quoted = storedName;
    // Doubling each double quote keeps it inside the identifier: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString sqliteName(const SqlToken &nameToken) { return sqliteName(oracleName(nameToken)); }

QString sqliteObjectName(const QStringList &storedParts) { return sqliteName(storedParts.join(u'.')); }

QString sqlStringLiteral(const QString &text) {
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

} // namespace nexor::db::sqlite
