#pragma once

#include "core/ui/grid_column.h"
#include "core/ui/visible_rows.h"

#include <QAbstractTableModel>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <exception>
#include <optional>
#include <vector>

namespace nexor::db {
class DataSource;
class Query;
}

namespace nexor::ui {

// The rows of a data source's query as a table, for grids. Rows come in as the query reads
// them from the engine, a batch at a time (canFetchMore / fetchMore), never all at once. The
// model resets when the query opens or closes (replacing its text closes it) or the data
// source shows another query, and when rows are inserted or deleted; a field edited in the
// current record is repainted at once. The current row follows the query's current record,
// and setCurrentRow() moves the record.
//
// Columns are the caller's, or one per field when none are given. Texts: NULL is empty, a
// date is dd/MM/yyyy (with the time when not midnight), a number goes through the column's
// display format with the model's locale. A tick-box column has no text: its cells give their
// check state, and an editable one takes a new state as one whole edit of the row (written
// and posted at once).
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(QObject *parent = nullptr);

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const;
    db::Query *query() const;  // while open

    // The caller's columns; an empty list brings back one column per field.
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    int fieldIndex(int column) const;  // -1 when the query has no such field

    // The locale of number texts: the default locale in use unless one is set.
    void setLocale(const QLocale &locale);
    QLocale locale() const { return m_locale.value_or(QLocale()); }

    // Off by default: the grid only shows, except the columns that are editable themselves.
    void setEditable(bool on) { m_editable = on; }

    int currentRow() const { return m_currentRow; }
    // Moves the query to that row (posting a pending edit first); throws what the query throws.
    void setCurrentRow(int row);

    // The raw value of a cell: as the field keeps it (a date as a day count).
    QVariant value(int row, int column) const;
    QString displayText(int row, int column) const;
    // For a tick-box column: whether the cell's value is the column's ticked text.
    bool isTicked(int row, int column) const;
    // How the column's values are aligned: the column's own alignment, or by the field's
    // type when it has none (numbers to the right).
    Qt::Alignment columnAlignment(int column) const;

    // The rows of the whole statement, without reading the ones still in the engine when it
    // can count them; otherwise they are all fetched once.
    long long totalRowCount();
    // Reads every remaining row into the model.
    void fetchAll();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    void currentRowChanged(int row);
    // Reading more rows or writing a cell failed; the grid shows the error.
    void errorOccurred(std::exception_ptr error);

private:
    void onStateChanged();
    void onRecordChanged();
    void onFieldChanged(int fieldIndex);
    bool showsAnotherQuery() const;
    void watchQuery();
    void reset(bool newData);
    void syncRows(bool repaintAll);
    void buildColumns();
    void followCurrentRecord();
    void repaintRow(int row);

    // Set while the model tells its views of a change: a fetch asked for by a listener then
    // would nest one change inside another, so it waits for the view's next request.
    bool m_notifying = false;

    QPointer<db::DataSource> m_source;
    QPointer<db::Query> m_query;  // the query the rows were read from
    bool m_active = false;
    QList<GridColumn> m_declared;
    QList<GridColumn> m_columns;
    std::vector<int> m_fieldOfColumn;
    VisibleRows m_rows;
    long long m_rowsFetchedSeen = 0;
    int m_currentRow = -1;
    std::optional<QLocale> m_locale;
    bool m_editable = false;

    // The engine's count, and the rows then held but not fetched (inserted less deleted).
    std::optional<long long> m_engineRowCount;
    long long m_clientRowsAtCount = 0;
};

} // namespace nexor::ui
