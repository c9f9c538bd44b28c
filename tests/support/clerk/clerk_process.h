#pragma once

#include <QProcess>
#include <QString>

// A clerk at the occurrence register as a process of his own (nexor-test-clerk, see
// clerk_main.cpp for its commands), logged in as user on the database of uri.
class ClerkProcess {
public:
    ClerkProcess(const QString &uri, const QString &user);
    ~ClerkProcess();
    ClerkProcess(const ClerkProcess &) = delete;
    ClerkProcess &operator=(const ClerkProcess &) = delete;

    // Sends one command (its fields joined by tabs) without waiting.
    void send(const QStringList &command);
    // The answer to the oldest command not answered yet: "ok<TAB>..." or "error<TAB>...".
    // Waits for it as long as the clerk's work may take; a clerk that ended answers "error".
    // What he writes on stderr goes to the test's own.
    QString answer();
    QString run(const QStringList &command) {
        send(command);
        return answer();
    }

private:
    QProcess m_process;
};
