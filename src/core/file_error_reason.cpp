/*
 * Turns a failed file operation into a short reason for a user message. A table pairs common errno
 * values with the untranslated text Qt reports for each and a Portuguese reason. fileErrorReason
 * matches the device's error string against that text, and systemErrorReason matches the errno
 * itself. Both fall back to the system's own text when no row matches. notRegularFileReason works
 * from a stat() mode and does not use the table.
 */
#include "core/file_error_reason.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <cerrno>
#include <sys/stat.h>

namespace nexor {

namespace {

// The system's errors as Qt gives them untranslated, and what the user reads instead.
const struct {
    int errorNumber;
    // The English text as Qt reports it; it is compared raw, through qt_error_string and through
    // Qt's catalogue under the QIODevice context.
    const char *system;
    const char *reason;
} kReasons[] = {
    {ENOENT, "No such file or directory", "o arquivo ou a pasta não existe"},
    {EACCES, "Permission denied", "sem permissão de acesso"},
    {EPERM, "Operation not permitted", "operação não permitida"},
    {ENOSPC, "No space left on device", "não há espaço livre no disco"},
    {EDQUOT, "Disk quota exceeded", "a cota de disco do usuário acabou"},
    {EFBIG, "File too large", "o arquivo passou do tamanho máximo que o sistema permite"},
    {EISDIR, "Is a directory", "o nome é de uma pasta"},
    {ENOTDIR, "Not a directory", "parte do caminho não é uma pasta"},
    {EROFS, "Read-only file system", "o disco só permite leitura"},
    {EMFILE, "Too many open files", "arquivos abertos demais"},
    {ENAMETOOLONG, "File name too long", "o nome do arquivo é longo demais"},
    {EIO, "Input/output error", "erro de leitura ou gravação no dispositivo"},
    {ENXIO, "No such device or address", "o dispositivo não existe ou não responde"},
    {ETXTBSY, "Text file busy", "o arquivo está em uso"},
    {ELOOP, "Too many levels of symbolic links", "links simbólicos demais no caminho"},
};

} // namespace

// The reason is found from the error string, so a message Qt words differently from all three
// forms of every row passes through unchanged; the first row that matches wins.
QString fileErrorReason(const QFileDevice &file) {
    const QString text = file.errorString();
    for (const auto &known : kReasons) {
        // Qt translates some of them itself when its catalogue is loaded.
        if (text == QLatin1String(known.system) || text == qt_error_string(known.errorNumber)
            || text == QCoreApplication::translate("QIODevice", known.system))
            return QString::fromUtf8(known.reason);
    }
    // No row matched: the text is returned as Qt gave it, translated or not.
    return text;
}

QString systemErrorReason(int errorNumber) {
    for (const auto &known : kReasons)
        if (known.errorNumber == errorNumber) return QString::fromUtf8(known.reason);
    // An errno outside the table gets the system's own message.
    return qt_error_string(errorNumber);
}

QString notRegularFileReason(unsigned mode) {
    // Empty for a regular file, so callers can test isEmpty() to see whether there is anything to
    // report.
    if (S_ISREG(mode)) return QString();
    if (S_ISDIR(mode)) return QStringLiteral("o nome é de uma pasta");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("o nome é de um dispositivo, não de um arquivo comum");
    if (S_ISFIFO(mode)) return QStringLiteral("o nome é de um FIFO (pipe), não de um arquivo comum");
    if (S_ISSOCK(mode)) return QStringLiteral("o nome é de um soquete, não de um arquivo comum");
    // Any file type that none of the S_IS macros above matches.
    return QStringLiteral("o nome não é de um arquivo comum");
}

} // namespace nexor
