#pragma once

#include <QString>
#include <QTextStream>
#include <optional>

namespace nexor::host {

// The database a newcomer works on when no --db is given: "demo.db" in the user's data
// folder for Nexor (for example ~/.local/share/nexor/demo.db).
QString defaultDatabasePath();

// The database given with --db, or the default one, created with demo data on first use
// (which err is told about).
QString databasePath(const std::optional<QString> &given, QTextStream &err);

} // namespace nexor::host
