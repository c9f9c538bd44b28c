#pragma once

#include <QLocale>
#include <QString>

namespace nexor::report {

// A number written through a display mask of the ERP's grids: '0' is a digit always shown,
// '#' a digit shown only when significant, '.' the decimal point, ',' anywhere in the
// integer part groups thousands. Text in quotes and other characters before or after the
// digits are kept. Up to three sections separated by ';' serve positive, negative (written
// without a sign) and zero values. Separators are the locale's: "#,##0.00" writes 1234.5
// as "1.234,50" in Brazil.
QString formatNumberMask(double value, const QString &mask,
                         const QLocale &locale = QLocale(QLocale::Portuguese, QLocale::Brazil));

} // namespace nexor::report
