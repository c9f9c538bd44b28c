#include "core/db/native_handles.h"

#include "core/db/postgres/postgres_driver.h"
#include "core/db/sqlite/sqlite_driver.h"

#include <mutex>
#include <unordered_map>

namespace nexor::db {

namespace {

struct Handles {
    std::mutex mutex;
    std::unordered_map<void *, Engine> engines;
};

Handles &handles() {
    static Handles h;
    return h;
}

} // namespace

Engine engineForName(const QString &serverName) {
    return postgres::isServerUri(serverName) ? Engine::Server : Engine::File;
}

void registerNativeHandle(void *handle, Engine engine) {
    Handles &h = handles();
    std::lock_guard lock(h.mutex);
    h.engines[handle] = engine;
}

void unregisterNativeHandle(void *handle) {
    Handles &h = handles();
    std::lock_guard lock(h.mutex);
    h.engines.erase(handle);
}

Engine engineOfHandle(void *handle) {
    Handles &h = handles();
    std::lock_guard lock(h.mutex);
    const auto found = h.engines.find(handle);
    return found == h.engines.end() ? Engine::File : found->second;
}

std::unique_ptr<Driver> makeDriver(Engine engine) {
    if (engine == Engine::Server) return std::make_unique<postgres::PostgresDriver>();
    return std::make_unique<sqlite::SqliteDriver>();
}

} // namespace nexor::db
