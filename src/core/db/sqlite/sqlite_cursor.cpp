/*
 * Runs one translated statement or block on a handle and reads its rows. For a single statement,
 * execute binds and steps a statement taken from the handle's cache, and keeps it across runs
 * while the catalog generation stays the same. Several statements, or a block, run inside a
 * savepoint. Rows come out through fetchRow or appendRowTo; each reads the current row and then
 * steps once. step tells the handle when reading starts and stops, and when the statement is done
 * it resets it for reuse or gives it back. bufferRemainingRows copies the rest of the rows out,
 * and both read paths serve those rows first.
 */
#include "core/db/sqlite/sqlite_cursor.h"

#include "core/db/date_time.h"
#include "core/db/row_store.h"
#include "core/db/sqlite/handle_state.h"
#include "core/db/sqlite/engine_errors.h"
#include "core/text.h"

#include <QScopeGuard>
#include <cmath>
#include <sqlite3.h>

namespace nexor::db::sqlite {

namespace {

void bindText(sqlite3_stmt *stmt, int index, const QString &text) {
    if (text.isEmpty()) {
        sqlite3_bind_null(stmt, index);  // the ERP's server takes an empty text as NULL
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // The byte length is passed, so no terminator is needed; TRANSIENT copies the bytes because
    // utf8 is destroyed on return.
    sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void bindValue(sqlite3_stmt *stmt, int index, const BoundValue &bound) {
    const QVariant &v = bound.value;
    const int typeId = v.typeId();
    // The usual keys first: a whole number bound as one, a number as a number.
    if (typeId == QMetaType::LongLong && bound.type == FieldType::Integer) {
        // constData is read as a qint64 only because the type id was just checked to be LongLong,
        // which skips a QVariant conversion.
        sqlite3_bind_int64(stmt, index, *static_cast<const qint64 *>(v.constData()));
        return;
    }
    if (typeId == QMetaType::Double && bound.type == FieldType::Float) {
        sqlite3_bind_double(stmt, index, *static_cast<const double *>(v.constData()));
        return;
    }
    // A null variant binds NULL whatever the declared type.
    if (v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    const bool numeric = typeId == QMetaType::Double || typeId == QMetaType::LongLong || typeId == QMetaType::Int ||
                         typeId == QMetaType::ULongLong;
    switch (bound.type) {
    case FieldType::Integer:
        if (numeric) {
            // A double bound to an Integer is rounded half away from zero: 2.5 becomes 3 and -2.5
            // becomes -3.
            sqlite3_bind_int64(stmt, index, v.typeId() == QMetaType::Double ? qint64(std::llround(v.toDouble())) : v.toLongLong());
            return;
        }
        break;
    case FieldType::Float:
        if (numeric) {
            sqlite3_bind_double(stmt, index, v.toDouble());
            return;
        }
        break;
    case FieldType::DateTime:
        if (numeric) {
            // A number given for a DateTime is taken as a day count and bound as the text that
            // dayCountToIso makes of it.
            bindText(stmt, index, dayCountToIso(v.toDouble()));
            return;
        }
        if (v.typeId() == QMetaType::QDateTime) {
            bindText(stmt, index, dayCountToIso(toDayCount(v.toDateTime())));
            return;
        }
        break;
    case FieldType::Blob:
        if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = v.toByteArray();
            // An empty byte array binds NULL, as an empty text does.
            if (bytes.isEmpty()) sqlite3_bind_null(stmt, index);
            else sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            return;
        }
        break;
    default:
        break;
    }
    // Reached when no typed case bound the value: a double goes through formatNumber, any other
    // value through QVariant::toString, and both are bound as text, where an empty text becomes
    // NULL.
    if (v.typeId() == QMetaType::Double) {
        bindText(stmt, index, formatNumber(v.toDouble()));
        return;
    }
    bindText(stmt, index, v.toString());
}

} // namespace

SqliteCursor::SqliteCursor(std::shared_ptr<HandleState> state, std::shared_ptr<const Translation> translation)
    : m_state(std::move(state)), m_translation(std::move(translation)), m_catalogGeneration(m_state->catalogGeneration()) {}

SqliteCursor::~SqliteCursor() {
    close();
    // A cursor that registered as keeping a statement tells the handle it is gone, so the handle
    // no longer reaches it.
    if (m_keepsStatement) m_state->cursorGone(this);
    // Back to the handle's cache, unless it was compiled against a catalog gone since.
    if (m_stmt && m_statementGeneration == m_state->catalogGeneration()) m_state->release(std::move(m_stmt));
}

QStringList SqliteCursor::parameterNames() const {
    QStringList names;
    for (const SqliteStatement &s : m_translation->statements)
        for (const QString &name : s.parameters)
            if (!names.contains(name, Qt::CaseInsensitive)) names << name;
    return names;
}

bool SqliteCursor::mayRunAgainOn(const std::shared_ptr<HandleState> &state) const {
    // A cursor never runs again on another handle, for a translation that changes the catalog, or
    // for one that is not cacheable.
    if (state != m_state || m_translation->changesCatalog || !m_translation->cacheable) return false;
    // A translation marked ownerOnly runs again only while the session's privileges still make it
    // the owner.
    return m_state->stillCurrent(m_catalogGeneration) && (!m_translation->ownerOnly || m_state->privileges().isOwner());
}

void SqliteCursor::describeColumns(PreparedStatement &stmt) {
    m_columns = stmt.declaredColumns();
    const std::vector<FieldType> &computed = m_translation->columnTypes;
    // Declared types win. A computed type fills only a column whose type is Unknown, and only as
    // far as both lists reach.
    for (std::size_t c = 0; c < m_columns.size() && c < computed.size(); ++c)
        if (m_columns[c].type == FieldType::Unknown) m_columns[c].type = computed[c];
}

void SqliteCursor::bind(sqlite3_stmt *stmt, const SqliteStatement &statement, const ParamLookup &lookup) {
    for (int i = 0; i < statement.parameters.size(); ++i) {
        const QString &name = statement.parameters[i];
        const std::optional<BoundValue> value = lookup(name);
        // A parameter with no value fails before any step, and the error names the parameter.
        if (!value) fail(Fault::ParameterWithoutValue, name);
        // Parameters bind by position, starting at 1 for the first name in the statement's list.
        bindValue(stmt, i + 1, *value);
    }
}

void SqliteCursor::execute(const ParamLookup &lookup) {
    close();
    m_changes = 0;
    sqlite3 *db = m_state->db();
    // A block, or a translation with zero or several statements, goes through runBlock and gives
    // no rows to read.
    if (m_translation->block || m_translation->statements.size() != 1) {
        runBlock(lookup);
    } else {
        const SqliteStatement &statement = m_translation->statements.front();
        // A statement kept from the run before has the columns it had then, unless it was
        // compiled against a catalog gone since.
        if (m_stmt && m_statementGeneration != m_state->catalogGeneration()) m_stmt = PreparedStatement();
        const bool acquired = !m_stmt;
        if (acquired) {
            m_stmt = m_state->acquire(statement.sql);
            m_statementGeneration = m_state->catalogGeneration();
        }
        try {
            bind(m_stmt.get(), statement, lookup);
        } catch (...) {
            // After a failed bind the statement goes back to the cache and the cursor holds none,
            // so the next run acquires a fresh one.
            m_state->release(std::move(m_stmt));
            throw;
        }
        // Columns are described only for a statement acquired in this run; a kept statement keeps
        // the description it got before.
        if (acquired) describeColumns(m_stmt);
        // Only a statement that writes outside an explicit transaction calls drainReaders first; a
        // read, or a write inside an open transaction, steps at once.
        if (!sqlite3_stmt_readonly(m_stmt.get()) && sqlite3_get_autocommit(db)) m_state->drainReaders(this);
        step();
        // The change count is taken only when the first step gave no row.
        if (!m_reading) m_changes = sqlite3_changes64(db);
    }
    // The handle is told after any run that changed the catalog, which moves its catalog
    // generation on; statements and cursors check that generation before they are reused.
    if (m_translation->changesCatalog) m_state->catalogChanged();
}

void SqliteCursor::runBlock(const ParamLookup &lookup) {
    sqlite3 *db = m_state->db();
    m_state->drainReaders(this);
    auto run = [db](const char *sql) { execSql(db, sql); };
    // The savepoint makes the block all or nothing, both inside and outside an open transaction: a
    // failing statement undoes the statements before it.
    run("SAVEPOINT nexor_block");
    try {
        for (const SqliteStatement &statement : m_translation->statements) {
            PreparedStatement stmt = m_state->acquire(statement.sql);
            // Each statement goes back to the cache after its run, whether it failed or not.
            const auto giveBack = qScopeGuard([&] { m_state->release(std::move(stmt)); });
            bind(stmt.get(), statement, lookup);
            int rc;
            // Any rows a statement of the block returns are stepped through and dropped.
            while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) throwSqliteError(db, sqlite3_reset(stmt.get()), stmt.get());
            m_changes += sqlite3_changes64(db);
        }
    } catch (...) {
        // Rolls back to the savepoint and then releases it, so the savepoint is gone either way.
        // The result is ignored so that the first error is the one rethrown.
        sqlite3_exec(db, "ROLLBACK TO nexor_block; RELEASE nexor_block", nullptr, nullptr, nullptr);
        throw;
    }
    run("RELEASE nexor_block");
}

void SqliteCursor::step() {
    const int rc = sqlite3_step(m_stmt.get());
    // The handle is told when the cursor starts and stops reading, not at every row.
    if (rc == SQLITE_ROW) {
        if (!m_reading) {
            m_reading = true;
            m_state->cursorReading(this);
        }
        return;
    }
    if (m_reading) {
        m_reading = false;
        m_state->cursorDone(this);
    }
    if (rc == SQLITE_DONE) {
        keepStatement();
        return;
    }
    // The failed statement is moved out, so the cursor holds none; the guard gives it back to the
    // cache while throwSqliteError's exception unwinds.
    PreparedStatement stmt = std::move(m_stmt);
    const int error = sqlite3_reset(stmt.get());  // the specific error of the failed step
    const auto giveBack = qScopeGuard([&] { m_state->release(std::move(stmt)); });
    throwSqliteError(m_state->db(), error, stmt.get());
}

// setValue reuses a slot that held a value of the same type, which is the rule when a
// query's rows are read into recycled storage.
void SqliteCursor::readRow(QVariant *row) const {
    sqlite3_stmt *const stmt = m_stmt.get();
    const int count = int(m_columns.size());
    for (int c = 0; c < count; ++c) {
        switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
            // A whole number in a Float column is read as a double, so a stored 3 arrives as 3.0,
            // the same type as 3.5.
            if (m_columns[std::size_t(c)].type == FieldType::Float) row[c].setValue(sqlite3_column_double(stmt, c));
            else row[c].setValue(qint64(sqlite3_column_int64(stmt, c)));
            break;
        case SQLITE_FLOAT:
            row[c].setValue(sqlite3_column_double(stmt, c));
            break;
        case SQLITE_TEXT: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            const int bytes = sqlite3_column_bytes(stmt, c);
            if (m_columns[std::size_t(c)].type == FieldType::DateTime) {
                // Only text that parses as an ISO date becomes a day count; any other text in a
                // DateTime column stays text.
                if (auto day = isoToDayCount(QLatin1StringView(text, bytes))) {
                    row[c].setValue(*day);
                    break;
                }
            }
            row[c].setValue(QString::fromUtf8(text, bytes));
            break;
        }
        case SQLITE_BLOB: {
            const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, c));
            row[c].setValue(QByteArray(data, sqlite3_column_bytes(stmt, c)));
            break;
        }
        default:
            // A NULL cell clears the slot to an invalid QVariant.
            row[c] = QVariant();
        }
    }
}

