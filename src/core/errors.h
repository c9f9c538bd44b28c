#pragma once

#include <QString>
#include <stdexcept>

namespace nexor {

// Base of the error family: every failure the module reports carries a user-readable
// message. what() gives the same text in UTF-8.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// Ends the current action without any message. The handler of unhandled errors drops it;
// code raises it right after showing its own message.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// A file could not be opened, read or written.
class FileError : public Error {
public:
    using Error::Error;
};

} // namespace nexor
