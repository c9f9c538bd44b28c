#pragma once

#include <QString>
#include <memory>

struct sqlite3;

namespace nexor::db {
class Database;
class Query;
} // namespace nexor::db

namespace nexor::erp {

// One session of a database user on an ERP database, as the ERP's server would open it: the
// native handle that host and patch modules share, the session's user (USER) and its current
// company (the configured default company, 1 when there is none). The session owns the handle
// and a connection of its own on it for the host's statements. The database is a file, or a
// PostgreSQL server when path is a postgresql:// (or postgres://) URI: then the session logs
// in as the server's role of the user (its name in lower case), and the server checks him.
class ErpSession {
public:
    // Throws when the file or the user does not exist (user names match without regard to case).
    ErpSession(const QString &path, const QString &user);
    ~ErpSession();
    ErpSession(const ErpSession &) = delete;
    ErpSession &operator=(const ErpSession &) = delete;

    sqlite3 *handle() const { return m_handle; }  // null on a server
    // The handle the module binds to: the sqlite3* of a file, the PGconn* of a server session.
    void *nativeHandle() const { return m_native; }
    bool onServer() const { return m_handle == nullptr; }
    const QString &user() const { return m_user; }
    const QString &path() const { return m_path; }
    // Where the database is, as shown and handed over: the file's absolute path, or the
    // server's URI without any password.
    QString location() const;

    // Enables the application role NEXOR_USER, as the ERP does when its user logs in, when the
    // session's user holds it: with the deployment's role password. Returns whether it did; a
    // user without the role keeps his session as it is. Throws when the user holds the role
    // and no password is configured, or the password is refused.
    bool enableApplicationRole();

    db::Database &database() { return *m_database; }
    // A query on this session's connection, with the statement's text.
    std::unique_ptr<db::Query> query(const QString &sql) const;

private:
    void checkUser();
    void closeHandle();
    void setDefaultCompany();
    void setUpAgain();  // after a reconnect: the role and the company as at login

    QString m_path;
    QString m_user;
    sqlite3 *m_handle = nullptr;  // for a file
    void *m_native = nullptr;
    std::unique_ptr<db::Database> m_database;
    bool m_roleEnabled = false;
};

// A connection name of its own, so that sessions never find each other's connection.
QString uniqueConnectionName(const QString &prefix);

} // namespace nexor::erp
