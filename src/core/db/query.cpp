/*
 * Runs an SQL statement against a database and shows its result as a set of rows you can move
 * through and edit. The text setters close the query and then refresh the run text, its blank flag
 * and its parameter names. open and run either reuse a spare cursor or prepare a new one, and they
 * bind parameters by name. A cursor that returns rows goes to adoptCursor, which fetches the first
 * batch into the row store and reuses or builds the fields. Navigation fetches later batches when
 * needed and skips rows marked deleted; edit, insert, post and delete go through the edit cache.
 * Closing keeps the cursor and fields as spares, so the next run of the same text can skip
 * preparing.
 */
#include "core/db/query.h"

#include "core/db/database.h"
#include "core/db/database_error.h"
#include "core/db/driver.h"
#include "core/db/sql_tokenizer.h"
#include "core/text.h"
#include "core/text_lines.h"

#include <algorithm>
#include <cmath>

namespace nexor::db {

namespace {

// Windows and routines send the same few statements again and again: their parameter
// names are worked out once per text.
QStringList cachedParameterNames(const QString &sql) {
    // Each thread has its own cache, so no locking is needed. Once 512 texts are cached, the whole
    // cache is cleared instead of evicting a single entry.
    constexpr qsizetype kLimit = 512;
    thread_local QHash<QString, QStringList> names;
    if (auto it = names.constFind(sql); it != names.constEnd()) return it.value();
    if (names.size() >= kLimit) names.clear();
    // insert returns an iterator to the stored entry, so the names are worked out once and
    // returned from the cache.
    return names.insert(sql, sqlParameterNames(sql)).value();
}

// Turns an engine value into the form a field of that type keeps.
QVariant fromEngine(FieldType type, const QVariant &raw) {
    // A null stays null, whatever the field type.
    if (raw.isNull()) return QVariant();
    switch (type) {
    case FieldType::Float:
        // A numeric text becomes a double, so "2.5" gives 2.5. A text that does not parse is
        // returned unchanged.
        if (raw.typeId() == QMetaType::QString) {
            bool ok = false;
            const double d = raw.toString().toDouble(&ok);
            return ok ? QVariant(d) : raw;
        }
        return raw.typeId() == QMetaType::Double ? raw : QVariant(raw.toDouble());
    case FieldType::Integer:
        if (raw.typeId() == QMetaType::LongLong) return raw;
        // std::llround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. Values of
        // any other type are returned unchanged.
        if (raw.typeId() == QMetaType::Double) return qint64(std::llround(raw.toDouble()));
        return raw;
    case FieldType::DateTime:
        if (raw.typeId() == QMetaType::QString) {
            // The text is replaced only when isoToDayCount returns a value; otherwise the engine's
            // text is kept.
            if (auto d = isoToDayCount(raw.toString())) return *d;
        }
        return raw;
    case FieldType::Text:
    case FieldType::Memo:
        if (raw.typeId() == QMetaType::QString) return raw;
        // A double is turned into text by formatNumber; any other value uses its own toString.
        if (raw.typeId() == QMetaType::Double) return formatNumber(raw.toDouble());
        return raw.toString();
    case FieldType::Blob:
        // A value that is not already bytes is stored as the UTF-8 of its text.
        return raw.typeId() == QMetaType::QByteArray ? raw : QVariant(raw.toString().toUtf8());
    case FieldType::Unknown:
        return raw;
    }
    // Reached only for a type value outside the enumerators the switch lists.
    return raw;
}

// True when an engine value already has the form a field of that type keeps.
bool inFieldForm(FieldType type, const QVariant &raw) {
    switch (raw.typeId()) {
    // A null counts as in form for every type, so toFieldForm never rewrites a null cell.
    case QMetaType::UnknownType:
        return true;
    case QMetaType::Double:
        return type == FieldType::Float || type == FieldType::DateTime;
    case QMetaType::LongLong:
        return type == FieldType::Integer;
    case QMetaType::QString:
        return type == FieldType::Text || type == FieldType::Memo;
    case QMetaType::QByteArray:
        return type == FieldType::Blob;
    default:
        return false;
    }
}

// The same from how the rows hold it; nullopt when only the value can tell.
std::optional<bool> inFieldForm(FieldType type, RowStore::Kind kind) {
    // Mirrors the QVariant overload but reads the stored kind. toFieldForm can then skip a cell
    // without building a QVariant; only Other needs the value itself.
    switch (kind) {
    case RowStore::Kind::Null:
        return true;
    case RowStore::Kind::Float:
        return type == FieldType::Float || type == FieldType::DateTime;
    case RowStore::Kind::Integer:
        return type == FieldType::Integer;
    case RowStore::Kind::Text:
        return type == FieldType::Text || type == FieldType::Memo;
    case RowStore::Kind::Bytes:
        return type == FieldType::Blob;
    case RowStore::Kind::Other:
        break;
    }
    return std::nullopt;
}

// The type of a column that neither its declaration nor its expression tells, from how the
// engine holds its first non-null value: a number, bytes or text (a text is never a date).
FieldType inferType(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        // Integers are typed Float as well, so a column that mixes integers and reals gets one
        // type.
        return FieldType::Float;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::Text;
    }
}

} // namespace

