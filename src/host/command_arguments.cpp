#include "host/command_arguments.h"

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

} // namespace nexor::host
