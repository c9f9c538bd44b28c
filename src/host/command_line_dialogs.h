#pragma once

#include "core/ui/console_dialogs.h"
#include "core/ui/dialogs.h"

#include <QTextStream>

namespace nexor::host {

// The message boxes of a command-line run: while this object lives, every box the host or the
// module shows is one line on the stream ("warning: text") and takes its default answer.
class CommandLineDialogs {
public:
    explicit CommandLineDialogs(QTextStream &stream) : m_dialogs(stream), m_installed(m_dialogs) {}

private:
    ui::ConsoleDialogs m_dialogs;
    ui::ScopedDialogs m_installed;
};

} // namespace nexor::host
