#pragma once

#include <QString>
#include <QStringView>

namespace nexor {

// The text with every control character (below the blank, DEL and Latin-1's C1 range)
// written as \xHH, so that a message quoting a file's bytes or a path the user gave stays
// one readable line on a console and in a box. Other characters are left as they are.
QString escapedControls(QStringView text);

} // namespace nexor
