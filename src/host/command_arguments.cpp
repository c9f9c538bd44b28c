/*
 * Parses one command's argument list in a single left-to-right pass into three collections: option
 * values keyed by option name, flags that were set, and positional arguments in their order. The
 * accessors only read those collections afterwards. Every problem surfaces as UsageError, either
 * while parsing (an unknown option, a value option with no value, a value option given twice) or
 * later, when an accessor is asked for a value the command requires. A value option takes the next
 * argument whatever it looks like, so "--db --user" stores "--user" as the value of --db.
 */
#include "host/command_arguments.h"

#include "erp/erp_schema.h"

#include <QFileInfo>

namespace nexor::host {

CommandArguments::CommandArguments(const QStringList &arguments, const QStringList &valueOptions, const QStringList &flags) {
    bool onlyPositional = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (onlyPositional || !argument.startsWith(QStringLiteral("--"))) {
            m_positional << argument;
        } else if (argument == QStringLiteral("--")) {
            onlyPositional = true;
        } else if (valueOptions.contains(argument)) {
            if (i + 1 >= arguments.size()) throw UsageError(QStringLiteral("A opção %1 precisa de um valor").arg(argument));
            // Flags may repeat harmlessly because isSet only tests presence, but a value option
            // given twice is refused rather than letting one of the values silently win.
            if (m_values.contains(argument)) throw UsageError(QStringLiteral("A opção %1 foi informada mais de uma vez").arg(argument));
            m_values.insert(argument, arguments[++i]);
        } else if (flags.contains(argument)) {
            m_flags << argument;
        } else {
            throw UsageError(QStringLiteral("Opção desconhecida: %1").arg(argument));
        }
    }
}

std::optional<QString> CommandArguments::value(const QString &option) const {
    const auto it = m_values.constFind(option);
    if (it == m_values.constEnd()) return std::nullopt;
    return *it;
}

QString CommandArguments::required(const QString &option) const {
    const auto given = value(option);
    if (!given) throw UsageError(QStringLiteral("Falta a opção %1").arg(option));
    return *given;
}

qint64 CommandArguments::requiredNumber(const QString &option) const {
    const QString given = required(option);
    bool isNumber = false;
    const qint64 number = given.toLongLong(&isNumber);
    if (!isNumber) throw UsageError(QStringLiteral("A opção %1 precisa de um número: %2").arg(option, given));
    return number;
}

QString CommandArguments::requiredPath(const QString &option) const {
    return QFileInfo(required(option)).absoluteFilePath();
}

QString CommandArguments::user() const {
    return value(QStringLiteral("--user")).value_or(QLatin1String(erp::kOwnerUser));
}

void CommandArguments::refusePositional() const {
    if (!m_positional.isEmpty()) throw UsageError(QStringLiteral("Argumento inesperado: %1").arg(m_positional.front()));
}

} // namespace nexor::host
