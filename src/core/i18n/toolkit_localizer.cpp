/*
 * Loads per-language toolkit texts from an INI file and applies one language at a time to the
 * shared toolkit text table and Qt's default locale. Each INI section is one language. Loading or
 * selecting applies at once while the localizer is active. The default locale in force at the
 * first activation is kept until deactivate, which puts it back and clears the translations; the
 * destructor calls deactivate.
 */
#include "core/i18n/toolkit_localizer.h"

#include "core/errors.h"
#include "core/file_error_reason.h"
#include "core/i18n/toolkit_texts.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace nexor::i18n {

namespace {
// This key holds the language's locale name, not a text, so texts() leaves it out.
const QString kLocaleKey = QStringLiteral("Locale");

[[noreturn]] void unreadable(const QString &path, const QString &reason) {
    throw FileError(QStringLiteral("Não foi possível ler o arquivo de traduções \"%1\": %2").arg(path, reason));
}
} // namespace

ToolkitLocalizer::~ToolkitLocalizer() { deactivate(); }

void ToolkitLocalizer::loadFromFile(const QString &path) {
    const QFileInfo info(path);
    QList<IniSection> languages;
    // A missing file clears the languages without an error.
    if (info.exists()) {
        // A folder is reported by name before any open is tried.
        if (info.isDir()) unreadable(path, QStringLiteral("é uma pasta"));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) unreadable(path, fileErrorReason(file));
        languages = parseIni(QString::fromUtf8(file.readAll()));
        // Read failures show only through error(), so it is checked after reading.
        if (file.error() != QFileDevice::NoError) unreadable(path, fileErrorReason(file));
    }
    m_languages = languages;
    // Loading selects the first language, or none when the file gives none.
    m_selected = m_languages.isEmpty() ? -1 : 0;
    if (m_active) activate();
}

QStringList ToolkitLocalizer::languages() const {
    QStringList names;
    for (const IniSection &language : m_languages) names.append(language.name);
    return names;
}

void ToolkitLocalizer::selectLanguage(int index) {
    if (m_languages.isEmpty()) return;
    // Negative numbers select the first language, numbers past the end the last.
    m_selected = std::clamp(index, 0, int(m_languages.size()) - 1);
    if (m_active) activate();
}

QHash<QString, QString> ToolkitLocalizer::texts() const {
    QHash<QString, QString> table;
    if (m_selected < 0) return table;
    for (const auto &[id, text] : m_languages[m_selected].entries)
        if (id.compare(kLocaleKey, Qt::CaseInsensitive) != 0) table.insert(id, text);
    return table;
}

std::optional<QLocale> ToolkitLocalizer::locale() const {
    if (m_selected < 0) return std::nullopt;
    const QString name = m_languages[m_selected].value(kLocaleKey);
    if (name.isEmpty()) return std::nullopt;
    // QLocale falls back to the C locale for a name it cannot parse.
    return QLocale(name);
}

void ToolkitLocalizer::activate() {
    setToolkitTranslations(texts());
    // Only the first activation records the locale, so activating again does not take the
    // localizer's own locale for the one before.
    if (!m_localeBefore) m_localeBefore = QLocale();
    // A language without a Locale key uses the remembered locale.
    QLocale::setDefault(locale().value_or(*m_localeBefore));
    m_active = true;
}

void ToolkitLocalizer::deactivate() {
    // Never activated: nothing to restore, so destroying it leaves the locale and texts alone.
    if (!m_active) return;
    setToolkitTranslations({});
    QLocale::setDefault(*m_localeBefore);
    m_localeBefore.reset();
    m_active = false;
}

} // namespace nexor::i18n
