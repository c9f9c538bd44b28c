/*
 * Holds the clock behind databaseNow, replaced through setDatabaseClock under one mutex.
 */
#include "core/db/sqlite/functions/clock.h"

#include "core/db/sqlite/functions/sql_functions.h"

#include <mutex>

namespace nexor::db::sqlite {

namespace {

std::mutex &clockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<QDateTime()> &clock() {
    static std::function<QDateTime()> current;
    return current;
}

} // namespace

void setDatabaseClock(std::function<QDateTime()> newClock) {
    std::lock_guard lock(clockMutex());
    clock() = std::move(newClock);
}

QDateTime databaseNow() {
    std::function<QDateTime()> current;
    {
        std::lock_guard lock(clockMutex());
        // Copied under the lock and called outside it, so a slow or reentrant clock never holds
        // the mutex while it runs.
        current = clock();
    }
    return current ? current() : QDateTime::currentDateTime();
}

} // namespace nexor::db::sqlite
