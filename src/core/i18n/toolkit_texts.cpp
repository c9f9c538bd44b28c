/*
 * Keeps one process-wide table of toolkit translations; toolkitText looks an id up there and falls
 * back to the caller's built-in text.
 */
#include "core/i18n/toolkit_texts.h"

namespace nexor::i18n {

namespace {
QHash<QString, QString> &translations() {
    static QHash<QString, QString> table;
    return table;
}
} // namespace

QString toolkitText(const QString &id, const QString &builtIn) {
    const auto &table = translations();
    const auto it = table.constFind(id);
    return it == table.constEnd() ? builtIn : *it;
}

// Replaces the whole table, so ids missing from the new one go back to their built-in texts.
void setToolkitTranslations(QHash<QString, QString> table) { translations() = std::move(table); }

} // namespace nexor::i18n
