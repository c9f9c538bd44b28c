#pragma once

#include <QString>

namespace nexor::patch {

// A run of n blanks; the empty text for n of 0 or less.
inline QString Espacos(int n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }

} // namespace nexor::patch
