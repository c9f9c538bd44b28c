#pragma once

#include <QString>
#include <memory>

namespace nexor::db {

class Driver;

// The engines behind the database layer: an embedded file, or a server.
enum class Engine { File, Server };

// The engine a database name designates: a postgresql:// or postgres:// URI names a server,
// anything else a file.
Engine engineForName(const QString &serverName);

// Native session handles (sqlite3*, PGconn*) are opaque pointers. Every handle the layer
// opens is recorded here with its engine, so that a handle passed back by a host (DBSync's
// attach) is attached by the right driver. libnexorcore is loaded once in a process, so host
// and module share this record. A handle not recorded is taken for the embedded engine's.
void registerNativeHandle(void *handle, Engine engine);
void unregisterNativeHandle(void *handle);
Engine engineOfHandle(void *handle);

// Each engine's library offers its driver when it is loaded; the database layer itself knows
// no engine. A process that opens databases links the engines it serves.
using DriverFactory = std::unique_ptr<Driver> (*)();
void registerEngine(Engine engine, DriverFactory factory);

// A new driver of the engine; DatabaseError when the engine's library is not loaded.
std::unique_ptr<Driver> makeDriver(Engine engine);

} // namespace nexor::db
