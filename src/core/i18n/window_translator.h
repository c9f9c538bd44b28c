#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <vector>

class QWidget;

namespace nexor::i18n {

class LanguageDispatcher;

// A window's texts in every language: for each (object name, property) of the window and its
// children, the texts of languages 1, 2, ... in order, e.g. ("B_Novo", "text") -> {"&Novo",
// "&Nuevo", "&New"}; the empty object name is the window itself. Applying a language sets each
// listed property to that language's text; where the table has no text for the language, the
// property is left as it is. A child of its window: it goes with it.
class WindowTranslator : public QObject {
    Q_OBJECT
public:
    explicit WindowTranslator(QWidget *window);
    ~WindowTranslator() override;

    QWidget *window() const;

    void setTexts(const QString &objectName, const QByteArray &property, const QStringList &texts);
    QStringList texts(const QString &objectName, const QByteArray &property) const;

    // Registers with the dispatcher (leaving the one before) and applies its active language.
    void setDispatcher(LanguageDispatcher *dispatcher);
    LanguageDispatcher *dispatcher() const;

    void applyLanguage(int language);

private:
    struct Entry {
        QString objectName;
        QByteArray property;
        QStringList texts;
    };
    QObject *target(const QString &objectName) const;

    std::vector<Entry> m_entries;
    QPointer<LanguageDispatcher> m_dispatcher;
};

} // namespace nexor::i18n
