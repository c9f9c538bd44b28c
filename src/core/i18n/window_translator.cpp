/*
 * Keeps, for one window, texts per object name and property, and writes the text for a language
 * onto the window or its named children. setDispatcher registers with a LanguageDispatcher, which
 * calls applyLanguage on each change; the destructor unregisters. Objects are looked up by name
 * when a language is applied. Children created after setTexts are therefore reached as long as
 * they exist at that moment.
 */
#include "core/i18n/window_translator.h"

#include "core/i18n/language_dispatcher.h"

#include <QWidget>

namespace nexor::i18n {

// The window is the QObject parent, so the translator is deleted with it and window() recovers it
// from parent().
WindowTranslator::WindowTranslator(QWidget *window) : QObject(window) {}

WindowTranslator::~WindowTranslator() {
    // The QPointer is null once the dispatcher is gone, and then there is nothing to unregister.
    if (m_dispatcher) m_dispatcher->unregisterTranslator(this);
}

QWidget *WindowTranslator::window() const { return static_cast<QWidget *>(parent()); }

void WindowTranslator::setTexts(const QString &objectName, const QByteArray &property, const QStringList &texts) {
    for (Entry &entry : m_entries) {
        // A second setTexts for the same pair replaces its texts without applying them.
        if (entry.objectName == objectName && entry.property == property) {
            entry.texts = texts;
            return;
        }
    }
    m_entries.push_back({objectName, property, texts});
}

QStringList WindowTranslator::texts(const QString &objectName, const QByteArray &property) const {
    for (const Entry &entry : m_entries)
        if (entry.objectName == objectName && entry.property == property) return entry.texts;
    return {};
}

void WindowTranslator::setDispatcher(LanguageDispatcher *dispatcher) {
    if (m_dispatcher == dispatcher) return;
    if (m_dispatcher) m_dispatcher->unregisterTranslator(this);
    m_dispatcher = dispatcher;
    if (!dispatcher) return;
    dispatcher->registerTranslator(this);
    // Applied at once so the window shows the current language without waiting for a change.
    applyLanguage(dispatcher->activeLanguage());
}

LanguageDispatcher *WindowTranslator::dispatcher() const { return m_dispatcher; }

QObject *WindowTranslator::target(const QString &objectName) const {
    if (objectName.isEmpty()) return window();
    // findChild searches all descendants and returns a single match, so only one object with that
    // name gets the text.
    return window()->findChild<QObject *>(objectName);
}

void WindowTranslator::applyLanguage(int language) {
    for (const Entry &entry : m_entries) {
        // A number outside this entry's texts skips only this entry; entries with enough texts
        // still change.
        if (language < 1 || language > entry.texts.size()) continue;
        QObject *object = target(entry.objectName);
        // Only declared properties: a misspelt name must not add a dynamic one.
        if (!object || object->metaObject()->indexOfProperty(entry.property.constData()) < 0) continue;
        object->setProperty(entry.property.constData(), entry.texts[language - 1]);
    }
}

} // namespace nexor::i18n
