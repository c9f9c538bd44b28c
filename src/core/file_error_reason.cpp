#include "core/file_error_reason.h"

#include <QCoreApplication>
#include <QFileDevice>

namespace nexor {

namespace {

// The system's texts as Qt gives them untranslated, and what the user reads instead.
const struct {
    const char *system;
    const char *reason;
} kReasons[] = {
    {"No such file or directory", "o arquivo ou a pasta não existe"},
    {"Permission denied", "sem permissão de acesso"},
    {"No space left on device", "não há espaço livre no disco"},
    {"Is a directory", "o nome é de uma pasta"},
    {"Not a directory", "parte do caminho não é uma pasta"},
    {"Read-only file system", "o disco só permite leitura"},
    {"Too many open files", "arquivos abertos demais"},
};

} // namespace

QString fileErrorReason(const QFileDevice &file) {
    const QString text = file.errorString();
    for (const auto &known : kReasons) {
        // Qt translates some of them itself when its catalogue is loaded.
        if (text == QLatin1String(known.system) || text == QCoreApplication::translate("QIODevice", known.system))
            return QString::fromUtf8(known.reason);
    }
    return text;
}

} // namespace nexor