Query::Query(QObject *parent) : QObject(parent) {}

Query::~Query() {
    m_cursor.reset();
    m_spareCursor.reset();
    // Removes the query from the registry of the database it is open on, if any.
    if (m_database) m_database->unregisterQuery(this);
}

void Query::connectNotify(const QMetaMethod &signal) {
    // Counts connections so announce can skip emitting when the count is zero.
    ++m_connections;
    QObject::connectNotify(signal);
}

// Qt may report fewer disconnections than there were connections (one report when every
// signal is disconnected at once): the count may stay above the truth, which only sends
// signals nobody hears.
void Query::disconnectNotify(const QMetaMethod &signal) {
    // The guard keeps the count from going below zero when Qt reports more disconnections than it
    // counted.
    if (m_connections.load(std::memory_order_relaxed) > 0) --m_connections;
    QObject::disconnectNotify(signal);
}

void Query::setDatabaseName(const QString &name) {
    // Only a different name drops the spares and the connection already looked up; setting the
    // same name again keeps both.
    if (name != m_databaseName) {
        forgetSpares();
        m_named = nullptr;
    }
    m_databaseName = name;
}

void Query::forgetSpares() {
    m_spareCursor.reset();
    m_spareFields.clear();
}

void Query::keepForReuse(std::unique_ptr<Cursor> cursor) {
    // A spare is closed before it is kept, so a spare never holds an open result.
    cursor->close();
    m_spareCursor = std::move(cursor);
}

Database &Query::database() const {
    // An open query keeps using the database it opened on, even if the name has changed since.
    if (m_database) return *m_database;
    // The first connection of the name stays the first while it lives: looked up once.
    if (!m_named) m_named = &Database::byName(m_databaseName);
    return *m_named;
}

void Query::setSql(const QStringList &lines) {
    close();
    m_sql = lines;
    textChanged();
}

void Query::setSqlText(const QString &text) {
    QStringList lines;
    if (!text.contains(u'\n') && !text.contains(u'\r')) {  // one line, as most statements are set
        if (!text.isEmpty()) lines.append(text);
    } else {
        qsizetype start = 0;
        // CR, LF and CR LF each end a line. For example, "a\r\nb\rc\n" gives "a", "b" and "c" with
        // no empty last line, while "a\n\nb" keeps the empty middle line.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != u'\r' && text[i] != u'\n') continue;
            lines.append(text.mid(start, i - start));
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
        // Text after the last line break becomes the last line.
        if (start < text.size()) lines.append(text.mid(start));
    }
    close();
    m_sql = lines;
    // The statement runs as typed: a line break inside a literal stays the one typed.
    textChanged(&text);
}

void Query::addSql(const QString &line) {
    close();
    m_sql.append(line);
    textChanged();
}

void Query::clearSql() { setSql({}); }

