#pragma once

#include <QString>
#include <QStringList>

namespace nexor::patch {

class CustodyReturnWindow;

// Reads the return file the host's window names, appends one return item per cheque line to
// Q_RetornoCustodia and applies them in one go at the end. A header of another layout, agency
// or account, a line longer than a record (250 characters), or a line that matches no custody
// item or one already imported (earlier, or further up the same file), is refused with a
// message and the silent abort. Anything but a regular file raises FileError unread.
void RetornoCustodiaChequeBradesco(CustodyReturnWindow &window);

// The text from its first character that is not '0'; empty for zeros only.
QString RemoveZerosEsquerda(const QString &texto);

// Refuses a line of the file: shows "Não foi possível importar os dados do arquivo
// selecionado! " followed by the detail, discards every cached change of Q_RetornoCustodia,
// puts MainTable into edit state and ends with the silent abort.
[[noreturn]] void ErroImportacao(CustodyReturnWindow &window, const QString &detalhe);

// What the reader sends: the sequence of the return items' ids; the custody item with an id
// (:ID, as text) and the agency and account of its batch; the custody item of the cheque whose CMC-7 line a return line's
// identification (:CODIGO_BARRA_TXT) gives; how many earlier return items hold a custody
// item (:ID).
QString SequenciaRetornoItem();
QStringList ItemCustodiaPorIdSql();
QStringList ItemCustodiaDoChequeSql();
QStringList ImportacoesAnterioresSql();

} // namespace nexor::patch
