#pragma once

#include "core/ui/dialogs.h"

namespace nexor::ui {

// Qt message boxes with Portuguese button captions, over the active window.
class QtDialogs final : public Dialogs {
public:
    Answer message(MessageKind kind, const QString &text, const QList<Answer> &buttons,
                   Answer defaultAnswer) override;
    QString input(const QString &caption, const QString &prompt, const QString &defaultValue) override;
};

} // namespace nexor::ui