QString Query::sqlText() const {
    // Built on first request when setSqlText left the joined text unmade, then reused until the
    // text changes again.
    if (!m_sqlTextMade) {
        m_sqlText = joinedWithCrLf(m_sql);
        m_sqlTextMade = true;
    }
    return m_sqlText;
}

void Query::textChanged(const QString *asTyped) {
    // A copy of its own: the typed text may be a literal of a library that is unloaded later,
    // and the text is kept as the key of the parameter names.
    m_sqlTextMade = !asTyped;
    if (asTyped) {
        m_sqlText.clear();
        m_runText = QString(asTyped->constData(), asTyped->size());
    } else {
        m_sqlText = joinedWithCrLf(m_sql);
        m_runText = m_sqlText;
    }
    // Line breaks are blanks too: the typed text is blank exactly when its lines are.
    m_blankText = std::all_of(m_runText.cbegin(), m_runText.cend(), [](QChar c) { return c.isSpace(); });
    // A spare cursor was prepared for the old text and cannot run the new one, so the spares are
    // dropped.
    forgetSpares();
    // Parameter names come from the per-thread cache, keyed by the text that will run.
    m_params.reset(cachedParameterNames(m_runText));
}

void Query::checkActive() const {
    if (m_state == State::Inactive)
        throw DatabaseError(QStringLiteral("Operação não permitida: a consulta está fechada"));
}

void Query::checkEditing(const char *operation) const {
    if (m_state != State::Edit && m_state != State::Insert)
        throw DatabaseError(QStringLiteral("%1: a consulta não está em edição nem em inclusão").arg(QLatin1String(operation)));
}

void Query::bindAndExecute(Cursor &cursor) {
    cursor.execute([this](const QString &name) -> std::optional<BoundValue> {
        // The cursor asks for each parameter by name. An unknown or unbound name gives nullopt.
        const Param *p = m_params.find(name);
        if (!p || !p->isBound()) return std::nullopt;
        // A parameter whose data type is Unknown is sent as Text.
        return BoundValue{p->value(), p->dataType() == FieldType::Unknown ? FieldType::Text : p->dataType()};
    });
}

std::unique_ptr<Cursor> Query::prepareAndExecute(Database &db) {
    if (m_blankText)
        throw DatabaseError(QStringLiteral("A consulta não tem texto SQL"));
    db.open();
    Driver &driver = db.driver();
    std::unique_ptr<Cursor> cursor = std::move(m_spareCursor);
    // The spare is used only if the driver lets it run again. Otherwise a fresh prepare happens,
    // and the spare fields are dropped with the old cursor.
    if (!cursor || !driver.mayRunAgain(*cursor)) {
        cursor.reset();
        m_spareFields.clear();  // made for the columns of the cursor before
        cursor = driver.prepare(m_runText);
    }
    bindAndExecute(*cursor);
    // Only a statement without columns updates the count; a statement that returns rows leaves the
    // previous value in place.
    if (cursor->columnCount() == 0) m_rowsAffected = cursor->rowsAffected();
    return cursor;
}

void Query::open() {
    // Opening a query that is already open does nothing. A text change closes the query first, so
    // the open rows always match the current text.
    if (isActive()) return;
    if (m_blankText)
        throw DatabaseError(QStringLiteral("A consulta não tem texto SQL"));
    runHook(beforeOpen);
    Database &db = database();
    std::unique_ptr<Cursor> cursor = prepareAndExecute(db);
    // The statement has already run when this throws. The cursor is destroyed with the local
    // pointer rather than kept as a spare.
    if (cursor->columnCount() == 0)
        throw DatabaseError(QStringLiteral("A instrução não retorna linhas: use a execução em vez da abertura"));
    adoptCursor(std::move(cursor), db);
}

bool Query::run() {
    // Unlike open, run always closes first, so an open query runs again.
    close();
    Database &db = database();
    std::unique_ptr<Cursor> cursor = prepareAndExecute(db);
    if (cursor->columnCount() == 0) {
        keepForReuse(std::move(cursor));
        return false;
    }
    adoptCursor(std::move(cursor), db);
    return true;
}

