/*
 * Checks the output file name, then writes the remittance file. The header comes from the first
 * row of the cheque query, then one detail per row, then the trailer. Each record is built in one
 * reused RemittanceRecord and passed to an AtomicFileWriter that is committed only after the
 * trailer. A RemittanceFieldOverflow thrown while building is shown as an error message and turned
 * into SilentAbort.
 */
#include "module/custody/remittance_file_writer.h"

#include "core/atomic_file_writer.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/errors.h"
#include "core/text.h"
#include "core/ui/dialogs.h"
#include "module/custody/remittance_record.h"
#include "module/custody/remittance_records.h"
#include "module/api/nexor_patch.h"

namespace nexor::patch {

namespace {

constexpr int kMaxFileNameLength = 21;

// What follows the last path delimiter or drive colon.
QString fileNamePart(const QString &path) {
    qsizetype start = path.size();
    while (start > 0 && path[start - 1] != u'/' && path[start - 1] != u'\\' && path[start - 1] != u':') --start;
    return path.mid(start);
}

void writeRemittanceFile(CustodyRemittanceWindow &window, const QString &path) {
    AtomicFileWriter file(path);
    db::Query &cheques = window.Q_RemessaChequesCustodia();
    cheques.first();
    const RemittanceRecords records(cheques, window.Q_MainTable().fieldByName(QStringLiteral("DATA_ENVIO")).asDateTime());
    RemittanceRecord record;
    int line = 1;
    records.header(record);
    file.write(record.line());
    for (; !cheques.eof(); cheques.next()) {
        records.detail(record, ++line);
        file.write(record.line());
    }
    records.trailer(record, ++line);
    file.write(record.line());
    file.commit();
}

} // namespace

QString FormataCampo(const QString &texto, QChar tipo, int tamanho, bool truncar) {
    QString campo = trimBlanks(texto);
    if (tipo == u'A') campo = campo.leftJustified(tamanho, u' ');
    else if (tipo == u'N') campo = campo.rightJustified(tamanho, u'0');
    // qMax keeps a negative width from reaching truncate.
    if (truncar) campo.truncate(qMax(0, tamanho));
    return campo;
}

bool ValidaNomeArquivo(const QString &nome) {
    return !trimmedBlanks(nome).isEmpty() && nome.size() <= kMaxFileNameLength;
}

void RemessaCustodiaChequeBradesco(CustodyRemittanceWindow &window) {
    const QString path = window.outputPath();
    if (!ValidaNomeArquivo(fileNamePart(path))) {
        ui::showError(QStringLiteral("O nome do arquivo não pode exceder 21 caracteres"));
        throw SilentAbort();
    }
    try {
        writeRemittanceFile(window, path);
    } catch (const RemittanceFieldOverflow &overflow) {
        // The temporary file is already gone.
        ui::showError(overflow.message());
        throw SilentAbort();
    }
}

} // namespace nexor::patch