bool SqliteCursor::fetchRow(QVariant *row) {
    if (!m_buffered.empty()) {
        QVariantList &front = m_buffered.front();
        // Buffered values are moved, not copied, because the row is popped next.
        for (qsizetype c = 0; c < front.size(); ++c) row[c] = std::move(front[c]);
        m_buffered.pop_front();
        return true;
    }
    // When the cursor is not reading, the last step gave no row and the result is used up.
    if (!m_reading) return false;
    readRow(row);
    // Stepping after the read leaves m_reading telling whether another row is ready for the next
    // call.
    step();
    return true;
}

bool SqliteCursor::appendRowTo(RowStore &rows) {
    if (!m_buffered.empty()) {
        rows.appendRow(m_buffered.front());
        m_buffered.pop_front();
        return true;
    }
    if (!m_reading) return false;
    sqlite3_stmt *const stmt = m_stmt.get();
    const int count = int(m_columns.size());
    rows.beginRow();
    for (int c = 0; c < count; ++c) {
        // One call into the statement per cell: the value's own accessors take no lock, and
        // the handle is used by one thread at a time.
        sqlite3_value *const value = sqlite3_column_value(stmt, c);
        switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            if (m_columns[std::size_t(c)].type == FieldType::Float) rows.putFloat(c, sqlite3_value_double(value));
            else rows.putInteger(c, sqlite3_value_int64(value));
            break;
        case SQLITE_FLOAT:
            rows.putFloat(c, sqlite3_value_double(value));
            break;
        case SQLITE_TEXT: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
            const int bytes = sqlite3_value_bytes(value);
            if (m_columns[std::size_t(c)].type == FieldType::DateTime) {
                if (auto day = isoToDayCount(QLatin1StringView(text, bytes))) {
                    rows.putFloat(c, *day);
                    break;
                }
            }
            rows.putText(c, text, bytes);
            break;
        }
        case SQLITE_BLOB: {
            const auto *data = static_cast<const char *>(sqlite3_value_blob(value));
            rows.putBytes(c, data, sqlite3_value_bytes(value));
            break;
        }
        default:
            break;  // the row starts as NULL
        }
    }
    try {
        step();
    } catch (...) {
        rows.dropLast();  // a read that fails gives no row
        throw;
    }
    return true;
}