void Query::adoptCursor(std::unique_ptr<Cursor> cursor, Database &db) {
    const int columns = cursor->columnCount();
    m_fields.clear();
    // Fields in place before the rows are read bring each row into their form as it comes;
    // new ones are made once the rows read tell the types no column declares.
    std::vector<ColumnInfo> described;
    // Spare fields are reused only if their types came from declared columns and their count
    // matches. Three declared spare fields fit a three-column cursor; inferred ones are rebuilt
    // because the new rows may show another type.
    if (!m_spareFields.empty() && !m_spareFieldsInferred && int(m_spareFields.size()) == columns) {
        m_fields.swap(m_spareFields);
        m_fieldsInferred = false;
    } else {
        described.reserve(std::size_t(columns));
        // The column descriptions are read before the cursor is moved into m_cursor.
        for (int c = 0; c < columns; ++c) described.push_back(cursor->column(c));
    }
    m_cursor = std::move(cursor);
    m_rows.reset(columns);
    m_rowsFetched = 0;
    try {
        // With m_rowsAtOpen at 0, the first batch is kFetchBatch rows (100).
        fetchBatch(m_rowsAtOpen > 0 ? m_rowsAtOpen : kFetchBatch);
    } catch (...) {
        m_cursor.reset();
        m_fields.clear();
        m_rows.reset(0);
        throw;
    }
    // Reused fields already converted each row during fetchBatch. New fields are built after the
    // fetch, so inference can look at the rows just read.
    if (m_fields.empty()) buildFields(described);
    m_edits.reset(columns);
    m_database = &db;
    db.registerQuery(this);
    m_state = State::Browse;
    m_current = -1;
    // m_current is set to -1 first, so when nothing is visible the query has no current row. eof
    // is then true; bof is always true after opening.
    setCurrentRow(nextVisible(0));
    m_eof = m_current < 0;
    m_bof = true;
    announce(&Query::stateChanged);
    announce(&Query::recordChanged);
    runHook(afterOpen);
    runHook(afterScroll);
}

void Query::buildFields(const std::vector<ColumnInfo> &columns) {
    m_fields.reserve(columns.size());
    m_fieldsInferred = false;
    for (int c = 0; c < int(columns.size()); ++c) {
        ColumnInfo info = columns[std::size_t(c)];
        // An undeclared column takes its type from its first non-null held value, or Text if every
        // value is null. For example, a first non-null value of 7 makes the column Float.
        if (info.type == FieldType::Unknown) {
            m_fieldsInferred = true;  // the next run's rows may tell another type
            info.type = FieldType::Text;
            for (int r = 0; r < m_rows.size(); ++r) {
                if (!m_rows.value(r, c).isNull()) {
                    info.type = inferType(m_rows.value(r, c));
                    break;
                }
            }
        }
        // Each field reads and writes its column through this query's RecordAccess side.
        m_fields.emplace_back(static_cast<RecordAccess &>(*this), c, info.name, info.type);
    }
    // These rows were fetched before any fields existed, so each one is converted now.
    for (int r = 0; r < m_rows.size(); ++r) toFieldForm(r);
}

bool Query::fetchBatch(int rows) {
    if (!m_cursor) return false;
    // Read once per call. Without fields, rows stay in engine form until buildFields converts
    // them.
    const bool typed = !m_fields.empty();
    for (int n = 0; n < rows; ++n) {
        bool fetched = false;
        try {
            fetched = m_cursor->appendRowTo(m_rows);
        } catch (...) {
            m_cursor->close();
            m_cursor.reset();
            throw;
        }
        if (!fetched) {
            finishFetching();
            // Returns true if this call added any row. Asking for 100 when 30 remain adds 30 and
            // returns true; the next call finds no cursor and returns false.
            return n > 0;
        }
        ++m_rowsFetched;
        if (typed) toFieldForm(m_rows.size() - 1);
    }
    return true;
}

