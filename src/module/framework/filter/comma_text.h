#pragma once

#include <QString>
#include <QStringList>

namespace nexor::patch {

// A list of items as one text, the way lists are handed between windows: items joined by
// commas; an item holding a blank, a comma, a double quote or a control character (or an
// empty one) stands between double quotes with each double quote inside doubled.
QString toCommaText(const QStringList &items);

// The items of a comma text. Outside double quotes both commas and blanks separate items;
// a quoted item ends at its closing quote, a doubled quote inside it standing for one.
QStringList fromCommaText(const QString &text);

} // namespace nexor::patch
