/*
 * Supplies the SQLite spelling for each choice that the shared translator leaves to a dialect.
 * Most answers pass the text through unchanged or defer to the shared helpers sqliteName,
 * sqliteObjectName and sqlStringLiteral. Oracle-specific behaviour is written as calls to ORA_
 * functions, so negation, sequences and ROWNUM become such calls. A single stateless instance is
 * built on first use and returned by reference.
 */
#include "core/db/sqlite/translate/dialect.h"

#include "core/db/sqlite/translate/syntax.h"

namespace nexor::db::sqlite {

// Reduces the token to its stored form with oracleName, then calls the virtual overload, so each
// dialect spells token names through its own string rule.
QString SqlDialect::name(const SqlToken &nameToken) const { return name(oracleName(nameToken)); }

namespace {

class SqliteDialect final : public SqlDialect {
public:
    // Numbered markers: parameter 3 is written ?3.
    QString marker(int n) const override { return u'?' + QString::number(n); }
    QString name(const QString &storedName) const override { return sqliteName(storedName); }
    QString objectName(const QStringList &storedParts) const override { return sqliteObjectName(storedParts); }
    QString function(const QString &sqliteName) const override { return sqliteName; }
    QString arithmeticCall(const QString &sqliteName, const QString &left, FieldType, const QString &right, FieldType) const override {
        return sqliteName + u'(' + left + QStringLiteral(", ") + right + u')';
    }
    bool typedOperands() const override { return false; }
    QString concatOperand(const QString &sql, FieldType) const override { return sql; }
    // Written as subtraction from zero through ORA_SUB rather than as a unary minus on an operand
    // not known to be numeric.
    QString negation(const QString &sql, FieldType) const override { return QStringLiteral("ORA_SUB(0, ") + sql + u')'; }
    QString extreme(bool greatest) const override { return greatest ? QStringLiteral("MAX") : QStringLiteral("MIN"); }
    QString larger(const QString &a, const QString &b) const override { return QStringLiteral("MAX(%1, %2)").arg(a, b); }
    // IS treats two NULLs as equal, which is the comparison DECODE needs.
    QString nullSafeEquals() const override { return QStringLiteral("IS"); }
    QString sequenceValue(const QString &storedSequence, const QString &which) const override {
        // The which argument becomes part of the function name: NEXTVAL on a sequence gives
        // ORA_NEXTVAL, with the stored sequence name passed as a string literal.
        return QStringLiteral("ORA_%1(%2)").arg(which, sqlStringLiteral(storedSequence));
    }
    QString dateLiteral(const QString &isoText) const override { return sqlStringLiteral(isoText); }
    QString castType(const QString &declared) const override { return declared; }
    QString derivedTableAlias() const override { return {}; }
    // The WHERE is always false, so this SELECT yields no rows.
    QString noOperation() const override { return QStringLiteral("SELECT NULL WHERE 0"); }
    bool refusesSecondRowOfScalarSubquery() const override { return false; }
    bool expandsRoutines() const override { return true; }
    QString rowIdColumn() const override { return {}; }
    bool locksRows() const override { return false; }
    QString rownumCounter() const override { return QStringLiteral("ORA_ROWNUM(0)"); }
    QString likeWithoutEscape() const override { return {}; }
    QString markerWithoutContext(const QString &marker) const override { return marker; }
    QString routineName(const QString &qualifiedName) const override { return sqliteName(qualifiedName); }
};

} // namespace

const SqlDialect &sqliteDialect() {
    // A function-local static is initialized once, on the first call, and the same object is
    // returned to every caller.
    static const SqliteDialect dialect;
    return dialect;
}

} // namespace nexor::db::sqlite