// Brings a row just read into the form of its fields.
void Query::toFieldForm(int row) {
    const int columns = m_rows.columns();
    const RowStore::Kind *kinds = m_rows.kinds(row);
    for (int c = 0; c < columns; ++c) {
        const FieldType type = m_fields[std::size_t(c)].dataType();
        // The quick check uses the stored kind. A nullopt (Other) falls through to the check on
        // the value itself.
        if (inFieldForm(type, kinds[c]).value_or(false)) continue;
        const QVariant value = m_rows.value(row, c);
        // Only cells whose value is not in field form are rewritten.
        if (!inFieldForm(type, value)) m_rows.replaceRead(row, c, fromEngine(type, value));
    }
}

void Query::fetchAll() {
    while (m_cursor) fetchBatch();
}

void Query::finishFetching() {
    if (m_cursor) keepForReuse(std::move(m_cursor));
}

void Query::close() {
    // Closing an inactive query does nothing, and no hooks run.
    if (m_state == State::Inactive) return;
    runHook(beforeClose);
    if (m_cursor) keepForReuse(std::move(m_cursor));
    m_rows.reset(0);
    // The fields and their inferred flag become the spares that adoptCursor checks on the next
    // run.
    m_spareFields.swap(m_fields);
    m_spareFieldsInferred = m_fieldsInferred;
    m_fields.clear();
    m_edits.reset(0);
    m_current = -1;
    m_eof = m_bof = true;
    m_state = State::Inactive;
    if (m_database) m_database->unregisterQuery(this);
    m_database = nullptr;
    announce(&Query::stateChanged);
    announce(&Query::recordChanged);
    runHook(afterClose);
}

void Query::execSql() {
    close();
    // Unlike run, execSql does not check the column count. Any rows the statement returns are left
    // unread, and the cursor is kept as the spare.
    keepForReuse(prepareAndExecute(database()));
}

int Query::nextVisible(int from) {
    for (int i = std::max(from, 0);; ++i) {
        while (i >= m_rows.size()) {
            // In forward-only browsing without pending updates, held rows are dropped once the
            // index passes them, and the index is rebased. With 100 rows held, asking for 100
            // clears them, i becomes 0, and the next batch fills rows 0 to 99.
            if (m_uniDirectional && m_cursor && m_state == State::Browse && m_rows.size() > 0 && !m_edits.updatesPending()) {
                i -= m_rows.size();
                m_rows.clearRows();
                m_current = -1;
            }
            if (!m_cursor || !fetchBatch()) {
                // When the engine has no more rows and the index is still past the held rows,
                // there is no visible row.
                if (i >= m_rows.size()) return -1;
            }
        }
        // Deleted rows keep their place, so the loop steps past them.
        if (m_rows.status(i) != RowStatus::Deleted) return i;
    }
}

int Query::priorVisible(int from) const {
    // Starts at the last held row at most and never fetches.
    for (int i = std::min(from, m_rows.size() - 1); i >= 0; --i)
        if (m_rows.status(i) != RowStatus::Deleted) return i;
    return -1;
}

void Query::setCurrentRow(int index) {
    m_current = index;
    // Every move forgets which fields were modified.
    m_edits.forgetModified();
}

void Query::checkBrowseMode() {
    checkActive();
    // Leaving editing posts the record first, so a failing post throws before the move.
    if (editing()) post();
}

void Query::first() {
    checkBrowseMode();
    const int row = nextVisible(0);
    // With no visible row the current row is left unchanged, but eof is set.
    if (row >= 0) setCurrentRow(row);
    m_bof = true;
    m_eof = row < 0;
    announce(&Query::recordChanged);
    runHook(afterScroll);
}

void Query::next() {
    checkBrowseMode();
    // At eof, next returns without any signal or hook.
    if (m_eof) return;
    const int row = nextVisible(m_current + 1);
    if (row < 0) {
        // Reaching the end sets eof without a signal or hook; the current row stays on the last
        // visible row.
        m_eof = true;
        return;
    }
    setCurrentRow(row);
    m_bof = false;
    announce(&Query::recordChanged);
    runHook(afterScroll);
}

