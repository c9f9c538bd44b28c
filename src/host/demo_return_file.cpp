/*
 * Writes a fixed-width return file for one custody batch, in the form a bank would send: a header
 * with the batch account's agency and number, one line per cheque of the batch, and a trailer.
 * Every line is 250 blanks with fields placed at 1-based positions. writeDemoReturnFile reads the
 * account and the cheques, builds the lines, and writes them joined with CR LF as Latin-1.
 */
#include "host/demo_return_file.h"

#include "core/atomic_file_writer.h"
#include "core/db/query.h"
#include "core/errors.h"
#include "core/text_lines.h"
#include "erp/erp_session.h"

#include <QStringList>
#include <vector>

namespace nexor::host {

namespace {

constexpr int kLineLength = 250;

struct DemoReturnCheque {
    QString barcode;  // the 30-digit CMC-7 line
    qint64 itemId = 0;
};

// Puts text at a position counted from 1 of a line of blanks.
void place(QString &line, int position, const QString &text) { line.replace(position - 1, text.size(), text); }

QString blankLine() { return QString(kLineLength, u' '); }

// Right-aligned with leading zeros: zeroPadded(42, 4) gives 0042. A value wider than width is not
// cut.
QString zeroPadded(qint64 value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

// The agency goes at positions 48–51 and the account at 56–65. An account number that is not all
// digits, such as 12345-6, or that is out of range throws instead of producing a misaligned line.
QString headerLine(qint64 agency, const QString &accountNumber) {
    if (agency < 0 || agency > 9999) throw Error(QStringLiteral("A agência %1 não cabe nos 4 dígitos do arquivo de retorno").arg(agency));
    bool isNumber = false;
    const qint64 account = accountNumber.toLongLong(&isNumber);
    if (!isNumber || account < 0 || account > 9'999'999'999)
        throw Error(QStringLiteral("A conta %1 não cabe nos 10 dígitos do arquivo de retorno").arg(accountNumber));
    QString line = blankLine();
    place(line, 48, zeroPadded(agency, 4));
    place(line, 56, zeroPadded(account, 10));
    place(line, 78, QStringLiteral("COMPE"));
    return line;
}

// The identification in the layout the bank returns it: clearing code, bank, agency, C2,
// account in 12 digits, C1, cheque number, C3, then the cheque type at position 51.
QString chequeLine(const DemoReturnCheque &cheque) {
    // Truncated or padded to exactly 30 characters, so every mid below reads within the string.
    const QString barcode = cheque.barcode.leftJustified(30, u' ', true);
    const auto cb = [&](int start, int length) { return barcode.mid(start - 1, length); };
    QString line = blankLine();
    // The nine pieces are 3+3+4+1+2+10+1+6+1 = 31 characters, filling positions 1 to 31; 19 zeros
    // then fill 32 to 50, just before the type.
    place(line, 1, cb(9, 3) + cb(1, 3) + cb(4, 4) + cb(8, 1) + QStringLiteral("00") + cb(20, 10) + cb(19, 1) + cb(12, 6) + cb(30, 1));
    place(line, 32, QString(19, u'0'));
    place(line, 51, cb(18, 1));
    // The custody item id, in 13 digits at positions 132 to 144, ties the line to its custody
    // item.
    place(line, 132, zeroPadded(cheque.itemId, 13));
    return line;
}

QString trailerLine() {
    QString line = blankLine();
    // Positions 1 to 47 are all nines; the rest stays blank.
    place(line, 1, QString(47, u'9'));
    return line;
}

// Binds the batch to :ID, which both statements in writeDemoReturnFile use, and returns the query
// already open.
std::unique_ptr<db::Query> batchQuery(erp::ErpSession &session, const QString &sql, qint64 batch) {
    auto query = session.query(sql);
    query->paramByName(QStringLiteral("ID")).setAsInteger(batch);
    query->open();
    return query;
}

QStringList demoReturnLines(qint64 agency, const QString &accountNumber, const std::vector<DemoReturnCheque> &cheques) {
    QStringList lines{headerLine(agency, accountNumber)};
    for (const DemoReturnCheque &cheque : cheques) lines << chequeLine(cheque);
    lines << trailerLine();
    return lines;
}

} // namespace

int writeDemoReturnFile(erp::ErpSession &session, qint64 batch, const QString &path) {
    const auto account = batchQuery(session,
                                    QStringLiteral("SELECT AG.CODIGO_AGENCIA, CC.NUMERO_CONTA\n"
                                                   "  FROM NEXOR_FIN.CUSTODIA_CHEQUE CH, NEXOR_FIN.CONTA_CORRENTE CC, NEXOR_FIN.AGENCIA AG\n"
                                                   " WHERE CC.SEQUENCIAL_CONTA_CORRENTE = CH.SEQUENCIAL_CONTA_CORRENTE\n"
                                                   "   AND AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA\n"
                                                   "   AND CH.ID_CUSTODIA_CHEQUE = :ID"),
                                    batch);
    // An unknown batch stops here, before any file is touched.
    if (account->isEmpty()) throw Error(QStringLiteral("Lote de custódia %1 não existe").arg(batch));
    const auto items = batchQuery(session,
                                  QStringLiteral("SELECT CI.ID_CUSTODIA_CHEQUE_ITEM, CP.CODIGO_BARRA\n"
                                                 "  FROM NEXOR_FIN.CUSTODIA_CHEQUE_ITEM CI, NEXOR_FIN.CHEQUE_PRE CP\n"
                                                 " WHERE CP.SEQUENCIAL_CHEQUE_PRE = CI.SEQUENCIAL_CHEQUE_PRE\n"
                                                 "   AND CI.ID_CUSTODIA_CHEQUE = :ID\n"
                                                 " ORDER BY CI.ID_CUSTODIA_CHEQUE_ITEM"),
                                  batch);
    std::vector<DemoReturnCheque> cheques;
    // Items come in id order; a batch with none gives just a header and a trailer.
    for (items->first(); !items->eof(); items->next()) cheques.push_back({items->field(1).asString(), items->field(0).asInteger()});
    const QStringList lines = demoReturnLines(account->field(0).asInteger(), account->field(1).asString(), cheques);

    AtomicFileWriter file(path);
    file.write(joinedWithCrLf(lines).toLatin1());
    file.commit();
    // The count is of cheque lines only, without the header and trailer.
    return int(cheques.size());
}

} // namespace nexor::host
