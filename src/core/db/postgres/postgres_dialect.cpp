/*
 * Turns the constructs of the translator's Oracle-flavoured SQL into PostgreSQL text. The free
 * functions quote identifiers, map Oracle type declarations and build a guarded CREATE SCHEMA. A
 * private SqlDialect subclass answers the translator's per-construct questions: markers, function
 * names, arithmetic, concatenation, literals and row numbering. postgresDialect hands out its
 * single shared instance. Arithmetic, concatenation and negation look at each operand's FieldType,
 * because a bare bind marker reaches the server with no type, and Oracle's semantics come from
 * functions in the nexor_ora schema.
 */
#include "core/db/postgres/postgres_dialect.h"

#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/translate/syntax.h"

#include <QRegularExpression>

namespace nexor::db::postgres {

using sqlite::SqlDialect;

// Doubles every embedded double quote, then wraps the whole: A"B becomes "A""B". The case is kept,
// so EMP stays "EMP" and matches only a name stored in upper case.
QString quotedName(const QString &storedName) {
    QString quoted = storedName;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// MARIA becomes "maria", the lower-case login the header describes.
QString roleName(const QString &storedName) { return quotedName(storedName.toLower()); }

QString createSchemaStatement(const QString &storedSchema) {
    // The schema name appears twice: as a string literal for the pg_namespace lookup, and as a
    // quoted identifier for CREATE. Both refer to the same case-exact name, and CREATE runs only
    // when the lookup finds nothing.
    return QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = %1) THEN CREATE SCHEMA %2; END IF; END $$")
        .arg(sqlite::sqlStringLiteral(storedSchema), quotedName(storedSchema));
}

QString postgresType(const QString &oracleDeclared) {
    // Captures the type word, the size and the scale. Only digits and one comma may stand in the
    // parentheses: NUMBER(15,2) gives NUMBER, 15 and 2. Anything else fails the match.
    static const QRegularExpression shape(QStringLiteral("^([A-Z0-9_ ]+?)\\s*(\\(([0-9]+)(,([0-9]+))?\\))?$"));
    const QRegularExpressionMatch m = shape.match(oracleDeclared.trimmed().toUpper());
    if (!m.hasMatch()) sqlite::throwUnsupported(QStringLiteral("The data type '%1'").arg(oracleDeclared));
    const QString word = m.captured(1);
    const QString size = m.captured(3);
    const QString scale = m.captured(5);
    // Rebuilds the suffix as "(15,2)", "(100)" or nothing, and each branch below decides whether
    // to keep it.
    const QString arguments = size.isEmpty() ? QString() : u'(' + size + (scale.isEmpty() ? QString() : u',' + scale) + u')';
    if (word == u"NUMBER" || word == u"DECIMAL" || word == u"NUMERIC") return QStringLiteral("numeric") + arguments;
    // The integer words drop any size and always become numeric(38).
    if (word == u"INTEGER" || word == u"INT" || word == u"SMALLINT") return QStringLiteral("numeric(38)");
    if (word == u"FLOAT" || word == u"BINARY_DOUBLE" || word == u"BINARY_FLOAT" || word == u"REAL" || word == u"DOUBLE PRECISION")
        return QStringLiteral("double precision");
    // VARCHAR2 becomes text when no length is given, and VARCHAR2(100) becomes varchar(100).
    if (word == u"VARCHAR2" || word == u"VARCHAR" || word == u"NVARCHAR2")
        return arguments.isEmpty() ? QStringLiteral("text") : QStringLiteral("varchar") + arguments;
    // A CHAR with no length is char(1).
    if (word == u"CHAR" || word == u"NCHAR" || word == u"CHARACTER") return QStringLiteral("char") + (arguments.isEmpty() ? QStringLiteral("(1)") : arguments);
    // Oracle's DATE carries a time of day to the second, hence a timestamp with no fractional
    // digits.
    if (word == u"DATE") return QStringLiteral("timestamp(0)");
    if (word == u"TIMESTAMP") return QStringLiteral("timestamp") + arguments;
    if (word == u"CLOB" || word == u"NCLOB" || word == u"LONG") return QStringLiteral("text");
    if (word == u"BLOB" || word == u"RAW" || word == u"LONG RAW") return QStringLiteral("bytea");
    // Any other word that matched the shape, such as XMLTYPE, is refused here.
    sqlite::throwUnsupported(QStringLiteral("The data type '%1'").arg(oracleDeclared));
}

namespace {

// A bind marker alone: the server is told no type for it, so where a function's overloads
// would leave it open the text says which.
bool isMarker(const QString &sql) {
    // Matches only a whole marker such as $1 or $12. Text like "$1 + 1" is not a bare marker.
    static const QRegularExpression marker(QStringLiteral("^\\$[0-9]+$"));
    return marker.match(sql).hasMatch();
}

// Text as a number, as Oracle converts it where a number is expected.
QString numeric(const QString &sql, FieldType type) {
    // NULL and an untyped bare marker get an explicit numeric cast so the server can pick an
    // overload. For example, ("$2", Unknown) gives CAST($2 AS numeric), ("'5'", Text) gives
    // nexor_ora.to_number('5'), and any other type passes unchanged.
    if (sql == u"NULL" || (type == FieldType::Unknown && isMarker(sql))) return QStringLiteral("CAST(%1 AS numeric)").arg(sql);
    return type == FieldType::Text ? QStringLiteral("nexor_ora.to_number(") + sql + u')' : sql;
}

// Only DateTime operands take the date branches of arithmeticCall.
bool isDate(FieldType type) { return type == FieldType::DateTime; }

class PostgresDialect final : public SqlDialect {
public:
    // marker(3) gives $3, the positional parameter form of libpq.
    QString marker(int n) const override { return u'$' + QString::number(n); }
    QString name(const QString &storedName) const override { return quotedName(storedName); }
    // {"NEXOR","EMP"} becomes "NEXOR"."EMP". Each part is quoted separately, so a dot inside a
    // part stays inside its quotes.
    QString objectName(const QStringList &storedParts) const override {
        QStringList quoted;
        for (const QString &part : storedParts) quoted << quotedName(part);
        return quoted.join(u'.');
    }
    // ORA_-prefixed names lose the prefix and go to nexor_ora in lower case: ORA_ADD_MONTHS
    // becomes nexor_ora.add_months. Names not listed below are returned unchanged.
    QString function(const QString &sqliteName) const override {
        if (sqliteName.startsWith(QStringLiteral("ORA_"))) return QStringLiteral("nexor_ora.") + sqliteName.mid(4).toLower();
        if (sqliteName == u"CHAR") return QStringLiteral("chr");
        if (sqliteName == u"UNICODE") return QStringLiteral("ascii");
        if (sqliteName == u"strftime") return QStringLiteral("nexor_ora.strftime");
        return sqliteName;
    }
    bool typedOperands() const override { return true; }
    QString arithmeticCall(const QString &sqliteName, const QString &left, FieldType leftType, const QString &right,
                           FieldType rightType) const override {
        // The checks run in order. A date on the left, then a date on the right (addition
        // commutes), is passed to add_days. Date minus date is days_between. Date minus n is
        // add_days(d, (- n)).
        const bool add = sqliteName == u"ORA_ADD";
        const bool subtract = sqliteName == u"ORA_SUB";
        if (add && isDate(leftType)) return call(u"add_days", left, numeric(right, rightType));
        if (add && isDate(rightType)) return call(u"add_days", right, numeric(left, leftType));
        if (subtract && isDate(leftType) && isDate(rightType)) return call(u"days_between", left, right);
        if (subtract && isDate(leftType)) return call(u"add_days", left, QStringLiteral("(- ") + numeric(right, rightType) + u')');
        // An Unknown operand can be a date or a number, so the choice is left to the overloads of
        // nexor_ora.add and nexor_ora.sub at run time.
        if ((add || subtract) && (leftType == FieldType::Unknown || rightType == FieldType::Unknown)) {
            // A date or a number, as the values will tell: the overloads choose.
            return call(add ? u"add" : u"sub", numeric(left, leftType), numeric(right, rightType));
        }
        // Typed, non-date operands use the mapped function directly: ORA_MUL(a, b) becomes
        // nexor_ora.mul(a, b).
        return function(sqliteName) + u'(' + numeric(left, leftType) + QStringLiteral(", ") + numeric(right, rightType) + u')';
    }
    // Text and NULL join as they are. A bare marker is cast to text, and any other value goes
    // through nexor_ora.text_of.
    QString concatOperand(const QString &sql, FieldType type) const override {
        if (type == FieldType::Text || sql == u"NULL") return sql;
        if (isMarker(sql)) return QStringLiteral("CAST(%1 AS text)").arg(sql);
        return QStringLiteral("nexor_ora.text_of(") + sql + u')';
    }
    // The result is wrapped in parentheses so it can stand inside a larger expression, and Text is
    // converted the same way numeric() converts it.
    QString negation(const QString &sql, FieldType type) const override {
        return type == FieldType::Text ? QStringLiteral("(- nexor_ora.to_number(") + sql + QStringLiteral("))")
                                       : QStringLiteral("(- CAST(") + sql + QStringLiteral(" AS numeric))");
    }
    QString extreme(bool greatest) const override { return greatest ? QStringLiteral("nexor_ora.greatest") : QStringLiteral("nexor_ora.least"); }
    // Unlike extreme, this uses the server's built-in GREATEST rather than a nexor_ora function.
    QString larger(const QString &a, const QString &b) const override { return QStringLiteral("GREATEST(%1, %2)").arg(a, b); }
    // The comparison is true when both sides are NULL, where plain = would yield NULL.
    QString nullSafeEquals() const override { return QStringLiteral("IS NOT DISTINCT FROM"); }
    // Any value other than CURRVAL yields nextval. The stored name "NEXOR.SEQ_X" becomes
    // nextval('"NEXOR"."SEQ_X"'), a quoted name inside a string literal.
    QString sequenceValue(const QString &storedSequence, const QString &which) const override {
        const QString function = which == u"CURRVAL" ? QStringLiteral("currval") : QStringLiteral("nextval");
        return QStringLiteral("%1(%2)").arg(function, sqlite::sqlStringLiteral(objectName(storedSequence.split(u'.'))));
    }
    QString dateLiteral(const QString &isoText) const override { return QStringLiteral("TIMESTAMP ") + sqlite::sqlStringLiteral(isoText); }
    QString castType(const QString &declared) const override { return postgresType(declared); }
    QString derivedTableAlias() const override { return QStringLiteral("\"ORA$ROWS\""); }
    // A statement that runs without error and returns no rows.
    QString noOperation() const override { return QStringLiteral("SELECT NULL WHERE false"); }
    bool refusesSecondRowOfScalarSubquery() const override { return true; }
    bool expandsRoutines() const override { return false; }
    // A row's place in its table, as text: enough to find the row again while it stays.
    // The server's LIKE takes the backslash as its escape unless told otherwise.
    QString likeWithoutEscape() const override { return QStringLiteral("ESCAPE ''"); }
    // Parameters reach the server untyped; alone, as text, which any value reads as.
    QString markerWithoutContext(const QString &marker) const override { return QStringLiteral("CAST(%1 AS text)").arg(marker); }
    bool locksRows() const override { return true; }
    // The server numbers the rows of a window over the query as they are produced.
    QString rownumCounter() const override { return QStringLiteral("(ROW_NUMBER() OVER ())"); }
    // ctid is the row's physical location in the table, which the server changes when it rewrites
    // the row.
    QString rowIdColumn() const override { return QStringLiteral("CAST(ctid AS text)"); }
    // The name is split at the first dot only: NEXOR.PKG_NEXOR.GET_EMPRESA becomes
    // "NEXOR"."PKG_NEXOR.GET_EMPRESA", so the package stays part of the function name.
    QString routineName(const QString &qualifiedName) const override {
        const qsizetype dot = qualifiedName.indexOf(u'.');
        if (dot < 0) return quotedName(qualifiedName);
        return quotedName(qualifiedName.left(dot)) + u'.' + quotedName(qualifiedName.mid(dot + 1));
    }

private:
    // Prefixes the helper's name with nexor_ora and writes two arguments: call(u"add_days", d, n)
    // gives nexor_ora.add_days(d, n).
    static QString call(QStringView function, const QString &a, const QString &b) {
        return QStringLiteral("nexor_ora.") + function.toString() + u'(' + a + QStringLiteral(", ") + b + u')';
    }
};

} // namespace

const SqlDialect &postgresDialect() {
    // A function-local static is built once, on the first call, and is shared by every caller.
    static const PostgresDialect dialect;
    return dialect;
}

} // namespace nexor::db::postgres
