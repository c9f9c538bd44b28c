#pragma once

#include <QDateTime>

namespace nexor::db::sqlite {

// The time behind SYSDATE: the clock given to setDatabaseClock, else the local clock.
QDateTime databaseNow();

} // namespace nexor::db::sqlite
