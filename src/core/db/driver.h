#pragma once

#include "core/db/field_type.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace nexor::db {

class ConnectionParams;
class RowStore;

struct ColumnInfo {
    QString name;
    // The declared column type, or the type of the expression that computes it; Unknown when
    // neither tells.
    FieldType type = FieldType::Unknown;
};

// A value bound to a statement's parameter.
struct BoundValue {
    QVariant value;  // null QVariant is SQL NULL; DateTime values are day counts (double)
    FieldType type = FieldType::Text;
};

using ParamLookup = std::function<std::optional<BoundValue>(const QString &name)>;

// One statement's cursor (one prepared text, possibly several engine statements for a block).
// Values come out as the engine holds them: null, qint64, double, QString or QByteArray;
// declared DATE columns come out as day counts and declared NUMBER columns as doubles.
class Cursor {
public:
    virtual ~Cursor() = default;

    virtual QStringList parameterNames() const = 0;
    // Binds every parameter through lookup (a name it cannot resolve is an error) and runs the
    // statement up to its first row, or to its end for statements without rows.
    virtual void execute(const ParamLookup &lookup) = 0;
    virtual int columnCount() const = 0;
    virtual ColumnInfo column(int index) const = 0;
    // Next row into values[0 .. columnCount()-1]; false when there are no more rows.
    virtual bool fetchRow(QVariant *values) = 0;
    // The next row appended to rows, which has columnCount() columns; false when there are no
    // more rows (nothing appended).
    virtual bool appendRowTo(RowStore &rows) = 0;
    virtual qint64 rowsAffected() const = 0;
    // Releases the engine statement; the cursor may be executed again.
    virtual void close() = 0;
};

// A connection to one database engine: login with a parameter list, or attach to a handle
// owned by someone else; transactions on the session.
class Driver {
public:
    virtual ~Driver() = default;

    virtual void login(const ConnectionParams &params) = 0;
    virtual void attach(void *nativeHandle) = 0;
    virtual void detach() = 0;  // forgets a borrowed handle without closing it
    virtual void close() = 0;   // closes an owned handle, forgets a borrowed one
    virtual bool isOpen() const = 0;
    virtual void *nativeHandle() const = 0;

    virtual bool inTransaction() const = 0;
    virtual void startTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    virtual std::unique_ptr<Cursor> prepare(const QString &sql) = 0;
    // True when a closed cursor that prepare gave may be executed again for its text instead
    // of preparing the text anew: the session and everything the cursor was prepared against
    // are still the same, and the cursor describes the columns it described before. An engine
    // that does not tell prepares again.
    virtual bool mayRunAgain(const Cursor &cursor) { (void)cursor; return false; }

    // For an engine that connects again by itself after losing its connection (a server that
    // restarted): what sets the session up again, as after logging in. Set before login.
    virtual void setAfterReconnect(std::function<void()> hook) { (void)hook; }
};

} // namespace nexor::db
