#pragma once

#include <QLocale>
#include <QString>

namespace nexor {

// A number written through a display format, as the ERP's screens and reports write them:
//   0        a digit, always written
//   #        a digit, written only when significant
//   .        the decimal point (the first one; later ones are ignored)
//   ,        anywhere in the integer part: digits grouped by thousands
//   '...' "..." and any other character: written as they are
//   ;        separates the sections for positive; negative; zero values
// The decimal point and the group separator are the locale's. A value is rounded half away
// from zero to the decimals the format shows, from its 15 significant digits. A negative value
// without its own section is written with the positive section and a leading '-'; a value that
// rounds to zero takes the zero section when there is one. An empty format writes the value
// with up to 15 significant digits.
QString formatFloat(const QString &format, double value, const QLocale &locale = QLocale());

} // namespace nexor
