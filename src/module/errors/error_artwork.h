#pragma once

#include <QPixmap>

namespace nexor::patch {

// The error dialog's pictures, drawn rather than shipped: a white background with a navy
// band and soft curves, and a warning sign.
QPixmap errorBackground(const QSize &size);
QPixmap errorIcon(const QSize &size);

} // namespace nexor::patch
