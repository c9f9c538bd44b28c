/*
 * Runs one translated statement on a ServerSession and turns the server's text results into typed
 * values. execute chooses among several paths: a block of statements run together, a one-off run
 * for text that is not cacheable or that changes the catalog, a prepared statement run without
 * rows or read whole, or a server cursor read in batches. A result that fits in the first batch
 * marks its prepared statement for reading whole next time, and a whole read of more than
 * kLargeResult rows switches it back to a cursor. nextRow walks the current batch, then any
 * batches bufferRemainingRows kept, then fetches more while the cursor is open. fetchRow and
 * appendRowTo convert each column by the type describeColumns chose.
 */
#include "core/db/postgres/server_cursor.h"

#include "core/db/date_time.h"
#include "core/db/row_store.h"
#include "core/text.h"

#include <charconv>
#include <cmath>
#include <libpq-fe.h>
#include <utility>

namespace nexor::db::postgres {

namespace {

// Type Oids of the server's built-in types (pg_type.dat).
enum : unsigned int {
    kBool = 16, kBytea = 17, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26,
    kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114,
    kTimestampTz = 1184, kNumeric = 1700,
};

// The first batch is what a grid shows first; later ones are larger, for reading through.
constexpr int kFirstBatch = 100;
// The first FETCH asks for kFirstBatch rows and sets m_nextBatch to this for every FETCH after it.
constexpr int kLaterBatch = 5000;
// A statement read whole that gives more rows than this goes back to a cursor.
constexpr int kLargeResult = 1000;

// Accepts only text that parses completely. For example "1.5x" fails because end stops before the
// 'x'.
std::optional<double> toDouble(const char *text, int length) {
    double value = 0;
    const auto [end, error] = std::from_chars(text, text + length, value);
    if (error != std::errc() || end != text + length) return std::nullopt;
    return value;
}

// Integer text that does not parse completely is retried as a double and rounded with llround. For
// example "12.5" gives 13, and "1e3" (from_chars stops after "1") gives 1000. Non-finite or
// unparsable text gives nullopt, and callers then keep the column as text.
std::optional<qint64> toInteger(const char *text, int length) {
    qint64 value = 0;
    const auto [end, error] = std::from_chars(text, text + length, value);
    if (error != std::errc() || end != text + length) {
        const std::optional<double> d = toDouble(text, length);
        if (!d || !std::isfinite(*d)) return std::nullopt;
        return qint64(std::llround(*d));
    }
    return value;
}

// A date, timestamp or timestamptz in ISO form; the zone of a timestamptz is left out: the
// ERP's dates have none.
std::optional<DateTime> toDayCount(const char *text, int length) {
    // The scan starts at index 19, past the fixed "YYYY-MM-DD HH:MM:SS" part, so the date's own
    // '-' signs are never taken for a zone. The first '+' or '-' after that cuts the zone off. A
    // date-only value of 10 characters is passed on whole.
    int end = length;
    for (int i = 19; i < length; ++i)
        if (text[i] == '+' || text[i] == '-') {
            end = i;
            break;
        }
    return isoToDayCount(QLatin1StringView(text, end));
}

// Reads both bytea output forms: the "\x" hex form is decoded directly, and anything else goes
// through libpq's unescaping, whose buffer is copied and then freed with PQfreemem.
QByteArray fromBytea(const char *text, int length) {
    if (length >= 2 && text[0] == '\\' && text[1] == 'x') return QByteArray::fromHex(QByteArray::fromRawData(text + 2, length - 2));
    size_t size = 0;
    unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
    QByteArray bytes(reinterpret_cast<const char *>(raw), qsizetype(size));
    PQfreemem(raw);
    return bytes;
}

// to_chars without a precision writes the shortest text that reads back as the same double. If the
// 32-byte buffer were ever too small, 17 significant digits are used instead.
QByteArray numberText(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? QByteArray(buffer, end - buffer) : QByteArray::number(value, 'g', 17);
}

bool isNumber(const QVariant &v) {
    const int t = v.typeId();
    return t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::ULongLong ||
           t == QMetaType::UInt || t == QMetaType::Float;
}

} // namespace

FieldType fieldTypeOfOid(unsigned int oid) {
    switch (oid) {
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return FieldType::Integer;
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return FieldType::Float;
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        return FieldType::DateTime;
    case kBytea:
        return FieldType::Blob;
    case kText:
    case kVarchar:
    case kBpchar:
    case kName:
        return FieldType::Text;
    default:
        return FieldType::Text;  // the server's text of any other type
    }
}

// Appends one parameter in libpq's four parallel arrays. An empty data means NULL. Type 0 lets the
// server infer the type, and format 0 is text. The value pointer is left null here and filled in
// by bindAll once every value is appended.
void bindValue(BoundParams &params, const BoundValue &bound) {
    const QVariant &v = bound.value;
    QByteArray data;  // empty: NULL
    unsigned int type = 0;
    int format = 0;
    if (!v.isNull()) {
        switch (bound.type) {
        case FieldType::Integer:
            // Doubles are rounded rather than truncated: 2.5 is sent as "3". A non-number leaves
            // data empty and falls through to the text path below.
            if (isNumber(v))
                data = v.typeId() == QMetaType::Double ? QByteArray::number(qint64(std::llround(v.toDouble())))
                                                       : QByteArray::number(v.toLongLong());
            break;
        case FieldType::Float:
            // Non-finite doubles are sent as the text NaN.
            if (isNumber(v)) data = std::isfinite(v.toDouble()) ? numberText(v.toDouble()) : QByteArray("NaN");
            break;
        case FieldType::DateTime:
            if (isNumber(v)) data = dayCountToIso(v.toDouble()).toLatin1();
            else if (v.typeId() == QMetaType::QDateTime) data = dayCountToIso(nexor::db::toDayCount(v.toDateTime())).toLatin1();
            break;
        // A blob goes in binary format with the bytea Oid. Because type is then non-zero, an empty
        // array skips the text fallback and stays NULL.
        case FieldType::Blob:
            if (v.typeId() == QMetaType::QByteArray) {
                data = v.toByteArray();  // no bytes: NULL
                type = kBytea;
                format = 1;
            }
            break;
        default:
            break;
        }
        // Reached when no typed case produced bytes. A value whose text is empty therefore stays
        // NULL.
        if (data.isEmpty() && type == 0) {
            // Text, and values of any other kind, as text: the empty text is NULL, as the ERP's
            // server stores it.
            data = v.typeId() == QMetaType::Double ? formatNumber(v.toDouble()).toUtf8() : v.toString().toUtf8();
        }
    }
    params.data.push_back(data);
    params.types.push_back(type);
    params.formats.push_back(format);
    params.lengths.push_back(int(data.size()));
    params.values.push_back(nullptr);
}

ServerCursor::ServerCursor(std::shared_ptr<ServerSession> session, std::shared_ptr<const PostgresTranslation> translation)
    : m_session(std::move(session)), m_translation(std::move(translation)) {}

ServerCursor::~ServerCursor() {
    try {
        close();
    } catch (...) {
        // A destructor has no one to tell.
    }
}

// Names are gathered across all statements and kept once, case-insensitively, in the spelling
// first seen.
QStringList ServerCursor::parameterNames() const {
    QStringList names;
    for (const PostgresStatement &s : m_translation->statements)
        for (const QString &name : s.parameters)
            if (!names.contains(name, Qt::CaseInsensitive)) names << name;
    return names;
}

namespace {

// Named parameters come first, in the statement's order, then the fixed values as text, so
// positions match the statement's placeholders. A name without a value throws through fail before
// anything is sent.
BoundParams bindAll(const PostgresStatement &statement, const ParamLookup &lookup) {
    BoundParams params;
    for (const QString &name : statement.parameters) {
        const std::optional<BoundValue> value = lookup(name);
        if (!value) fail(Fault::ParameterWithoutValue, name);
        bindValue(params, *value);
    }
    for (const QVariant &fixed : statement.fixedValues) bindValue(params, BoundValue{fixed, FieldType::Text});
    // Pointers into data only once data no longer grows.
    for (std::size_t i = 0; i < params.data.size(); ++i)
        params.values[i] = params.data[i].isEmpty() ? nullptr : params.data[i].constData();
    return params;
}

// Only a leading DELETE is told apart, so that a foreign-key error can be worded as a remaining
// child rather than a missing parent.
StatementKind kindOf(const QString &sql) {
    return sql.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive) ? StatementKind::Delete : StatementKind::Other;
}

} // namespace

