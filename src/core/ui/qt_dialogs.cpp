/*
 * Shows the toolkit's message and input boxes as modal Qt dialogs over the active window, with
 * titles and button captions looked up through toolkitText by key. message() turns each requested
 * Answer into a push button with a caption and a role, runs the box, and maps the clicked button
 * back to its Answer. input() runs a one-line text prompt with the same OK and Cancel captions.
 * The helpers in the anonymous namespace translate MessageKind and Answer into Qt icons, titles,
 * captions and roles.
 */
#include "core/ui/qt_dialogs.h"

#include "core/i18n/toolkit_texts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace nexor::ui {

using i18n::toolkitText;

namespace {
QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    }
    // Reached only for a kind value that matches no case above; the box then shows no icon.
    return QMessageBox::NoIcon;
}

QString titleOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: return toolkitText(QStringLiteral("MsgDlgInformation"), QStringLiteral("Informação"));
    case MessageKind::Confirmation: return toolkitText(QStringLiteral("MsgDlgConfirm"), QStringLiteral("Confirmação"));
    case MessageKind::Warning: return toolkitText(QStringLiteral("MsgDlgWarning"), QStringLiteral("Aviso"));
    case MessageKind::Error: return toolkitText(QStringLiteral("MsgDlgError"), QStringLiteral("Erro"));
    }
    // A kind value that matches no case gives an empty title.
    return QString();
}

QString captionOf(Answer answer) {
    switch (answer) {
    case Answer::Ok: return toolkitText(QStringLiteral("MsgDlgOK"), QStringLiteral("OK"));
    case Answer::Cancel: return toolkitText(QStringLiteral("MsgDlgCancel"), QStringLiteral("Cancelar"));
    case Answer::Yes: return toolkitText(QStringLiteral("MsgDlgYes"), QStringLiteral("&Sim"));
    case Answer::No: return toolkitText(QStringLiteral("MsgDlgNo"), QStringLiteral("&Não"));
    // Answer::None is not a button, so it gets an empty caption.
    case Answer::None: break;
    }
    return QString();
}

QMessageBox::ButtonRole roleOf(Answer answer) {
    switch (answer) {
    case Answer::Ok: return QMessageBox::AcceptRole;
    case Answer::Yes: return QMessageBox::YesRole;
    case Answer::No: return QMessageBox::NoRole;
    case Answer::Cancel: return QMessageBox::RejectRole;
    case Answer::None: break;
    }
    // None gets InvalidRole, so the box does not treat it as accepting or rejecting.
    return QMessageBox::InvalidRole;
}
} // namespace

Answer QtDialogs::message(MessageKind kind, const QString &text, const QList<Answer> &buttons, Answer defaultAnswer) {
    QMessageBox box(iconOf(kind), titleOf(kind), text, QMessageBox::NoButton, QApplication::activeWindow());
    QList<QPair<QAbstractButton *, Answer>> choices;
    for (Answer answer : buttons) {
        // The box takes the new button as its child, so the pointers kept in choices stay valid
        // until box is destroyed.
        QPushButton *button = box.addButton(captionOf(answer), roleOf(answer));
        choices.append({button, answer});
        // If defaultAnswer is not among buttons, no default is set. If it appears twice, the later
        // button wins.
        if (answer == defaultAnswer) box.setDefaultButton(button);
    }
    box.exec();
    // The clicked button is compared with each added one, and the first match gives its Answer.
    for (const auto &[button, answer] : choices)
        if (box.clickedButton() == button) return answer;
    // Closed without a button: the cancelling choice when there is one, else the default.
    return buttons.contains(Answer::Cancel) ? Answer::Cancel
         : buttons.contains(Answer::No)     ? Answer::No
                                            : defaultAnswer;
}

QString QtDialogs::input(const QString &caption, const QString &prompt, const QString &defaultValue) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultValue);
    dialog.setOkButtonText(captionOf(Answer::Ok));
    dialog.setCancelButtonText(captionOf(Answer::Cancel));
    // A cancelled prompt returns defaultValue, not an empty string. For example, cancelling a
    // prompt preset to "10" still yields "10".
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : defaultValue;
}

} // namespace nexor::ui
