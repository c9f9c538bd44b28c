#pragma once

#include "core/db/date_time.h"

#include <QString>
#include <QStringView>
#include <array>

namespace nexor::db {
class Query;
}

namespace nexor::patch {

class RemittanceRecord;

// A column value that does not fit its numeric field: longer than the field, or the '#'
// marks of a number too wide for its format; or a cheque whose amount is zero. Cutting or
// sending it would tell the bank another number, so the file is not written at all.
struct RemittanceFieldOverflow {
    QString column;
    int width = 0;
    QString value;  // trimmed
    int line = 0;   // of the file, from 1
    bool zeroAmount = false;

    QString message() const;
};

// The records of the remittance file (header "0", detail "1", trailer "9"), filled from the
// current row of the cheque dataset, Q_RemessaChequesCustodia. Its columns are found once,
// when this is made (a missing one raises the dataset's error), and each is read once per
// record. A numeric column that does not fit its field, or a cheque of no amount, raises
// RemittanceFieldOverflow.
class RemittanceRecords {
public:
    // sentAt is DATA_ENVIO of the batch.
    RemittanceRecords(db::Query &cheques, db::DateTime sentAt);

    // The account of the current row; the header is line 1.
    void header(RemittanceRecord &record) const;
    // The cheque of the current row, on the given line of the file.
    void detail(RemittanceRecord &record, int line) const;
    // The batch totals of the current row, on the given line of the file.
    void trailer(RemittanceRecord &record, int line) const;

private:
    enum Column {
        CodigoEmpresaCustodia,
        CodigoAgencia,
        NumeroConta,
        Digito,
        CodigoFilialCustodia,
        CodigoBarra,
        ValorCheque,
        Data,
        Vencimento,
        CodigoClienteEmitente,
        Cgc,
        TipoPessoa,
        IdCustodiaCheque,
        IdCustodiaChequeItem,
        SequencialLinha,
        QtdeRegistros,
        ValorTotal,
        TotalLinhas,
        ColumnCount
    };

    // The column's text, valid until the column is read again.
    QStringView text(Column column) const;
    bool isNull(Column column) const;
    db::DateTime dateTime(Column column) const;

    // The column's value into a numeric field, refused when it does not fit.
    static void putNumericColumn(RemittanceRecord &record, int position, int width, Column column, QStringView value,
                                 int line);
    static void refuseZeroAmount(QStringView amount, int line);
    void putIssuerDocument(RemittanceRecord &record) const;

    db::Query &m_cheques;
    db::DateTime m_sentAt;
    std::array<int, ColumnCount> m_fieldIndex{};
    mutable std::array<QString, ColumnCount> m_texts;  // reused row after row
};

} // namespace nexor::patch
