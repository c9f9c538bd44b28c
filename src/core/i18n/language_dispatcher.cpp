/*
 * Holds the language names, the active language number and the window translators to notify.
 * setActiveLanguage stores the number, has each registered translator that still exists apply it,
 * then emits languageChanged. Translators are held through QPointer, so one destroyed without
 * unregistering is skipped and later removed.
 */
#include "core/i18n/language_dispatcher.h"

#include "core/i18n/window_translator.h"

#include <algorithm>

namespace nexor::i18n {

LanguageDispatcher::LanguageDispatcher(QObject *parent) : QObject(parent) {}

void LanguageDispatcher::setLanguages(const QStringList &names) { m_languages = names; }

// Numbers start at 1, so language 1 is index 0; value() gives an empty string outside the list.
QString LanguageDispatcher::languageName(int language) const { return m_languages.value(language - 1); }

void LanguageDispatcher::setActiveLanguage(int language) {
    // Setting the current number again notifies no one.
    if (language == m_active) return;
    m_active = language;
    // A translator may go away while another one changes its window.
    const std::vector<QPointer<WindowTranslator>> translators = m_translators;
    for (const QPointer<WindowTranslator> &translator : translators)
        if (translator) translator->applyLanguage(language);
    emit languageChanged(language);
}

void LanguageDispatcher::registerTranslator(WindowTranslator *translator) {
    // Null and already registered translators are ignored, so each is notified once per change.
    if (!translator || std::find(m_translators.begin(), m_translators.end(), translator) != m_translators.end()) return;
    m_translators.emplace_back(translator);
}

void LanguageDispatcher::unregisterTranslator(WindowTranslator *translator) {
    // Also drops entries whose translator is already destroyed.
    std::erase_if(m_translators, [translator](const QPointer<WindowTranslator> &t) { return !t || t == translator; });
}

} // namespace nexor::i18n
