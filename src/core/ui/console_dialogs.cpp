#include "core/ui/console_dialogs.h"

#include <QRegularExpression>

namespace nexor::ui {

namespace {
QString oneLine(const QString &text) {
    static const QRegularExpression lineBreaks(QStringLiteral("\\s*(\r\n|\n|\r)\\s*"));
    QString line = text;
    line.replace(lineBreaks, QStringLiteral(" "));
    return line.trimmed();
}
} // namespace

Answer ConsoleDialogs::message(MessageKind kind, const QString &text, const QList<Answer> &, Answer defaultAnswer) {
    m_stream << messageKindName(kind) << ": " << oneLine(text) << Qt::endl;
    return defaultAnswer;
}

QString ConsoleDialogs::input(const QString &, const QString &, const QString &defaultValue) {
    return defaultValue;
}

} // namespace nexor::ui
