#pragma once

#include <QByteArray>

namespace nexor::erp::demo {

// The main company's logo: a 200 x 60 BMP image of coloured shapes. It draws no text, so it
// needs neither a display nor fonts.
QByteArray demoLogoBmp();

} // namespace nexor::erp::demo
