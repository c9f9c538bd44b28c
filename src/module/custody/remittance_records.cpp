/*
 * Maps the cheque query's columns onto the bank's fixed layout. The constructor resolves each name
 * in kColumnNames to a field index once, and text, isNull and dateTime then read the current row
 * by that index, with text reusing one buffer per column. header, detail and trailer each fill a
 * RemittanceRecord field by field at fixed positions. Numeric columns pass through
 * putNumericColumn, which refuses a value that is too long or holds '#' rather than truncating it.
 */
#include "module/custody/remittance_records.h"

#include "core/db/field.h"
#include "core/db/query.h"
#include "core/text.h"
#include "module/custody/field_text.h"
#include "module/custody/remittance_record.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace nexor::patch {

namespace {

// In the order of RemittanceRecords::Column.
const char *const kColumnNames[] = {
    "CODIGO_EMPRESA_CUSTODIA", "CODIGO_AGENCIA",          "NUMERO_CONTA",     "DIGITO",
    "CODIGO_FILIAL_CUSTODIA",  "CODIGO_BARRA",            "VALOR_CHEQUE",     "DATA",
    "VENCIMENTO",              "CODIGO_CLIENTE_EMITENTE", "CGC",              "TIPO_PESSOA",
    "ID_CUSTODIA_CHEQUE",      "ID_CUSTODIA_CHEQUE_ITEM", "SEQUENCIAL_LINHA", "QTDE_REGISTROS",
    "VALOR_TOTAL",             "TOTAL_LINHAS",
};

// n characters from the 1-based position, fewer or none where the text is shorter.
QStringView piece(QStringView text, int position, int n) {
    // A position past the end gives an empty view, which the put methods then fill with blanks or
    // zeros.
    if (position > text.size()) return {};
    return text.mid(position - 1, n);
}

constexpr QLatin1StringView kServiceName("CUSTODIA");

} // namespace

QString RemittanceFieldOverflow::message() const {
    if (zeroAmount)
        return QStringLiteral("O campo %1 (N %2) não pode ter o valor zero \"%3\" (linha %4 do arquivo). O arquivo não foi gravado.")
            .arg(column, QString::number(width), value, QString::number(line));
    return QStringLiteral("O campo %1 (N %2) não comporta o valor \"%3\" (linha %4 do arquivo). O arquivo não foi gravado.")
        .arg(column, QString::number(width), value, QString::number(line));
}

RemittanceRecords::RemittanceRecords(db::Query &cheques, db::DateTime sentAt) : m_cheques(cheques), m_sentAt(sentAt) {
    static_assert(std::size(kColumnNames) == ColumnCount);
    for (int column = 0; column < ColumnCount; ++column)
        m_fieldIndex[std::size_t(column)] = cheques.fieldByName(QLatin1StringView(kColumnNames[column])).index();
}

QStringView RemittanceRecords::text(Column column) const {
    // Each column has its own buffer in m_texts, so views of different columns stay valid
    // together.
    return fieldText(m_cheques.field(m_fieldIndex[std::size_t(column)]), m_texts[std::size_t(column)]);
}

bool RemittanceRecords::isNull(Column column) const { return m_cheques.field(m_fieldIndex[std::size_t(column)]).isNull(); }

db::DateTime RemittanceRecords::dateTime(Column column) const {
    return m_cheques.field(m_fieldIndex[std::size_t(column)]).asDateTime();
}

void RemittanceRecords::putNumericColumn(RemittanceRecord &record, int position, int width, Column column,
                                         QStringView value, int line) {
    // Trimming first lets a value padded by the query still fit: " 12345" in width 5 passes, while
    // "123456" throws.
    const QStringView trimmed = trimmedBlanks(value);
    // TO_CHAR writes '#' where a number is too wide for its mask.
    if (trimmed.size() > width || trimmed.contains(u'#'))
        throw RemittanceFieldOverflow{QLatin1StringView(kColumnNames[column]), width, trimmed.toString(), line};
    record.putNumeric(position, width, trimmed);
}

// A cheque of no amount (its cents rounded away, or none given) is no cheque to send.
void RemittanceRecords::refuseZeroAmount(QStringView amount, int line) {
    const QStringView trimmed = trimmedBlanks(amount);
    // all_of is true on an empty range, so a blank amount is refused as zero too: "000" and ""
    // throw, while "001" passes.
    if (std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c == u'0'; }))
        throw RemittanceFieldOverflow{QLatin1StringView(kColumnNames[ValorCheque]), 17, trimmed.toString(), line, true};
}

