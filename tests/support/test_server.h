#pragma once

#include <QString>
#include <QStringList>
#include <memory>

struct pg_conn;

// The throw-away PostgreSQL server that ctest starts for the server tests (the fixture
// pg_server, see tests/CMakeLists.txt); its URI comes in NEXOR_TEST_SERVER.
//
// A database of the test's own on that server, dropped when it goes. Creating it throws
// std::runtime_error saying why when there is no server: server tests fail, never skip.
class ServerTestDatabase {
public:
    ServerTestDatabase();
    // A copy of another database of the test's (CREATE DATABASE ... TEMPLATE), which no one may
    // be connected to meanwhile.
    static std::unique_ptr<ServerTestDatabase> copyOf(const ServerTestDatabase &original);
    ~ServerTestDatabase();
    ServerTestDatabase(const ServerTestDatabase &) = delete;
    ServerTestDatabase &operator=(const ServerTestDatabase &) = delete;

    const QString &name() const { return m_name; }
    // The URI of this database, for the server's superuser or for another role.
    QString uri(const QString &role = QStringLiteral("postgres")) const;
    // A session of the superuser on the database, owned by the caller (PQfinish).
    pg_conn *connect() const;
    // Runs SQL as the superuser on the database; throws with the server's message.
    void exec(const char *sql) const;

    // A role of the test's own (roles are the whole server's, shared by its databases):
    // made with the options given, named after the database and base, dropped with it.
    QString createRole(const QString &base, const char *options = "LOGIN");

    // The URI of the server's maintenance database.
    static QString serverUri();

private:
    struct Copying {};
public:
    ServerTestDatabase(Copying, const QByteArray &templateDatabase);

private:

    QString m_name;
    QStringList m_roles;
};
