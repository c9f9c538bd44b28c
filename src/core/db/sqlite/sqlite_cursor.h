#pragma once

#include "core/db/driver.h"
#include "core/db/sqlite/translate/translator.h"
#include "core/db/sqlite/prepared_statement.h"

#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace nexor::db::sqlite {

class HandleState;

// One translated statement on the embedded engine. A single statement is stepped lazily,
// one row per fetch; a block runs all its statements in order inside a savepoint, so that it
// either completes or leaves nothing behind.
class SqliteCursor final : public Cursor {
public:
    SqliteCursor(std::shared_ptr<HandleState> state, std::shared_ptr<const Translation> translation);
    ~SqliteCursor() override;

    QStringList parameterNames() const override;
    void execute(const ParamLookup &lookup) override;
    int columnCount() const override { return int(m_columns.size()); }
    ColumnInfo column(int index) const override { return m_columns.at(std::size_t(index)); }
    bool fetchRow(QVariant *values) override;
    bool appendRowTo(RowStore &rows) override;
    qint64 rowsAffected() const override { return m_changes; }
    void close() override;

    // Reads every remaining row into memory and resets the engine statement: it holds no read.
    void bufferRemainingRows();

    // True when the cursor may be executed again on that handle: it was prepared there, and
    // neither its translation nor the columns it describes went out of date since.
    bool mayRunAgainOn(const std::shared_ptr<HandleState> &state) const;
    // The handle takes back the statement the cursor keeps: it is about to close, or what the
    // statement was compiled against changed.
    void finalizeKeptStatement();

private:
    void describeColumns(PreparedStatement &stmt);
    static void bind(sqlite3_stmt *stmt, const SqliteStatement &statement, const ParamLookup &lookup);
    void runBlock(const ParamLookup &lookup);
    void readRow(QVariant *values) const;
    void step();  // advances m_stmt; keeps it at the end
    // The statement that ran to its end or was closed, reset for the next run of this cursor:
    // used again without a search of the handle's cache.
    void keepStatement();

    std::shared_ptr<HandleState> m_state;
    std::shared_ptr<const Translation> m_translation;
    quint64 m_catalogGeneration;  // the handle's when translated
    std::vector<ColumnInfo> m_columns;  // described from m_stmt when it was taken
    PreparedStatement m_stmt;  // of the single statement, also between runs
    quint64 m_statementGeneration = 0;  // the handle's when m_stmt was taken
    bool m_reading = false;    // a row of m_stmt is waiting to be read
    bool m_keepsStatement = false;  // known to the handle as a cursor that may keep one
    // Rows read ahead to free the handle; a list, which costs nothing while it is empty.
    QList<QVariantList> m_buffered;
    qint64 m_changes = 0;
};

} // namespace nexor::db::sqlite
