/*
 * Keeps two process-wide maps behind one mutex: the engine of each native handle the layer opened,
 * and the driver factory each engine library registered. engineForName decides by the URI prefix
 * alone, engineOfHandle answers File for any handle never registered or already unregistered, and
 * makeDriver works only once the engine's library has called registerEngine.
 */
#include "core/db/native_handles.h"

#include "core/db/database_error.h"
#include "core/db/driver.h"
#include "core/text.h"

#include <mutex>
#include <unordered_map>

namespace nexor::db {

namespace {

struct Handles {
    std::mutex mutex;
    std::unordered_map<void *, Engine> engines;
    std::unordered_map<Engine, DriverFactory> factories;
};

// Built on its first call, so a registration made while another library is still initialising
// finds it ready.
Handles &handles() {
    static Handles h;
    return h;
}

} // namespace

Engine engineForName(const QString &serverName) {
    const QString name = trimBlanks(serverName);
    const bool server = name.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
                        name.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
    return server ? Engine::Server : Engine::File;
}

void registerNativeHandle(void *handle, Engine engine) {
    Handles &h = handles();
    std::lock_guard lock(h.mutex);
    // Registering the same handle again replaces its engine.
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

void registerEngine(Engine engine, DriverFactory factory) {
    Handles &h = handles();
    std::lock_guard lock(h.mutex);
    // A later registration for the same engine replaces the earlier factory.
    h.factories[engine] = factory;
}

std::unique_ptr<Driver> makeDriver(Engine engine) {
    DriverFactory factory = nullptr;
    {
        Handles &h = handles();
        std::lock_guard lock(h.mutex);
        const auto found = h.factories.find(engine);
        if (found != h.factories.end()) factory = found->second;
    }
    if (!factory)
        throw DatabaseError(engine == Engine::Server
                                ? QStringLiteral("O motor de banco de dados do servidor não está carregado neste processo")
                                : QStringLiteral("O motor de banco de dados embutido não está carregado neste processo"));
    // The factory is called after the lock is released, so a factory that itself registers or
    // looks up handles cannot deadlock on the non-recursive mutex.
    return factory();
}

} // namespace nexor::db
