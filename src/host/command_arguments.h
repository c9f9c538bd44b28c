#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace nexor::host {

// The arguments of one command: options of the form --name VALUE or --flag, and the
// positional arguments in order. Everything after "--" is positional.
class CommandArguments {
public:
    // valueOptions take a value; flags do not. Anything else beginning with "--" is refused.
    CommandArguments(const QStringList &arguments, const QStringList &valueOptions, const QStringList &flags);

    std::optional<QString> value(const QString &option) const;
    // The value of an option the command cannot do without; throws UsageError when missing.
    QString required(const QString &option) const;
    // The value of such an option as a whole number; throws UsageError when it is none.
    qint64 requiredNumber(const QString &option) const;
    // The value of such an option as an absolute path; throws UsageError when it is missing.
    QString requiredPath(const QString &option) const;
    // The database user of --user, or the ERP's owner when the option is not given.
    QString user() const;
    // Throws UsageError for the first positional argument, when there is one.
    void refusePositional() const;
    bool isSet(const QString &flag) const { return m_flags.contains(flag); }
    const QStringList &positional() const { return m_positional; }

private:
    QHash<QString, QString> m_values;
    QStringList m_flags;
    QStringList m_positional;
};

// A command line that cannot be understood; its message says why.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace nexor::host
