#pragma once

#include "core/ui/dialogs.h"

#include <deque>
#include <functional>
#include <vector>

namespace nexor::ui {

// For tests: answers from a queue (the default answer once it is empty) and a record of
// every box shown. onMessage runs while a box "is shown", so a test can look at the windows
// behind it.
class ScriptedDialogs final : public Dialogs {
public:
    struct Shown {
        MessageKind kind;
        QString text;
        QList<Answer> buttons;
    };

    Answer message(MessageKind kind, const QString &text, const QList<Answer> &buttons,
                   Answer defaultAnswer) override;
    QString input(const QString &caption, const QString &prompt, const QString &defaultValue) override;

    void queueAnswer(Answer answer) { m_answers.push_back(answer); }
    void queueInput(const QString &text) { m_inputs.push_back(text); }

    const std::vector<Shown> &shown() const { return m_shown; }
    const QStringList &prompts() const { return m_prompts; }
    const QStringList &inputCaptions() const { return m_inputCaptions; }
    QStringList texts() const;
    void clear();

    std::function<void(const Shown &)> onMessage;

private:
    std::deque<Answer> m_answers;
    std::deque<QString> m_inputs;
    std::vector<Shown> m_shown;
    QStringList m_prompts;
    QStringList m_inputCaptions;
};

} // namespace nexor::ui
