#pragma once

#include "core/errors.h"

namespace nexor::db {

// An error raised by the database engine (its own message text) or by the database layer.
class DatabaseError : public Error {
public:
    explicit DatabaseError(const QString &message, int engineCode = 0)
        : Error(message), m_engineCode(engineCode) {}
    int engineCode() const noexcept { return m_engineCode; }

private:
    int m_engineCode;
};

} // namespace nexor::db
