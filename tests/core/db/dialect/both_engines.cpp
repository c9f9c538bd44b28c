/*
 * Implements error capture for an engine and builds the embedded engine and the server engine,
 * each with the same setup statements run.
 */
#include "both_engines.h"

#include "core/db/database_error.h"

namespace nexor::db::testing {

QString OracleEngine::errorOf(const QString &oracleSql, const QVariantMap &parameters) {
    try {
        run(oracleSql, parameters);
    } catch (const DatabaseError &e) {
        // Only a DatabaseError becomes the returned message; any other exception passes through.
        return e.message();
    }
    return QString();
}

std::vector<std::unique_ptr<OracleEngine>> bothEngines(const QStringList &setup) {
    std::vector<std::unique_ptr<OracleEngine>> engines;
    engines.push_back(std::make_unique<EmbeddedEngine>());
    engines.push_back(std::make_unique<ServerEngine>());
    // Setup runs in order on each engine, embedded first; the server is last in the list.
    for (const auto &engine : engines) engine->runAll(setup);
    return engines;
}

} // namespace nexor::db::testing
