#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <vector>

namespace nexor::i18n {

class WindowTranslator;

// The language the windows are shown in. Languages are numbered from 1 in the order they are
// given; the first is active from the start. Every change of the active language reaches the
// registered window translators and the languageChanged signal.
class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LanguageDispatcher(QObject *parent = nullptr);

    void setLanguages(const QStringList &names);
    const QStringList &languages() const { return m_languages; }
    QString languageName(int language) const;  // empty for a number without a language

    int activeLanguage() const { return m_active; }
    // Any number is taken as it is: a translator without texts for it leaves its window alone.
    void setActiveLanguage(int language);

    void registerTranslator(WindowTranslator *translator);
    void unregisterTranslator(WindowTranslator *translator);

signals:
    void languageChanged(int language);

private:
    QStringList m_languages;
    int m_active = 1;
    std::vector<QPointer<WindowTranslator>> m_translators;
};

} // namespace nexor::i18n
