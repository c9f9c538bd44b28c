#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <utility>

namespace nexor::i18n {

// One [section] of an INI text: its keys and values in file order.
struct IniSection {
    QString name;
    QList<std::pair<QString, QString>> entries;

    QString value(const QString &key) const;  // the last value of the key (case-insensitive)
};

// Reads INI text keeping the sections in file order (QSettings sorts them): "[name]" starts a
// section, "key=value" lines belong to it (both trimmed; a value in double quotes keeps its
// blanks), lines starting with ';' or '#' are comments, blank lines and lines before the first
// section or without '=' are skipped. A section named again continues the first one.
QList<IniSection> parseIni(QStringView text);

} // namespace nexor::i18n
