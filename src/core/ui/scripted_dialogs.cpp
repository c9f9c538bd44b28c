/*
 * Answers message and input requests from queues filled by queueAnswer and queueInput, and records
 * every request for later inspection by tests. An empty queue yields the caller's default.
 */
#include "core/ui/scripted_dialogs.h"

namespace nexor::ui {

Answer ScriptedDialogs::message(MessageKind kind, const QString &text, const QList<Answer> &buttons,
                                Answer defaultAnswer) {
    m_shown.push_back({kind, text, buttons});
    // The box is recorded before onMessage runs, so shown() already includes it.
    if (onMessage) onMessage(m_shown.back());
    // The default is returned even when it is not among buttons.
    if (m_answers.empty()) return defaultAnswer;
    const Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

QString ScriptedDialogs::input(const QString &caption, const QString &prompt, const QString &defaultValue) {
    m_inputCaptions.append(caption);
    m_prompts.append(prompt);
    if (m_inputs.empty()) return defaultValue;
    const QString text = m_inputs.front();
    m_inputs.pop_front();
    return text;
}

QStringList ScriptedDialogs::texts() const {
    QStringList result;
    for (const Shown &s : m_shown) result.append(s.text);
    return result;
}

// Queues and records are emptied, but onMessage is kept.
void ScriptedDialogs::clear() {
    m_answers.clear();
    m_inputs.clear();
    m_shown.clear();
    m_prompts.clear();
    m_inputCaptions.clear();
}

} // namespace nexor::ui
