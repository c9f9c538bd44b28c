#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace nexor {

// Lines as the ERP's string lists hold them: written with every line followed by CR LF, and
// read from text broken at CR LF, LF or CR alike.

// Every line followed by CR LF: {"a", "b"} gives "a\r\nb\r\n"; no lines give "".
QString joinedWithCrLf(const QStringList &lines);

// The lines between the breaks, empty ones included: "a\r\nb\n" gives {"a", "b", ""}, so that
// joining them again with one kind of break keeps the text as it was.
QStringList splitLines(QStringView text);

} // namespace nexor