void Query::prior() {
    checkBrowseMode();
    if (m_bof) return;
    const int row = priorVisible(m_current - 1);
    if (row < 0) {
        m_bof = true;
        return;
    }
    setCurrentRow(row);
    m_eof = false;
    announce(&Query::recordChanged);
    runHook(afterScroll);
}

void Query::last() {
    checkBrowseMode();
    // last reads every remaining row before choosing the last visible one.
    fetchAll();
    const int row = priorVisible(m_rows.size() - 1);
    if (row >= 0) setCurrentRow(row);
    m_eof = true;
    m_bof = row < 0;
    announce(&Query::recordChanged);
    runHook(afterScroll);
}

bool Query::isEmpty() const {
    if (m_state == State::Inactive) return true;
    // A record being inserted makes the query non-empty even when it holds no rows.
    if (m_state == State::Insert) return false;
    return m_current < 0;
}

int Query::recordCount() {
    checkActive();
    fetchAll();
    int count = 0;
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows.status(r) != RowStatus::Deleted) ++count;
    return count;
}

bool Query::isRowDeleted(int row) const { return m_rows.status(row) == RowStatus::Deleted; }

QVariant Query::rowValue(int row, int column) const {
    // Only in Edit does the current row show edited values. A record being inserted is not a held
    // row.
    if (row == m_current && m_state == State::Edit) return m_edits.value(column);
    return m_rows.value(row, column);
}

void Query::moveToRow(int row) {
    // Moving to the current row does nothing, except during insert, when the new record is not yet
    // in the held rows.
    if (row == m_current && m_state != State::Insert) return;
    // A posted insert takes a place among the held rows: the ones from there on move down.
    if (m_state == State::Insert && row >= m_edits.insertPosition()) ++row;
    checkBrowseMode();
    if (row < 0 || row >= m_rows.size() || isRowDeleted(row))
        throw DatabaseError(QStringLiteral("Registro %1 inexistente na consulta").arg(row + 1));
    setCurrentRow(row);
    m_bof = m_eof = false;
    announce(&Query::recordChanged);
    runHook(afterScroll);
}

void Query::fetchMoreRows() {
    checkActive();
    fetchBatch();
}

Field &Query::fieldByName(const QString &name) {
    if (Field *f = findField(name)) return *f;
    throw DatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(name));
}