void SqliteCursor::bufferRemainingRows() {
    // Copies every remaining row out until the statement completes; fetchRow and appendRowTo serve
    // these rows before they step again.
    while (m_reading) {
        QVariantList row(qsizetype(m_columns.size()));
        readRow(row.data());
        m_buffered.push_back(std::move(row));
        step();
    }
}

void SqliteCursor::close() {
    // Buffered rows that were never read are dropped too.
    m_buffered.clear();
    // A cursor past its last row already kept or gave back its statement in step.
    if (!m_reading) return;
    m_reading = false;
    m_state->cursorDone(this);
    keepStatement();
}

void SqliteCursor::keepStatement() {
    if (!m_state->keepsStatements()) {
        m_state->release(std::move(m_stmt));  // finalized
        return;
    }
    // Its bindings stay until the next run binds every parameter again.
    sqlite3_reset(m_stmt.get());
    // The cursor registers with the handle only once, which lets the handle call
    // finalizeKeptStatement on it later.
    if (!m_keepsStatement) {
        m_state->cursorKeepsStatement(this);
        m_keepsStatement = true;
    }
}

void SqliteCursor::finalizeKeptStatement() {
    // A statement in the middle of a read is left alone. Only one resting between runs is
    // finalized, and the next execute then acquires a new one.
    if (!m_reading) m_stmt = PreparedStatement();
}

} // namespace nexor::db::sqlite