// Every call first closes any earlier cursor and clears the previous columns, counts and lost
// reason, so a cursor can be executed again with new parameters.
void ServerCursor::execute(const ParamLookup &lookup) {
    close();
    m_changes = 0;
    m_columns.clear();
    m_oids.clear();
    m_lost.clear();
    ServerSession &session = *m_session;
    session.checkAlive();
    const auto &statements = m_translation->statements;
    // A block, or a translation of zero or several statements, runs in one round trip through
    // runBlock. rowsAffected is then the block's total and no rows are read.
    if (m_translation->block || statements.size() != 1) {
        std::vector<BoundParams> params;
        params.reserve(statements.size());
        std::vector<Command> commands;
        for (const PostgresStatement &s : statements) {
            params.push_back(bindAll(s, lookup));
            commands.push_back(Command{s.sql.toUtf8(), &params.back(), nullptr, kindOf(s.sql)});
        }
        m_changes = session.runBlock(commands);
        if (m_translation->changesCatalog) session.catalogChanged();
        return;
    }
    const PostgresStatement &statement = statements.front();
    const BoundParams params = bindAll(statement, lookup);
    const QByteArray sql = statement.sql.toUtf8();
    const StatementKind kind = kindOf(statement.sql);
    if (!m_translation->cacheable || m_translation->changesCatalog) {
        // Text with a secret is never kept on the server; DDL changes what a prepared
        // statement would have been planned against.
        Result result = session.runStatement(Command{sql, &params, nullptr, kind}, true);
        if (m_translation->changesCatalog) session.catalogChanged();
        if (PQnfields(result.get()) > 0) {
            describeColumns(result.get());
            takeBatch(std::move(result));
        } else {
            m_changes = QByteArray(PQcmdTuples(result.get())).toLongLong();
        }
        return;
    }
    // Prepared statements are cached by the session under their types and text. The flags set on
    // them here (smallResults) therefore carry over to the next execute of the same text.
    PreparedStatement &prepared = session.prepare(sql, params);
    if (prepared.columns == 0) {
        const Result result = session.runStatement(Command{sql, &params, &prepared, kind}, true);
        m_changes = QByteArray(PQcmdTuples(result.get())).toLongLong();
        return;
    }
    // For example, a query whose first cursor read gave 40 rows has smallResults set and is read
    // whole next time. If such a whole read later returns 1500 rows, smallResults is cleared and
    // the next run goes back to a cursor.
    if (!prepared.cursorable || prepared.smallResults) {
        Result result = session.runStatement(Command{sql, &params, &prepared, kind}, false);
        if (PQntuples(result.get()) > kLargeResult) prepared.smallResults = false;
        describeColumns(result.get());
        takeBatch(std::move(result));
        return;
    }
    m_name = session.newCursorName();
    Result first = session.declareCursor(*this, m_name, prepared, sql, params, kFirstBatch);
    // Set before anything else can throw, so that close, and the destructor through it, tell the
    // session to close the cursor declareCursor registered.
    m_open = true;
    describeColumns(first.get());
    // Fewer rows than asked for means the server has no more, so the cursor is closed at once and
    // the statement is marked for reading whole.
    const bool complete = PQntuples(first.get()) < kFirstBatch;
    takeBatch(std::move(first));
    if (complete) {
        prepared.smallResults = true;
        m_open = false;
        session.closeCursor(*this);
    }
    m_nextBatch = kLaterBatch;
}

