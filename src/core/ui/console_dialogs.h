#pragma once

#include "core/ui/dialogs.h"

#include <QTextStream>

namespace nexor::ui {

// For a process without windows: each box is one line on the stream ("warning: text", line
// breaks of the text turned into blanks) and takes its default answer; an input box takes
// its default.
class ConsoleDialogs final : public Dialogs {
public:
    explicit ConsoleDialogs(QTextStream &stream) : m_stream(stream) {}
    Answer message(MessageKind kind, const QString &text, const QList<Answer> &buttons,
                   Answer defaultAnswer) override;
    QString input(const QString &caption, const QString &prompt, const QString &defaultValue) override;

private:
    QTextStream &m_stream;
};

} // namespace nexor::ui
