#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace nexor::host {

// What the main window opens on: --db FILE (else the demo database), --user NAME (default
// NEXOR) and --language 1|2|3 (default 1), the language handed to the module.
struct MainWindowOptions {
    std::optional<QString> database;
    QString user;
    int language = 1;
};

// Throws UsageError for anything else, positional arguments included.
MainWindowOptions parseMainWindowOptions(const QStringList &arguments);

} // namespace nexor::host