void ServerCursor::describeColumns(const pg_result *result) {
    const int count = PQnfields(result);
    const std::vector<FieldType> &computed = m_translation->columnTypes;
    m_columns.reserve(std::size_t(count));
    for (int c = 0; c < count; ++c) {
        const unsigned int oid = PQftype(result, c);
        FieldType type = fieldTypeOfOid(oid);
        // A type the translation worked out wins over the Oid's. The Oid itself is kept anyway for
        // the bool and bytea handling in the readers.
        if (std::size_t(c) < computed.size() && computed[std::size_t(c)] != FieldType::Unknown) type = computed[std::size_t(c)];
        m_columns.push_back(ColumnInfo{QString::fromUtf8(PQfname(result, c)), type});
        m_oids.push_back(oid);
    }
}

void ServerCursor::takeBatch(Result batch) {
    m_batch = std::move(batch);
    m_batchRows = PQntuples(m_batch.get());
    m_row = -1;
}

bool ServerCursor::nextRow() {
    // The order matters: buffered batches come before the lost reason, so rows already read from
    // the server are still delivered. The reason is thrown once, and std::exchange clears it. A
    // FETCH that returns fewer than m_nextBatch rows ends the cursor on the server.
    while (++m_row >= m_batchRows) {
        if (!m_buffered.empty()) {
            takeBatch(std::move(m_buffered.front()));
            m_buffered.pop_front();
            continue;
        }
        if (!m_lost.isEmpty()) throw DatabaseError(std::exchange(m_lost, QString()));
        if (!m_open) {
            m_batch.reset();
            m_batchRows = 0;
            return false;
        }
        const int wanted = m_nextBatch;
        takeBatch(m_session->fetch(*this, wanted));
        if (m_batchRows < wanted) {
            m_open = false;
            m_session->closeCursor(*this);
        }
    }
    return true;
}

