#pragma once

#include "core/i18n/ini_reader.h"

#include <QLocale>
#include <QStringList>
#include <optional>

namespace nexor::i18n {

// The toolkit's own texts in other languages, from an optional INI file beside the module
// (format in docs/toolkit_translations.md): one section per language, named after it, with
// toolkit text ids as keys and an optional Locale key. While active, the selected language's
// texts replace the built-in ones, and its Locale, when given, is the default locale (number
// formats follow it). Deactivating, or the localizer going away, brings back the built-in
// texts and the locale before.
class ToolkitLocalizer {
public:
    ToolkitLocalizer() = default;
    ~ToolkitLocalizer();
    ToolkitLocalizer(const ToolkitLocalizer &) = delete;
    ToolkitLocalizer &operator=(const ToolkitLocalizer &) = delete;

    // A missing file gives no language; a file that exists but cannot be read (no permission,
    // a folder) throws FileError naming it.
    void loadFromFile(const QString &path);

    QStringList languages() const;  // in file order
    // From 0; a number beyond the last selects the last. Applied at once while active.
    void selectLanguage(int index);
    int selectedLanguage() const { return m_selected; }  // -1 without languages

    QHash<QString, QString> texts() const;  // the selected language's, by id
    std::optional<QLocale> locale() const;  // the selected language's Locale

    void activate();
    void deactivate();
    bool isActive() const { return m_active; }

private:
    QList<IniSection> m_languages;
    int m_selected = -1;
    bool m_active = false;
    std::optional<QLocale> m_localeBefore;
};

} // namespace nexor::i18n
