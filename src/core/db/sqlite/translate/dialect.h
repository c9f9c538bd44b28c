#pragma once

#include "core/db/field_type.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The engine a translated statement is written for. The translator reads the Oracle text into
// one tree and walks it once; where the engines spell a thing differently (names, bind
// markers, the engine's own functions, date arithmetic, sequences) the walker asks the
// dialect in its scope. SQLite's dialect is the default; the server's lives in db/postgres.
namespace nexor::db {
struct SqlToken;
}

namespace nexor::db::sqlite {

class SqlDialect {
public:
    virtual ~SqlDialect() = default;

    // The marker of the n-th bind parameter (n from 1).
    virtual QString marker(int n) const = 0;
    // A column, alias or other unqualified name as Oracle stores it.
    virtual QString name(const QString &storedName) const = 0;
    QString name(const SqlToken &nameToken) const;
    // A table or view named by its stored parts (SCHEMA, TABLE).
    virtual QString objectName(const QStringList &storedParts) const = 0;

    // The spelling of one of the functions the writer calls by their SQLite names (ORA_SUBSTR,
    // ORA_SYSDATE, CHAR, UNICODE, strftime, ...), the built-ins with Oracle's meaning.
    virtual QString function(const QString &sqliteName) const = 0;
    // An Oracle + - * / (ORA_ADD, ORA_SUB, ORA_MUL, ORA_DIV) of two operands of the types given,
    // where it is not the engine's own operator on two known numbers.
    virtual QString arithmeticCall(const QString &sqliteName, const QString &left, FieldType leftType, const QString &right,
                                   FieldType rightType) const = 0;
    // True when the engine's operator functions take typed operands, so each step of a
    // chain (a || b + c) is written as a call around the value before it.
    virtual bool typedOperands() const = 0;
    // One operand of an Oracle || (which ignores NULL), as the concatenation takes it.
    virtual QString concatOperand(const QString &sql, FieldType type) const = 0;
    // -x where x is not known to be a number.
    virtual QString negation(const QString &sql, FieldType type) const = 0;
    // GREATEST or LEAST of several values: NULL when one of them is NULL.
    virtual QString extreme(bool greatest) const = 0;
    // The larger of two numbers (for a ROWNUM bound).
    virtual QString larger(const QString &a, const QString &b) const = 0;
    // The null-safe equality that DECODE compares with.
    virtual QString nullSafeEquals() const = 0;
    // sequence.NEXTVAL or CURRVAL (which: "NEXTVAL" or "CURRVAL").
    virtual QString sequenceValue(const QString &storedSequence, const QString &which) const = 0;
    // A date literal from its ISO text.
    virtual QString dateLiteral(const QString &isoText) const = 0;
    // An Oracle type as CAST writes it, from the type the translator declares (NUMBER(15,2)).
    virtual QString castType(const QString &declared) const = 0;
    // The alias a subquery in FROM takes when the text gives none (empty: none needed).
    virtual QString derivedTableAlias() const = 0;
    // A statement that does nothing.
    virtual QString noOperation() const = 0;
    // True when the engine itself refuses a second row of a scalar subquery.
    virtual bool refusesSecondRowOfScalarSubquery() const = 0;
    // True when package functions are expanded in place (their bodies are the catalog's
    // text); false when the engine has them as stored functions, called by name.
    virtual bool expandsRoutines() const = 0;
    // True when SELECT ... FOR UPDATE locks the rows it reads (the embedded engine has one
    // connection to a file and drops the clause).
    virtual bool locksRows() const = 0;
    // ROWNUM in a statement's own select list: its rows numbered as they are produced.
    virtual QString rownumCounter() const = 0;
    // What ROWID reads where the engine has no column of that name; empty where it has.
    virtual QString rowIdColumn() const = 0;
    // What follows a LIKE without ESCAPE so that no character escapes (Oracle has no default).
    virtual QString likeWithoutEscape() const = 0;
    // A bind marker where nothing around it tells its type (x IS NULL, a select list item).
    virtual QString markerWithoutContext(const QString &marker) const = 0;
    // A stored routine called by name (SCHEMA.PACKAGE.ROUTINE), where it is not expanded.
    virtual QString routineName(const QString &qualifiedName) const = 0;
};

// SQLite's dialect: the engine functions registered by db/sqlite/functions.
const SqlDialect &sqliteDialect();

} // namespace nexor::db::sqlite
