#pragma once

#include <QList>
#include <QString>

namespace nexor::ui {

enum class MessageKind { Information, Confirmation, Warning, Error };
enum class Answer { None, Ok, Cancel, Yes, No };

// Message and input boxes. Windows and routines never build boxes themselves: they ask the
// process's service, which shows Qt boxes in a GUI, writes lines on stderr in the command-line
// host, and answers from a script in tests.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal box with the text, its kind and the buttons; gives the button chosen. Where no
    // one can answer, the default answer is taken.
    virtual Answer message(MessageKind kind, const QString &text, const QList<Answer> &buttons,
                           Answer defaultAnswer) = 0;

    // A modal one-line prompt; gives the text typed, or the default when cancelled.
    virtual QString input(const QString &caption, const QString &prompt, const QString &defaultValue) = 0;

    // The service in use: the one installed, or Qt boxes.
    static Dialogs &current();
    // Installs a service the caller keeps alive; null restores Qt boxes. Gives the one before.
    static Dialogs *install(Dialogs *dialogs);
};

// The usual boxes, through the service in use.
void showInformation(const QString &text);
void showWarning(const QString &text);
void showError(const QString &text);
// A confirmation with Yes and No; true for Yes.
bool confirm(const QString &text, Answer defaultAnswer = Answer::Yes);

// The name of a message kind as the console writes it: information, confirmation, warning, error.
QString messageKindName(MessageKind kind);

// Installs a service for the lifetime of this object and restores the previous one after.
class ScopedDialogs {
public:
    explicit ScopedDialogs(Dialogs &dialogs) : m_previous(Dialogs::install(&dialogs)) {}
    ~ScopedDialogs() { Dialogs::install(m_previous); }
    ScopedDialogs(const ScopedDialogs &) = delete;
    ScopedDialogs &operator=(const ScopedDialogs &) = delete;

private:
    Dialogs *m_previous;
};

} // namespace nexor::ui
