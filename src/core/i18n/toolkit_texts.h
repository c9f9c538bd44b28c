#pragma once

#include <QHash>
#include <QString>

namespace nexor::i18n {

// The toolkit's own texts (box titles and buttons, grid and preview captions) are asked for
// by an id with their built-in Portuguese text. While a localizer is active its translation
// of the id is given instead.
QString toolkitText(const QString &id, const QString &builtIn);

// The translations in force: id to text. An empty table brings back the built-in texts.
void setToolkitTranslations(QHash<QString, QString> translations);

} // namespace nexor::i18n