void RemittanceRecords::header(RemittanceRecord &record) const {
    constexpr int line = 1;
    record.putConstant(1, "0"_L1);
    record.putDate(2, m_sentAt);
    record.putConstant(10, kServiceName);
    record.putNumeric(18, 5, u"0");
    putNumericColumn(record, 23, 6, CodigoEmpresaCustodia, text(CodigoEmpresaCustodia), line);
    record.putTime(29, m_sentAt);
    record.putConstant(35, "237"_L1);
    putNumericColumn(record, 38, 5, CodigoAgencia, text(CodigoAgencia), line);
    putNumericColumn(record, 43, 13, NumeroConta, text(NumeroConta), line);
    record.putAlphanumeric(56, 1, text(Digito));
    record.putBlanks(57, 1);
    putNumericColumn(record, 58, 5, CodigoFilialCustodia, text(CodigoFilialCustodia), line);
    record.putBlanks(63, 118);
    // Positions 181-190 take 0000000001 here; details and the trailer fill the same field from
    // SEQUENCIAL_LINHA and TOTAL_LINHAS.
    record.putConstant(181, "0000000001"_L1);
    record.putBlanks(191, 60);
}

void RemittanceRecords::detail(RemittanceRecord &record, int line) const {
    const QStringView barcode = text(CodigoBarra);
    const QStringView batch = text(IdCustodiaCheque);
    record.putConstant(1, "1"_L1);
    // The barcode is sliced by 1-based position into the layout's order, which differs from its
    // own: the bank comes from positions 1-3 and the clearing code from 9-11.
    record.putAlphanumeric(2, 3, piece(barcode, 9, 3));    // clearing code of origin
    record.putAlphanumeric(5, 3, piece(barcode, 1, 3));    // bank
    record.putAlphanumeric(8, 4, piece(barcode, 4, 4));    // agency
    record.putAlphanumeric(12, 1, piece(barcode, 19, 1));  // C1
    // Ten barcode characters fill a numeric field 12 wide, so the account gets two leading zeros.
    record.putNumeric(13, 12, piece(barcode, 20, 10));     // account
    record.putAlphanumeric(25, 1, piece(barcode, 8, 1));   // C2
    record.putAlphanumeric(26, 6, piece(barcode, 12, 6));  // cheque number
    record.putAlphanumeric(32, 1, piece(barcode, 30, 1));  // C3
    const QStringView amount = text(ValorCheque);
    // The zero check runs before the width check, so a zero amount gets the zero message instead
    // of passing as a value that fits.
    refuseZeroAmount(amount, line);
    putNumericColumn(record, 33, 17, ValorCheque, amount, line);
    record.putAlphanumeric(50, 1, piece(barcode, 18, 1));  // cheque type
    record.putDate(51, dateTime(Data));
    record.putDate(59, dateTime(Vencimento));
    putIssuerDocument(record);
    record.putNumeric(83, 3, u"0");
    record.putNumeric(86, 20, u"0");
    putNumericColumn(record, 106, 7, IdCustodiaCheque, batch, line);
    record.putNumeric(113, 3, u"0");
    // Positions 116-119 read 0006 without an issuer client and 0004 with one; putIssuerDocument
    // makes the same choice.
    record.putConstant(116, isNull(CodigoClienteEmitente) ? "0006"_L1 : "0004"_L1);
    // The batch id is written twice, as 7 digits at 106 and 12 digits at 120, so an id of eight or
    // more digits is already refused by the first.
    putNumericColumn(record, 120, 12, IdCustodiaCheque, batch, line);
    putNumericColumn(record, 132, 13, IdCustodiaChequeItem, text(IdCustodiaChequeItem), line);
    record.putBlanks(145, 36);
    putNumericColumn(record, 181, 10, SequencialLinha, text(SequencialLinha), line);
    record.putBlanks(191, 60);
}

// Positions 67-82: nothing without an issuer client; a CNPJ as root, branch and check digits;
// a CPF as its nine digits and its check digits.
void RemittanceRecords::putIssuerDocument(RemittanceRecord &record) const {
    if (isNull(CodigoClienteEmitente)) {
        record.putNumeric(67, 9, u"0");
        record.putNumeric(76, 5, u"0");
        record.putNumeric(81, 2, u"0");
        return;
    }
    const QStringView document = text(Cgc);
    if (text(TipoPessoa) == u"J") {
        // A 14-character CNPJ splits as 8 + 4 + 2 characters, padded to widths 9, 5 and 2:
        // "12345678000195" gives "012345678", "00001" and "95".
        record.putNumeric(67, 9, piece(document, 1, 8));
        record.putNumeric(76, 5, piece(document, 9, 4));
        record.putNumeric(81, 2, piece(document, 13, 2));
    } else {
        // An 11-character CPF gives its first nine digits, zeros for the branch part, and
        // positions 10-11 as the check digits.
        record.putNumeric(67, 9, piece(document, 1, 9));
        record.putNumeric(76, 5, u"0");
        record.putNumeric(81, 2, piece(document, 10, 2));
    }
}

void RemittanceRecords::trailer(RemittanceRecord &record, int line) const {
    record.putConstant(1, "9"_L1);
    record.putDate(2, m_sentAt);
    record.putConstant(10, kServiceName);
    putNumericColumn(record, 18, 9, QtdeRegistros, text(QtdeRegistros), line);
    putNumericColumn(record, 27, 17, ValorTotal, text(ValorTotal), line);
    record.putBlanks(44, 137);
    putNumericColumn(record, 181, 10, TotalLinhas, text(TotalLinhas), line);
    record.putBlanks(191, 60);
}

} // namespace nexor::patch
