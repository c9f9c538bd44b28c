#pragma once

#include "core/db/driver.h"
#include "core/db/postgres/postgres_translation.h"
#include "core/db/postgres/server_session.h"

#include <deque>
#include <memory>
#include <vector>

namespace nexor::db::postgres {

// One translated statement on the server. A query is read through a server cursor in
// batches, or, once its results have always fitted in one batch, read whole at once; any
// other statement runs to its end on execute.
class ServerCursor : public Cursor {
public:
    ServerCursor(std::shared_ptr<ServerSession> session, std::shared_ptr<const PostgresTranslation> translation);
    ~ServerCursor() override;

    QStringList parameterNames() const override;
    void execute(const ParamLookup &lookup) override;
    int columnCount() const override { return int(m_columns.size()); }
    ColumnInfo column(int index) const override { return m_columns.at(std::size_t(index)); }
    bool fetchRow(QVariant *values) override;
    bool appendRowTo(RowStore &rows) override;
    qint64 rowsAffected() const override { return m_changes; }
    void close() override;

    // Reads every row the server still holds for the cursor into memory.
    void bufferRemainingRows();
    // The server no longer holds the rest of the cursor: reading past the rows already fetched fails with why.
    void lose(const QString &why);

private:
    friend class ServerSession;
    void describeColumns(const pg_result *result);
    void takeBatch(Result batch);
    bool nextRow();  // the next row is at m_row of m_batch; false at the end

    std::shared_ptr<ServerSession> m_session;
    std::shared_ptr<const PostgresTranslation> m_translation;
    std::vector<ColumnInfo> m_columns;
    std::vector<unsigned int> m_oids;
    Result m_batch;
    int m_row = -1;
    int m_batchRows = 0;
    std::deque<Result> m_buffered;
    qint64 m_changes = 0;
    int m_nextBatch = 0;

    // The server cursor, while it holds rows not yet fetched.
    QByteArray m_name;
    bool m_open = false;
    quint64 m_blockId = 0;
    bool m_inReadingBlock = false;
    bool m_held = false;  // committed: the server keeps it until it is closed
    QString m_lost;  // why the rows not yet fetched are gone
};

// The type of a result column with this type Oid.
FieldType fieldTypeOfOid(unsigned int oid);

// A value in libpq's form, appended to params; throws when a value cannot be sent.
void bindValue(BoundParams &params, const BoundValue &bound);

} // namespace nexor::db::postgres
