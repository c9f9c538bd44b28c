#pragma once

#include <QString>
#include <QStringView>

namespace nexor {

// Removes leading and trailing characters whose code is at most that of the blank
// (blanks and control characters), as the ERP trims everywhere.
QString trimBlanks(QStringView text);
// The same, as a view into the text. Inline: writers of fixed-width files trim every field.
inline QStringView trimmedBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= u' ') ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ') --end;
    return text.mid(begin, end - begin);
}

// Upper or lower case by the ASCII rule: only a-z (A-Z) change; accented letters stay.
QString asciiUpper(QStringView text);
QString asciiLower(QStringView text);

// The text of a number as the module writes it: integral values without decimals, others
// with up to 15 significant digits and '.' as the decimal separator.
QString formatNumber(double value);

} // namespace nexor
