/*
 * Hands out sequence numbers from blocks reserved in a separate ledger database. next looks up the
 * sequence's block in the Blocks shared under its mutex. When there is no block, or the floor has
 * passed the block's last number, reserve records the new block's last number in SEQUENCE_BLOCK
 * inside an immediate transaction and commits it before returning. blocksOf keys the Blocks by
 * database path, so handles on one file draw from one block. The ledger connection and its four
 * statements open on first need; a database in memory never touches the ledger.
 */
#include "core/db/sqlite/sequence_ledger.h"

#include "core/db/sqlite/engine_errors.h"

#include <QScopeGuard>
#include <algorithm>
#include <limits>
#include <mutex>
#include <sqlite3.h>
#include <unordered_map>

namespace nexor::db::sqlite {

// The blocks of one database file in this process, shared by its handles. Kept for the life
// of the process: a handle opened later goes on with them.
struct SequenceLedger::Blocks {
    std::mutex mutex;
    QHash<QString, Block> bySequence;
};

namespace {

constexpr int kBusyTimeoutMs = 5000;

// Tells whether a lies beyond b in the sequence's direction: with an increment of -1, 5 is further
// than 7.
bool furtherThan(qint64 a, qint64 b, qint64 increment) { return increment >= 0 ? a > b : a < b; }

// The statement is reset right after its step, so BEGIN, COMMIT and the write can be stepped again
// on the next call; rc is kept from before the reset.
void step(sqlite3 *db, sqlite3_stmt *statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) throwSqliteError(db, rc, statement);
}

void bindName(sqlite3_stmt *statement, const QString &sequence) {
    const QByteArray name = sequence.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, because name is destroyed when the
    // function returns.
    sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
}

std::shared_ptr<SequenceLedger::Blocks> blocksOf(const QString &databasePath) {
    // A database in memory gets Blocks of its own, shared with no other handle.
    if (databasePath.isEmpty()) return std::make_shared<SequenceLedger::Blocks>();
    static std::mutex mutex;
    static std::unordered_map<QString, std::shared_ptr<SequenceLedger::Blocks>> files;
    const std::lock_guard lock(mutex);
    // operator[] inserts an empty pointer for a new path, which the next line fills. The map never
    // drops an entry, so the Blocks outlive every handle on the file.
    auto &blocks = files[databasePath];
    if (!blocks) blocks = std::make_shared<SequenceLedger::Blocks>();
    return blocks;
}

} // namespace

SequenceLedger::SequenceLedger(const QString &databasePath) : m_path(databasePath), m_blocks(blocksOf(databasePath)) {}

SequenceLedger::~SequenceLedger() {
    // The prepared statements belong to the connection, so they are finalized before it is closed.
    m_statements.reset();
    if (m_db) sqlite3_close_v2(m_db);
}

