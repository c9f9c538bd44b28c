#pragma once

#include "core/db/edit_cache.h"
#include "core/db/field.h"
#include "core/db/param.h"
#include "core/db/row_store.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace nexor::db {

class Cursor;
class Database;
struct ColumnInfo;
class UpdateSql;

// The dataset: an SQL statement held as lines, with named parameters, on the database that
// its database name designates. Rows are fetched from the engine lazily in batches. In
// cached-updates mode posted changes stay on the client until applied through the update
// object (the edit cache, which holds the record being edited too). A query opened again for
// the same text runs the cursor of its last run while the engine allows, with the same fields:
// a lookup held and reopened with new parameter values prepares nothing.
class Query : public QObject, private RecordAccess {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Hook = std::function<void(Query &)>;

    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    void setDatabaseName(const QString &name);
    const QString &databaseName() const { return m_databaseName; }
    Database &database() const;

    // Statement text as lines. Replacing or clearing it closes the query.
    const QStringList &sql() const { return m_sql; }
    void setSql(const QStringList &lines);
    void setSqlText(const QString &text);  // split at line breaks; runs as given
    void addSql(const QString &line);
    void clearSql();
    QString sqlText() const;  // every line followed by CR LF

    Params &params() { return m_params; }
    const Params &params() const { return m_params; }
    Param &paramByName(const QString &name) { return m_params.byName(name); }

    void open();
    void close();
    void execSql();  // runs a statement that returns no rows
    // Runs any statement: one that returns rows opens the query and gives true; any other
    // runs to its end, leaves its count in rowsAffected() and gives false.
    bool run();
    bool isActive() const { return m_state != State::Inactive; }
    qint64 rowsAffected() const { return m_rowsAffected; }

    // Navigation over the visible rows (rows deleted in the cache are skipped).
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const;
    int recordCount();  // fetches every row

    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index) { return m_fields.at(std::size_t(index)); }
    Field &fieldByName(const QString &name);  // throws DatabaseError when missing
    Field *findField(const QString &name);    // without regard to case
    QStringList fieldNames() const;

    State state() const { return m_state; }
    void insert();
    void append();
    void edit();  // an empty query enters insert instead
    void post();
    void cancel();
    void deleteRecord();

    bool cachedUpdates() const { return m_edits.cachedUpdates(); }
    void setCachedUpdates(bool on) { m_edits.setCachedUpdates(on); }
    UpdateSql *updateObject() const { return m_edits.updateObject(); }
    void setUpdateObject(UpdateSql *update) { m_edits.setUpdateObject(update); }
    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();
    bool updatesPending() const;

    // A forward-only query keeps only the rows of the current batch: for reading a large
    // result once from first to last. Going back before the batch is not possible.
    void setUniDirectional(bool on) { m_uniDirectional = on; }
    bool uniDirectional() const { return m_uniDirectional; }

    // The rows read when the query opens: a whole batch unless set (0 brings the batch back).
    // A grid that shows fewer asks for its screen only; the others come a batch at a time as
    // they are needed.
    void setRowsAtOpen(int rows) { m_rowsAtOpen = std::max(rows, 0); }

    // Rows taken from the engine since the query was opened.
    qint64 rowsFetched() const { return m_rowsFetched; }

    // Read access for grids: the rows held so far by position, without moving the current
    // record. Rows deleted in the cache keep their place (isRowDeleted tells them).
    int heldRowCount() const { return m_rows.size(); }
    bool isRowDeleted(int row) const;
    // A held row's value; for the record being edited, the value being edited.
    QVariant rowValue(int row, int column) const;
    // The held row of the current record: -1 when there is none; while a new record is
    // being inserted, the row that was current.
    int currentRowIndex() const { return m_current; }
    // Makes a held row the current record, posting a pending edit or insert first.
    void moveToRow(int row);
    bool canFetchMoreRows() const { return m_cursor != nullptr; }
    void fetchMoreRows();  // the next batch from the engine, when rows remain

    Hook beforeOpen, afterOpen, beforeClose, afterClose;
    Hook beforeInsert, afterInsert, beforeEdit, afterEdit;
    Hook beforePost, afterPost, beforeCancel, afterCancel;
    Hook beforeDelete, afterDelete, afterScroll;