Field *Query::findField(const QString &name) {
    for (Field &f : m_fields)
        if (f.fieldName().compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

QStringList Query::fieldNames() const {
    QStringList names;
    for (const Field &f : m_fields) names << f.fieldName();
    return names;
}

const QVariant &Query::currentValue(int index) const {
    // A static null gives the reference something to point at when there is no value.
    static const QVariant null;
    if (editing()) return m_edits.value(index);
    if (m_current < 0 || index < 0 || index >= m_rows.columns()) return null;
    return heldValue(index);
}

QVariant Query::currentValueCopy(int index) const {
    // The copy path reads the row store directly in browse mode and skips the cache of built
    // values.
    if (m_state == State::Browse && m_current >= 0) return m_rows.value(m_current, index);
    return currentValue(index);
}

const QVariant &Query::heldValue(int index) const {
    const std::size_t columns = std::size_t(m_rows.columns());
    // The cache restarts when the row, the store's generation or the column count changes, so a
    // returned reference stays valid until one of them changes.
    if (m_recordRow != m_current || m_recordGeneration != m_rows.generation() || m_record.size() != columns) {
        // The values of the record before stay until built again: nothing to free per row.
        m_record.resize(columns);
        for (HeldValue &held : m_record) held.built = false;
        m_recordRow = m_current;
        m_recordGeneration = m_rows.generation();
    }
    HeldValue &held = m_record[std::size_t(index)];
    if (!held.built) {
        held.value = m_rows.value(m_current, index);
        held.built = true;
    }
    return held.value;
}

QVariant Query::originalValue(int index) const {
    if (m_state == State::Insert || m_current < 0 || index < 0 || index >= m_rows.columns()) return QVariant();
    return m_rows.original(m_current, index);
}

void Query::setCurrentValue(int index, const QVariant &value) {
    checkEditing("Alteração de campo");
    m_edits.setValue(index, value, isLargeType(m_fields[std::size_t(index)].dataType()));
    emit fieldChanged(index);
}

bool Query::isFieldModified(int index) const { return m_edits.isModified(index); }

void Query::insert() {
    checkBrowseMode();
    // Inserts before the current row, or at the end when there is no current row.
    enterInsert(m_current < 0 ? m_rows.size() : m_current);
}

void Query::append() {
    checkBrowseMode();
    // Fetches every row first, so the appended record goes after the engine's last row.
    fetchAll();
    enterInsert(m_rows.size());
}

void Query::enterInsert(int at) {
    runHook(beforeInsert);
    m_edits.beginInsert(at);
    m_state = State::Insert;
    m_eof = m_bof = false;
    announce(&Query::stateChanged);
    announce(&Query::recordChanged);
    runHook(afterInsert);
}

void Query::edit() {
    checkActive();
    if (editing()) return;
    // Editing an empty query starts an insert instead.
    if (isEmpty()) {
        insert();
        return;
    }
    runHook(beforeEdit);
    m_edits.beginEdit(m_current);
    m_state = State::Edit;
    announce(&Query::stateChanged);
    runHook(afterEdit);
}

void Query::post() {
    checkEditing("Gravação");
    // Data-aware controls write their pending edits before beforePost runs, so the posted values
    // include them.
    emit updateRecordRequested();
    runHook(beforePost);
    // The edit cache gives back the row that becomes current after the edit or insert is posted.
    m_current = m_state == State::Edit ? m_edits.postEdit(changeTarget(), m_current) : m_edits.postInsert(changeTarget());
    m_state = State::Browse;
    m_eof = m_bof = false;
    announce(&Query::stateChanged);
    announce(&Query::recordChanged);
    runHook(afterPost);
}

void Query::cancel() {
    if (!editing()) return;
    runHook(beforeCancel);
    m_edits.discard();
    m_state = State::Browse;
    // After a cancel, both eof and bof come from whether a current row exists.
    m_eof = m_current < 0;
    m_bof = m_current < 0;
    announce(&Query::stateChanged);
    announce(&Query::recordChanged);
    runHook(afterCancel);
}

void Query::deleteRecord() {
    checkActive();
    // Deleting during insert only cancels the new record.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // A pending edit is discarded, not posted, before the row is deleted.
    cancel();
    if (isEmpty()) throw DatabaseError(QStringLiteral("Não é possível excluir: a consulta está vazia"));
    runHook(beforeDelete);
    m_edits.deleteRow(changeTarget(), m_current, m_current);
    // Moves to the next visible row from the same index, or the prior one if none follows. eof and
    // bof are both set when no row is left.
    int next = nextVisible(m_current);
    if (next < 0) next = priorVisible(m_current);
    setCurrentRow(next);
    m_eof = m_bof = next < 0;
    announce(&Query::recordChanged);
    runHook(afterDelete);
    runHook(afterScroll);
}

void Query::applyUpdates() {
    checkActive();
    // Applying updates is allowed only in cached-updates mode; an open edit is posted first.
    if (!m_edits.cachedUpdates()) throw DatabaseError(QStringLiteral("A consulta não está em modo de atualizações em cache"));
    if (editing()) post();
    m_edits.applyUpdates(changeTarget());
}

void Query::commitUpdates() {
    m_edits.commitUpdates(m_current);
    // If the committed changes leave the current index past the end, it moves to the last visible
    // row.
    if (m_current >= m_rows.size()) m_current = priorVisible(m_rows.size() - 1);
    announce(&Query::recordChanged);
}

void Query::cancelUpdates() {
    cancel();
    m_edits.cancelUpdates(m_current);
    // With no valid current row after the cancel, the query moves to the first visible row.
    if (m_current < 0 || m_current >= m_rows.size()) m_current = nextVisible(0);
    m_eof = m_bof = m_current < 0;
    announce(&Query::recordChanged);
    runHook(afterScroll);
}

bool Query::updatesPending() const { return m_edits.updatesPending(); }

} // namespace nexor::db
