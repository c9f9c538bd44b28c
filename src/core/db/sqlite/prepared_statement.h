#pragma once

#include "core/db/driver.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Statements run straight on a handle: the prepared statement's owner, and the walk over
// the rows of a statement outside the translator.
namespace nexor::db::sqlite {

// Owns one prepared statement: compiled from a text that holds exactly one statement (text
// after it is an error), finalized when its owner lets go of it. Movable, never copied.
class PreparedStatement {
public:
    PreparedStatement() = default;
    PreparedStatement(sqlite3 *db, const QString &sql);  // throws DatabaseError
    ~PreparedStatement();
    PreparedStatement(PreparedStatement &&other) noexcept
        : m_stmt(other.m_stmt), m_sql(std::move(other.m_sql)), m_declaredColumns(std::move(other.m_declaredColumns)),
          m_described(std::exchange(other.m_described, false)) {
        other.m_stmt = nullptr;
    }
    PreparedStatement &operator=(PreparedStatement &&other) noexcept;
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }
    const QString &sql() const { return m_sql; }  // the text it was compiled from

    // Its result columns: names, and the types their declarations give (Unknown for an
    // expression). Read from the engine at the first call only, since a statement runs many
    // times as its cache hands it out again.
    const std::vector<ColumnInfo> &declaredColumns();

private:
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
    std::vector<ColumnInfo> m_declaredColumns;
    bool m_described = false;
};

} // namespace nexor::db::sqlite

struct sqlite3;
struct sqlite3_stmt;

namespace nexor::db::sqlite {

// Runs a statement straight on the handle, outside the translator and the statement cache,
// calling row for each row it gives.
void forEachRow(sqlite3 *db, const char *sql, const std::function<void(sqlite3_stmt *)> &row);

// True when the main schema has a table of that name.
bool hasTable(sqlite3 *db, const char *name);

QString columnText(sqlite3_stmt *statement, int column);

} // namespace nexor::db::sqlite
