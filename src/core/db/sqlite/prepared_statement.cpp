/*
 * Wraps sqlite3_prepare_v3 so that a text compiles to exactly one owned statement, rejecting an
 * empty text and any tail that is not trivia. The same file offers helpers that prepare, step and
 * finalize a one-off query (forEachRow, hasTable) and that read a text column as a QString.
 * declaredColumns describes the result columns once per statement and keeps that description.
 */
#include "core/db/sqlite/prepared_statement.h"

#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/translate/declared_type.h"

#include <cstring>
#include <sqlite3.h>
#include <utility>

namespace nexor::db::sqlite {

namespace {

// True when what follows a prepared statement is only blanks, comments or semicolons.
bool onlyTrivia(const char *tail) {
    const char *p = tail;
    while (*p) {
        // Semicolons and blanks are skipped, so "SELECT 1;;" is accepted.
        if (*p == ';' || *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char *end = std::strstr(p + 2, "*/");
            // A block comment with no closing mark ends the scan as trivia.
            if (!end) return true;
            p = end + 2;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

PreparedStatement::PreparedStatement(sqlite3 *db, const QString &sql) : m_sql(sql) {
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    // tail is set to point just past the first statement compiled; PERSISTENT tells the engine
    // that the statement will be kept and reused.
    const int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, &tail);
    if (rc != SQLITE_OK) throwSqliteError(db, rc);
    // A text made only of blanks or comments compiles without error to no statement, so it needs
    // this separate check.
    if (!m_stmt) fail(Fault::EmptyStatement);
    if (tail && !onlyTrivia(tail)) {
        // The statement is finalized here because the constructor throws next, and the destructor
        // of an object that was never fully built does not run.
        sqlite3_finalize(std::exchange(m_stmt, nullptr));
        fail(Fault::TextAfterStatement);
    }
}

PreparedStatement::~PreparedStatement() { sqlite3_finalize(m_stmt); }

PreparedStatement &PreparedStatement::operator=(PreparedStatement &&other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_sql = std::move(other.m_sql);
        m_declaredColumns = std::move(other.m_declaredColumns);
        // The source is left undescribed, so a later declaredColumns call on it reads the columns
        // from the engine again.
        m_described = std::exchange(other.m_described, false);
    }
    return *this;
}

const std::vector<ColumnInfo> &PreparedStatement::declaredColumns() {
    if (m_described) return m_declaredColumns;
    const int count = sqlite3_column_count(m_stmt);
    m_declaredColumns.clear();
    m_declaredColumns.reserve(std::size_t(count));
    for (int c = 0; c < count; ++c)
        m_declaredColumns.push_back(
            ColumnInfo{QString::fromUtf8(sqlite3_column_name(m_stmt, c)), fieldTypeFromDeclaration(sqlite3_column_decltype(m_stmt, c))});
    m_described = true;
    return m_declaredColumns;
}


void forEachRow(sqlite3 *db, const char *sql, const std::function<void(sqlite3_stmt *)> &row) {
    const PreparedStatement statement(db, QString::fromUtf8(sql));
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) row(statement.get());
    // sqlite3_reset returns the specific error code of the failed step, and throwSqliteError
    // reports that code.
    if (rc != SQLITE_DONE) throwSqliteError(db, sqlite3_reset(statement.get()), statement.get());
}

bool hasTable(sqlite3 *db, const char *name) {
    bool found = false;
    const QString sql = QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(QLatin1String(name));
    forEachRow(db, sql.toUtf8().constData(), [&](sqlite3_stmt *) { found = true; });
    return found;
}

QString columnText(sqlite3_stmt *statement, int column) {
    // sqlite3_column_text is called before sqlite3_column_bytes, so the count is in UTF-8 bytes.
    // Because the length is passed, a text holding NUL bytes is kept whole.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

} // namespace nexor::db::sqlite
