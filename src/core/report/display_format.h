#pragma once

#include <QString>
#include <QVariant>

namespace nexor::report {

// The printed text of a field value. Dates and date-times use the format as Qt's date-time
// format ("dd/MM/yyyy" when none is given); numbers go through it as a number mask (see
// number_mask.h) or, without one, are written as the module writes numbers; anything else
// prints as its text. NULL prints nothing.
QString displayText(const QVariant &value, const QString &format = {});

} // namespace nexor::report
