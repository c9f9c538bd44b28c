/*
 * Keeps one process-wide pointer to the installed dialog service and falls back to a static Qt
 * implementation when none is installed. The helper functions route every standard box through
 * current(), so installing a service redirects all of them.
 */
#include "core/ui/dialogs.h"

#include "core/ui/qt_dialogs.h"

namespace nexor::ui {

namespace {
Dialogs *&installed() {
    // A function-local static, so the pointer exists before any install call whatever the
    // initialisation order.
    static Dialogs *dialogs = nullptr;
    return dialogs;
}
} // namespace

Dialogs &Dialogs::current() {
    static QtDialogs qtDialogs;
    Dialogs *dialogs = installed();
    return dialogs ? *dialogs : qtDialogs;
}

Dialogs *Dialogs::install(Dialogs *dialogs) {
    Dialogs *previous = installed();
    installed() = dialogs;
    return previous;
}

void showInformation(const QString &text) {
    Dialogs::current().message(MessageKind::Information, text, {Answer::Ok}, Answer::Ok);
}

void showWarning(const QString &text) {
    Dialogs::current().message(MessageKind::Warning, text, {Answer::Ok}, Answer::Ok);
}

void showError(const QString &text) {
    Dialogs::current().message(MessageKind::Error, text, {Answer::Ok}, Answer::Ok);
}

bool confirm(const QString &text, Answer defaultAnswer) {
    // Any answer other than Yes, including Cancel or None from a service, counts as no.
    return Dialogs::current().message(MessageKind::Confirmation, text, {Answer::Yes, Answer::No}, defaultAnswer)
        == Answer::Yes;
}

QString messageKindName(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: return QStringLiteral("information");
    case MessageKind::Confirmation: return QStringLiteral("confirmation");
    case MessageKind::Warning: return QStringLiteral("warning");
    case MessageKind::Error: return QStringLiteral("error");
    }
    return QString();
}

} // namespace nexor::ui
