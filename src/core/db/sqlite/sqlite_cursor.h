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
class SqliteCursor : public Cursor {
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

    // Reads every remaining row into memory and lets go of the engine statement.
    void bufferRemainingRows();

private:
    void describeColumns(PreparedStatement &stmt);
    static void bind(sqlite3_stmt *stmt, const SqliteStatement &statement, const ParamLookup &lookup);
    void runBlock(const ParamLookup &lookup);
    void readRow(QVariant *values) const;
    void step();  // advances m_stmt; gives it back at the end

    std::shared_ptr<HandleState> m_state;
    std::shared_ptr<const Translation> m_translation;
    std::vector<ColumnInfo> m_columns;
    PreparedStatement m_stmt;  // while a row is waiting to be read
    // Rows read ahead to free the handle; a list, which costs nothing while it is empty.
    QList<QVariantList> m_buffered;
    qint64 m_changes = 0;
};

} // namespace nexor::db::sqlite