signals:
    void stateChanged();
    void recordChanged();             // another record, or the rows changed
    void fieldChanged(int index);
    void updateRecordRequested();     // data-aware controls write their pending edits now

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    using RowStatus = RowStore::Status;
    static constexpr int kFetchBatch = 100;

    // What the fields read and write.
    const QVariant &currentValue(int index) const override;
    QVariant currentValueCopy(int index) const override;
    QVariant originalValue(int index) const override;
    void setCurrentValue(int index, const QVariant &value) override;
    bool isFieldModified(int index) const override;
    const QVariant &heldValue(int index) const;  // of the current held row, built once
    bool editing() const { return m_state == State::Edit || m_state == State::Insert; }
    EditCache::Target changeTarget() { return {database(), m_fields}; }

    // asTyped: the text as setSqlText was given it; otherwise the lines joined with CR LF.
    void textChanged(const QString *asTyped = nullptr);
    void checkActive() const;
    void checkEditing(const char *operation) const;
    void checkBrowseMode();
    void enterInsert(int at);
    void runHook(const Hook &hook) { if (hook) hook(*this); }
    // Sends the state or record signal unless nothing is connected: a query a routine opens
    // and closes pays nothing for signals nobody hears.
    void announce(void (Query::*signal)()) {
        if (m_connections.load(std::memory_order_relaxed) > 0) (this->*signal)();
    }
    void bindAndExecute(Cursor &cursor);
    // rowsAffected() set when it has no rows.
    std::unique_ptr<Cursor> prepareAndExecute(Database &db);
    void adoptCursor(std::unique_ptr<Cursor> cursor, Database &db);

    void buildFields(const std::vector<ColumnInfo> &columns);  // types not declared: from the rows read
    void keepForReuse(std::unique_ptr<Cursor> cursor);  // a closed cursor
    void forgetSpares();
    bool fetchBatch(int rows = kFetchBatch);  // false when the engine has no more rows
    void toFieldForm(int row);
    void fetchAll();
    void finishFetching();
    int nextVisible(int from);   // fetches as needed; -1 when none
    int priorVisible(int from) const;
    void setCurrentRow(int index);

    QString m_databaseName = QStringLiteral("Data_Base");
    QPointer<Database> m_database;  // set while open
    mutable QPointer<Database> m_named;  // the connection the name found
    QStringList m_sql;
    mutable QString m_sqlText;  // m_sql as one text, made when first asked for
    mutable bool m_sqlTextMade = false;
    QString m_runText;  // what runs: the text setSqlText was given, else m_sql as one text
    bool m_blankText = true;
    Params m_params;

    State m_state = State::Inactive;
    std::unique_ptr<Cursor> m_cursor;  // while rows remain to be fetched
    std::vector<Field> m_fields;
    bool m_fieldsInferred = false;  // some field's type told by the rows, not the columns
    // What the last run leaves for the next run of the same text: its cursor, to execute
    // again while its engine allows, and the fields made for that cursor's columns.
    std::unique_ptr<Cursor> m_spareCursor;
    std::vector<Field> m_spareFields;
    bool m_spareFieldsInferred = false;
    RowStore m_rows;
    int m_current = -1;
    // The values of the current row built so far: a reference to one holds until the record
    // or its values change.
    struct HeldValue {
        QVariant value;
        bool built = false;
    };
    mutable std::vector<HeldValue> m_record;
    mutable int m_recordRow = -1;
    mutable quint64 m_recordGeneration = 0;
    bool m_eof = true;
    bool m_bof = true;
    qint64 m_rowsFetched = 0;
    qint64 m_rowsAffected = 0;

    EditCache m_edits{m_rows};
    bool m_uniDirectional = false;
    int m_rowsAtOpen = 0;
    std::atomic<int> m_connections{0};  // to the query's signals, counted as Qt reports them
};

} // namespace nexor::db
