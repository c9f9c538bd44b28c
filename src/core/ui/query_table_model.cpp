/*
 * Presents the current query of a db::DataSource as a flat Qt table model that reads rows lazily
 * through canFetchMore and fetchMore and follows the source's state, record and field signals.
 * reset() rebuilds the watched query, active flag, columns, VisibleRows snapshot and current row
 * between beginResetModel and endResetModel. syncRows() compares a fresh snapshot with the held
 * one and either appends the newly fetched rows or falls back to reset(false). Cells reach query
 * fields through m_fieldOfColumn, which buildColumns() derives from column field names.
 * m_notifying blocks fetching while views are being told of a change.
 */
#include "core/ui/query_table_model.h"

#include "core/db/data_source.h"
#include "core/db/date_time.h"
#include "core/db/query.h"
#include "core/format_float.h"
#include "core/ui/statement_row_count.h"

#include <QScopedValueRollback>

namespace nexor::ui {

using db::FieldType;

namespace {
// Only Float and Integer count as numbers: they are right-aligned and shown through formatFloat.
bool isNumeric(FieldType type) { return type == FieldType::Float || type == FieldType::Integer; }
} // namespace

QueryTableModel::QueryTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void QueryTableModel::setDataSource(db::DataSource *source) {
    // Drops every connection from the old source to this model, including the destroyed lambda, so
    // a replaced source can no longer reset the model.
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &db::DataSource::stateChanged, this, &QueryTableModel::onStateChanged);
        connect(source, &db::DataSource::recordChanged, this, &QueryTableModel::onRecordChanged);
        connect(source, &db::DataSource::fieldChanged, this, &QueryTableModel::onFieldChanged);
        connect(source, &QObject::destroyed, this, [this] { reset(true); });
    }
    // Runs even when source is null, leaving no query, no columns from fields and no engine count.
    reset(true);
}

db::DataSource *QueryTableModel::dataSource() const { return m_source; }

// m_query can still point at a closed query, so the active flag decides.
db::Query *QueryTableModel::query() const { return m_active ? m_query.data() : nullptr; }

void QueryTableModel::setColumns(const QList<GridColumn> &columns) {
    m_declared = columns;
    // reset(false) keeps the engine's row count, because only the columns changed.
    reset(false);
}

int QueryTableModel::fieldIndex(int column) const {
    // Any column outside the table gives -1, e.g. column 5 when there are 3 columns.
    return column >= 0 && std::size_t(column) < m_fieldOfColumn.size() ? m_fieldOfColumn[std::size_t(column)] : -1;
}

void QueryTableModel::setLocale(const QLocale &locale) {
    m_locale = locale;
    // Only DisplayRole changes, since just the number texts depend on the locale.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

void QueryTableModel::setCurrentRow(int row) {
    if (!m_active || row == m_currentRow || row < 0 || row >= m_rows.count()) return;
    // m_currentRow is not set here. The query's recordChanged signal leads to
    // followCurrentRecord(), which moves it.
    m_query->moveToRow(m_rows.heldRow(row));
}

QVariant QueryTableModel::value(int row, int column) const {
    const int field = fieldIndex(column);
    // Unmapped columns and rows outside the table give a null QVariant, which displayText turns
    // into an empty string.
    if (!m_active || field < 0 || row < 0 || row >= m_rows.count()) return {};
    return m_query->rowValue(m_rows.heldRow(row), field);
}

QString QueryTableModel::displayText(int row, int column) const {
    const QVariant v = value(row, column);
    if (v.isNull()) return QString();
    const GridColumn &c = m_columns[column];
    // A column formatter takes precedence over every type rule below.
    if (c.formatter) return c.formatter(v);
    const FieldType type = m_query->field(fieldIndex(column)).dataType();
    // Dates are held as a double day count.
    if (type == FieldType::DateTime) return db::formatDateTime(v.toDouble());
    if (isNumeric(type)) return formatFloat(c.displayFormat, v.toDouble(), locale());
    if (type == FieldType::Blob) return QStringLiteral("(BLOB)");
    return db::Field::textOf(v, type);
}

long long QueryTableModel::totalRowCount() {
    if (!m_active) return 0;
    if (!m_query->canFetchMoreRows()) return m_rows.count();
    // clientRows is the rows held minus the rows fetched, i.e. inserted less deleted on the
    // client.
    const long long clientRows = m_rows.count() - m_rowsFetchedSeen;
    if (!m_engineRowCount) {
        m_engineRowCount = countStatementRows(*m_query);
        m_clientRowsAtCount = clientRows;
    }
    if (!m_engineRowCount) {
        fetchAll();
        return m_rows.count();
    }
    // Example: the count was 1000 when 52 rows were held and 50 fetched, so 2 is kept. Later 101
    // are held and 100 fetched, giving 1000 + 1 - 2 = 999.
    return *m_engineRowCount + clientRows - m_clientRowsAtCount;
}

void QueryTableModel::fetchAll() {
    while (canFetchMore({})) {
        const long long before = m_rowsFetchedSeen;
        fetchMore({});
        // A fetch that adds no rows (a failure, for instance) ends the loop instead of repeating
        // forever.
        if (m_rowsFetchedSeen == before) break;
    }
}

int QueryTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows.count(); }

int QueryTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant QueryTableModel::data(const QModelIndex &index, int role) const {
    // checkIndex confirms that the row and column are inside the table, so m_columns can be
    // indexed directly.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const GridColumn &column = m_columns[index.column()];
    // Tick-box columns answer their own roles. Other roles, such as EditRole, fall through to the
    // switch below.
    if (column.checkBox) {
        if (role == Qt::CheckStateRole) return isTicked(index.row(), index.column()) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole) return QString();
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    }
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole: {
        const QVariant v = value(index.row(), index.column());
        // Editors receive a date converted from the stored day count; other types get the raw
        // value.
        if (!v.isNull() && m_query->field(fieldIndex(index.column())).dataType() == FieldType::DateTime)
            return db::fromDayCount(v.toDouble());
        return v;
    }
    case Qt::TextAlignmentRole:
        return int(columnAlignment(index.column()));
    default:
        return {};
    }
}

bool QueryTableModel::isTicked(int row, int column) const {
    const int field = fieldIndex(column);
    if (!m_active || field < 0) return false;
    // The value's text is compared with checkedText, so any other value, a NULL included, reads as
    // unticked unless its text matches.
    return db::Field::textOf(value(row, column), m_query->field(field).dataType()) == m_columns.at(column).checkedText;
}

Qt::Alignment QueryTableModel::columnAlignment(int column) const {
    const Qt::Alignment alignment = m_columns.at(column).alignment;
    // A non-zero column alignment wins over the type-based default.
    if (alignment) return alignment;
    const int field = fieldIndex(column);
    const bool number = m_active && field >= 0 && isNumeric(m_query->field(field).dataType());
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn &c = m_columns[section];
    if (role == Qt::DisplayRole) return c.caption.isEmpty() ? c.fieldName : c.caption;
    if (role == Qt::TextAlignmentRole) return int(c.headerAlignment);
    return {};
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid()) return flags;
    flags |= Qt::ItemNeverHasChildren;
    const GridColumn &column = m_columns.at(index.column());
    // A cell is editable when the model or the column is, and only if the column maps to a field.
    if (!(m_editable || column.editable) || fieldIndex(index.column()) < 0) return flags;
    return flags | (column.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool QueryTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // The check-state role is accepted only on tick-box cells flagged as checkable.
    const bool tick = role == Qt::CheckStateRole && (flags(index) & Qt::ItemIsUserCheckable);
    if (!tick && (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))) return false;
    try {
        // Moving the row may throw. All throws are caught below, reported through errorOccurred,
        // and make setData return false.
        setCurrentRow(index.row());
        m_query->edit();
        db::Field &field = m_query->field(fieldIndex(index.column()));
        if (!tick) {
            field.setValue(value);
            // A plain edit stays in Edit state unposted; only a tick posts at once.
            return true;
        }
        const GridColumn &column = m_columns.at(index.column());
        const bool ticked = Qt::CheckState(value.toInt()) == Qt::Checked;
        field.setAsString(ticked ? column.checkedText : column.uncheckedText);
        try {
            m_query->post();
        } catch (...) {
            m_query->cancel();  // the tick did not take: the box shows the value kept
            throw;
        }
        return true;
    } catch (...) {
        emit errorOccurred(std::current_exception());
        return false;
    }
}

bool QueryTableModel::canFetchMore(const QModelIndex &parent) const {
    // m_notifying stops fetches that a listener would start in the middle of a reset or insertion.
    return !parent.isValid() && m_active && !m_notifying && m_query->canFetchMoreRows();
}

void QueryTableModel::fetchMore(const QModelIndex &parent) {
    if (!canFetchMore(parent)) return;
    try {
        m_query->fetchMoreRows();
    } catch (...) {
        // The rows read before the failure stay; the query reads no more.
        syncRows(false);
        emit errorOccurred(std::current_exception());
        return;
    }
    syncRows(false);
}

bool QueryTableModel::showsAnotherQuery() const {
    db::Query *shown = m_source ? m_source->dataSet() : nullptr;
    // The query is different when the data set pointer changed, or when the same query's open
    // state no longer matches m_active.
    return shown != m_query.data() || m_active != (shown && shown->isActive());
}