// values must hold columnCount entries. A column that fails its typed parse is delivered as its
// text rather than failing the row.
bool ServerCursor::fetchRow(QVariant *values) {
    if (!nextRow()) return false;
    pg_result *r = m_batch.get();
    for (int c = 0; c < int(m_columns.size()); ++c) {
        if (PQgetisnull(r, m_row, c)) {
            values[c] = QVariant();
            continue;
        }
        const char *text = PQgetvalue(r, m_row, c);
        const int length = PQgetlength(r, m_row, c);
        const unsigned int oid = m_oids[std::size_t(c)];
        switch (m_columns[std::size_t(c)].type) {
        case FieldType::Integer:
            // The server's bool text is "t" or "f", read here as 1 or 0.
            if (oid == kBool) values[c] = qint64(text[0] == 't' ? 1 : 0);
            else if (const auto i = toInteger(text, length)) values[c] = *i;
            else values[c] = QString::fromUtf8(text, length);
            continue;
        case FieldType::Float:
            if (const auto d = toDouble(text, length)) values[c] = *d;
            else values[c] = QString::fromUtf8(text, length);
            continue;
        case FieldType::DateTime:
            if (const auto d = postgres::toDayCount(text, length)) values[c] = *d;
            else values[c] = QString::fromUtf8(text, length);
            continue;
        case FieldType::Blob:
            values[c] = oid == kBytea ? fromBytea(text, length) : QByteArray(text, length);
            continue;
        default:
            // Text columns give NULL for the empty string, matching bindValue, which sends empty
            // text as NULL.
            values[c] = length == 0 ? QVariant() : QVariant(QString::fromUtf8(text, length));
        }
    }
    return true;
}

// Uses the same conversions as fetchRow, written into RowStore's current row instead of QVariants.
bool ServerCursor::appendRowTo(RowStore &rows) {
    if (!nextRow()) return false;
    pg_result *r = m_batch.get();
    rows.beginRow();
    for (int c = 0; c < int(m_columns.size()); ++c) {
        if (PQgetisnull(r, m_row, c)) continue;  // the row starts as NULL
        const char *text = PQgetvalue(r, m_row, c);
        const int length = PQgetlength(r, m_row, c);
        const unsigned int oid = m_oids[std::size_t(c)];
        switch (m_columns[std::size_t(c)].type) {
        case FieldType::Integer:
            if (oid == kBool) rows.putInteger(c, text[0] == 't' ? 1 : 0);
            else if (const auto i = toInteger(text, length)) rows.putInteger(c, *i);
            else rows.putText(c, text, length);
            break;
        case FieldType::Float:
            if (const auto d = toDouble(text, length)) rows.putFloat(c, *d);
            else rows.putText(c, text, length);
            break;
        case FieldType::DateTime:
            if (const auto d = postgres::toDayCount(text, length)) rows.putFloat(c, *d);
            else rows.putText(c, text, length);
            break;
        case FieldType::Blob:
            if (oid == kBytea) {
                const QByteArray bytes = fromBytea(text, length);
                rows.putBytes(c, bytes.constData(), bytes.size());
            } else {
                rows.putBytes(c, text, length);
            }
            break;
        default:
            if (length > 0) rows.putText(c, text, length);  // the ERP's server has no empty text
        }
    }
    return true;
}

// Called before a rollback that would destroy the cursor. FETCH ALL (0 rows asked) takes what
// remains, and the cursor is then dropped from the session's list without a CLOSE, since the
// rollback ends it on the server. nextRow reads the kept batch after the current one.
void ServerCursor::bufferRemainingRows() {
    if (!m_open) return;
    Result rest = m_session->fetch(*this, 0);
    m_open = false;
    m_session->m_cursors.erase(std::remove(m_session->m_cursors.begin(), m_session->m_cursors.end(), this),
                               m_session->m_cursors.end());
    m_buffered.push_back(std::move(rest));
}

void ServerCursor::lose(const QString &why) { m_lost = why; }

// Local rows are dropped whether or not the server cursor is still open. The CLOSE is sent only
// for an open one.
void ServerCursor::close() {
    m_batch.reset();
    m_batchRows = 0;
    m_row = -1;
    m_buffered.clear();
    if (!m_open) return;
    m_open = false;
    m_session->closeCursor(*this);
}

} // namespace nexor::db::postgres
