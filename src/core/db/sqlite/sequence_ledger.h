#pragma once

#include "core/db/sqlite/prepared_statement.h"

#include <QHash>
#include <QString>
#include <memory>

struct sqlite3;

namespace nexor::db::sqlite {

// The sequence numbers one handle hands out. A number once handed out is never handed out
// again, whatever becomes of the statement or transaction that drew it, even when the process
// dies. As the ERP's server does with a sequence's CACHE, numbers are handed out from blocks:
// each block is recorded in a file of its own beside the database (FILE-sequences), on a
// connection of its own, and committed there before any of its numbers is used, while the
// caller's transaction on the database goes on. The handles of one process on one file share
// their blocks, so their numbers follow one another; another process takes blocks of its own,
// and the numbers of a block that no one used are a gap, never reused. A database in memory
// has no other process to share with: its numbers are kept in the handle alone.
class SequenceLedger {
public:
    // databasePath: the file of the main database; empty for one in memory.
    explicit SequenceLedger(const QString &databasePath);
    ~SequenceLedger();
    SequenceLedger(const SequenceLedger &) = delete;
    SequenceLedger &operator=(const SequenceLedger &) = delete;

    // The next number of the sequence: at least floor (LAST_NUMBER + INCREMENT_BY as the
    // database has it), further than every number this or any other handle was given.
    // Throws DatabaseError when a new block cannot be recorded.
    qint64 next(const QString &sequence, qint64 floor, qint64 increment);

    // CREATE SEQUENCE: a new sequence of an old name starts where its definition says.
    void forget(const QString &sequence);

    // A sequence's first block holds as many numbers as the server's default CACHE; each next
    // one twice as many as the one before, up to the largest: a sequence drawn often costs
    // few records, one drawn seldom leaves small gaps.
    static constexpr qint64 kFirstBlockSize = 20;
    static constexpr qint64 kLargestBlockSize = 320;

    // Where the blocks of the database's sequences are recorded.
    static QString pathFor(const QString &databasePath) { return databasePath + QStringLiteral("-sequences"); }

    struct Blocks;

private:
    struct Block {
        qint64 next;
        qint64 last;
        qint64 size;
    };
    Block reserve(const QString &sequence, qint64 first, qint64 increment, qint64 size);
    sqlite3 *ledger();
    struct Statements {
        PreparedStatement begin, read, write, commit;
    };
    Statements &statements();

    QString m_path;
    std::shared_ptr<Blocks> m_blocks;
    sqlite3 *m_db = nullptr;
    std::unique_ptr<Statements> m_statements;
};

} // namespace nexor::db::sqlite