void QueryTableModel::onStateChanged() {
    if (showsAnotherQuery()) {
        reset(true);
        return;
    }
    // Leaving an edit brings back the row's stored values.
    syncRows(false);
    repaintRow(m_currentRow);
}

void QueryTableModel::onRecordChanged() {
    if (showsAnotherQuery()) {
        reset(true);
        return;
    }
    // Cancelling the cache reverts rows other than the current one.
    syncRows(m_active && m_query->cachedUpdates());
}

void QueryTableModel::onFieldChanged(int field) {
    // Only edits of a shown current row in Edit state repaint cells, one dataChanged per column
    // mapped to that field.
    if (!m_active || m_query->state() != db::Query::State::Edit || m_currentRow < 0) return;
    for (int c = 0; c < columnCount(); ++c)
        if (fieldIndex(c) == field) emit dataChanged(index(m_currentRow, c), index(m_currentRow, c));
}

void QueryTableModel::watchQuery() {
    db::Query *shown = m_source ? m_source->dataSet() : nullptr;
    if (shown == m_query.data()) return;
    // Only the old query's destroyed connection is dropped.
    if (m_query) disconnect(m_query, &QObject::destroyed, this, nullptr);
    m_query = shown;
    if (shown) connect(shown, &QObject::destroyed, this, [this] { reset(true); });
}

// newData: the query opened, closed or was replaced, so the engine's count no longer holds.
void QueryTableModel::reset(bool newData) {
    // m_notifying stays true until the function returns, including during the currentRowChanged
    // emission.
    const QScopedValueRollback notifying(m_notifying, true);
    beginResetModel();
    watchQuery();
    m_active = m_query && m_query->isActive();
    buildColumns();
    m_rows = m_active ? VisibleRows::of(*m_query) : VisibleRows();
    // This is the baseline against which syncRows measures newly fetched rows.
    m_rowsFetchedSeen = m_active ? m_query->rowsFetched() : 0;
    if (newData) m_engineRowCount.reset();
    const int previousRow = m_currentRow;
    m_currentRow = m_active ? m_rows.rowOf(m_query->currentRowIndex()) : -1;
    endResetModel();
    // The signal is sent after endResetModel, so listeners already see the new rows.
    if (m_currentRow != previousRow) emit currentRowChanged(m_currentRow);
}

// Takes in the rows the query read since the last look: appended when it only read more,
// otherwise the whole table starts over.
void QueryTableModel::syncRows(bool repaintAll) {
    if (!m_active) return;
    VisibleRows now = VisibleRows::of(*m_query);
    const long long fetched = m_query->rowsFetched();
    const long long newlyFetched = fetched - m_rowsFetchedSeen;
    // Example: 50 rows held with 50 fetched, then 80 fetched. An 80-row snapshot that extends the
    // old one inserts rows 50 to 79. A 79-row snapshot, such as after a deletion, resets instead.
    if (newlyFetched < 0 || now.count() != m_rows.count() + newlyFetched || !now.extends(m_rows)) {
        reset(false);
        return;
    }
    if (newlyFetched > 0) {
        const QScopedValueRollback notifying(m_notifying, true);
        beginInsertRows({}, m_rows.count(), now.count() - 1);
        m_rows = std::move(now);
        m_rowsFetchedSeen = fetched;
        endInsertRows();
    } else if (repaintAll && rowCount() > 0 && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    // The current row is resolved only after the rows are final.
    followCurrentRecord();
}

void QueryTableModel::buildColumns() {
    m_columns = m_declared;
    // One column per field is made only when no columns were declared and the query is open.
    if (m_columns.isEmpty() && m_active) {
        for (const QString &name : m_query->fieldNames()) {
            GridColumn column;
            column.fieldName = name;
            m_columns.append(column);
        }
    }
    m_fieldOfColumn.clear();
    for (const GridColumn &column : m_columns) {
        const db::Field *field = m_active ? m_query->findField(column.fieldName) : nullptr;
        // A name the query lacks maps to -1, and its cells stay empty and read-only.
        m_fieldOfColumn.push_back(field ? field->index() : -1);
    }
}

void QueryTableModel::followCurrentRecord() {
    const int row = m_active ? m_rows.rowOf(m_query->currentRowIndex()) : -1;
    // currentRowChanged is emitted only when the row index actually changes.
    if (row == m_currentRow) return;
    m_currentRow = row;
    emit currentRowChanged(row);
}

void QueryTableModel::repaintRow(int row) {
    // Rows outside the table and grids with no columns are skipped.
    if (row < 0 || row >= rowCount() || columnCount() == 0) return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

} // namespace nexor::ui