sqlite3 *SequenceLedger::ledger() {
    if (m_db) return m_db;
    sqlite3 *db = nullptr;
    const QString path = pathFor(m_path);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    try {
        // The catch closes the handle that sqlite3_open_v2 may have allocated even when it failed.
        if (rc != SQLITE_OK) throwSqliteError(db, rc, nullptr, path);
        sqlite3_extended_result_codes(db, 1);
        // A process reserving a block holds the ledger's write lock briefly, so another writer
        // waits up to 5 seconds for it.
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // A committed block survives a killed process; the database's own LAST_NUMBER keeps
        // what committed rows used, should the machine lose its last writes.
        execSql(db, "PRAGMA journal_mode = WAL");
        execSql(db, "PRAGMA synchronous = NORMAL");
        execSql(db, "CREATE TABLE IF NOT EXISTS SEQUENCE_BLOCK(NAME TEXT PRIMARY KEY, LAST_NUMBER INTEGER NOT NULL)");
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    m_db = db;
    return m_db;
}

SequenceLedger::Statements &SequenceLedger::statements() {
    if (!m_statements) {
        sqlite3 *db = ledger();
        m_statements = std::make_unique<Statements>(Statements{
            PreparedStatement(db, QStringLiteral("BEGIN IMMEDIATE")),
            PreparedStatement(db, QStringLiteral("SELECT LAST_NUMBER FROM SEQUENCE_BLOCK WHERE NAME = ?1")),
            PreparedStatement(db, QStringLiteral("INSERT INTO SEQUENCE_BLOCK(NAME, LAST_NUMBER) VALUES (?1, ?2) "
                                                 "ON CONFLICT(NAME) DO UPDATE SET LAST_NUMBER = excluded.LAST_NUMBER")),
            PreparedStatement(db, QStringLiteral("COMMIT"))});
    }
    return *m_statements;
}

SequenceLedger::Block SequenceLedger::reserve(const QString &sequence, qint64 first, qint64 increment, qint64 size) {
    // In memory nothing is recorded: the block runs to the limit of qint64 in the sequence's
    // direction, so next never reserves again for that sequence.
    if (m_path.isEmpty())
        return {first, increment >= 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min(), size};
    Statements &s = statements();
    // BEGIN IMMEDIATE takes the write lock before the read, so two processes cannot both read the
    // same LAST_NUMBER and reserve overlapping blocks.
    step(m_db, s.begin.get());
    // The ledger's transaction is rolled back on every way out but its commit.
    auto rollback = qScopeGuard([&] { sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr); });
    bindName(s.read.get(), sequence);
    const int rc = sqlite3_step(s.read.get());
    if (rc == SQLITE_ROW) {
        const qint64 recorded = sqlite3_column_int64(s.read.get(), 0);
        // A recorded block wins over a floor that is not beyond it: with recorded 40, increment 1
        // and first 25, first becomes 41.
        if (!furtherThan(first, recorded, increment)) first = recorded + increment;
    }
    sqlite3_reset(s.read.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throwSqliteError(m_db, rc, s.read.get());
    // With first 41, increment 1 and size 20, last is 60; with increment -1, first 41 gives last
    // 22.
    const Block block{first, first + (size - 1) * increment, size};
    bindName(s.write.get(), sequence);
    sqlite3_bind_int64(s.write.get(), 2, block.last);
    step(m_db, s.write.get());
    step(m_db, s.commit.get());
    // The guard is dismissed only after the commit, so a block is durable before any of its
    // numbers is handed out.
    rollback.dismiss();
    return block;
}

qint64 SequenceLedger::next(const QString &sequence, qint64 floor, qint64 increment) {
    const std::lock_guard lock(m_blocks->mutex);
    auto it = m_blocks->bySequence.find(sequence);
    // If the shared block's next number lies beyond the floor, it becomes the floor, so numbers
    // already drawn by other handles of this process are skipped.
    if (it != m_blocks->bySequence.end() && furtherThan(it->next, floor, increment)) floor = it->next;
    // For example, a block of 41..60 whose next number is 61 has a floor past 60, so a new block
    // of min(20*2, 320) = 40 numbers is reserved. If reserve throws, the old block stays in place.
    if (it == m_blocks->bySequence.end() || furtherThan(floor, it->last, increment)) {
        const qint64 size = it == m_blocks->bySequence.end() ? kFirstBlockSize : std::min(it->size * 2, kLargestBlockSize);
        it = m_blocks->bySequence.insert(sequence, reserve(sequence, floor, increment, size));
    }
    else
        it->next = floor;
    const qint64 value = it->next;
    it->next = value + increment;
    return value;
}

void SequenceLedger::forget(const QString &sequence) {
    {
        const std::lock_guard lock(m_blocks->mutex);
        // Dropping the block in this process and its record in the ledger lets a sequence created
        // again start at its defined first number, not past the old block.
        m_blocks->bySequence.remove(sequence);
    }
    if (m_path.isEmpty()) return;
    sqlite3 *db = ledger();
    // This one-off statement is compiled for each call and is not kept among the four cached
    // statements.
    PreparedStatement remove(db, QStringLiteral("DELETE FROM SEQUENCE_BLOCK WHERE NAME = ?1"));
    bindName(remove.get(), sequence);
    step(db, remove.get());
}

} // namespace nexor::db::sqlite
