#include "module/custody/return_file_reader.h"

#include "core/db/field.h"
#include "core/db/query.h"
#include "core/errors.h"
#include "core/escaped_controls.h"
#include "core/format_float.h"
#include "core/regular_input_file.h"
#include "core/text.h"
#include "core/ui/dialogs.h"
#include "module/custody/return_file_lines.h"
#include "module/api/nexor_patch.h"
#include "module/session/database_routines.h"

#include <QSet>
#include <algorithm>

namespace nexor::patch {

namespace {

// The longest line a return record can be, without its line break.
constexpr qsizetype kRecordLength = 250;
// Positions of the custody item id.
constexpr int kItemIdFirst = 132;
constexpr int kItemIdLast = 144;
const QString kLayoutRefusal =
    QStringLiteral("O Arquivo que está sendo importado não satisfaz o layout de retorno. Por favor verifique!");

// The characters from position first to position last, counted from 1, trimmed; fewer or
// none where the line is shorter.
QString positions(const QString &line, int first, int last) {
    if (first > line.size()) return QString();
    return trimBlanks(QStringView(line).mid(first - 1, last - first + 1));
}

QString lineSuffix(int lineNumber) { return QStringLiteral(". Linha: ") + QString::number(lineNumber); }

[[noreturn]] void refuseHeader(CustodyReturnWindow &window, const QString &message) {
    ui::showWarning(message);
    window.MainTable().edit();
    throw SilentAbort();
}

// The agency and account numbers, read as numbers, that the header and the custody items
// are compared by.
struct Account {
    double agency = 0;
    double number = 0;

    static Account of(const db::Field &agency, const db::Field &number) { return {agency.asFloat(), number.asFloat()}; }
    bool operator==(const Account &) const = default;
};

// The account of the batch being imported.
Account batchAccount(db::Query &batch) {
    return Account::of(batch.fieldByName(QStringLiteral("CODIGO_AGENCIA")), batch.fieldByName(QStringLiteral("NUMERO_CONTA")));
}

// A header longer than a record is refused as of another layout.
void checkHeader(CustodyReturnWindow &window, const std::optional<QString> &header) {
    if (!header || positions(*header, 78, 82) != u"COMPE") refuseHeader(window, kLayoutRefusal);
    const Account account = batchAccount(window.MainTable());
    if (positions(*header, 48, 51) != formatFloat(QStringLiteral("0000"), account.agency))
        refuseHeader(window, QStringLiteral("O Arquivo que está sendo importado pertence a outra Agência. Por favor verifique!"));
    if (positions(*header, 56, 65) != formatFloat(QStringLiteral("0000000000"), account.number))
        refuseHeader(window, QStringLiteral("O Arquivo que está sendo importado não pertence a Conta Corrente informada. "
                                            "Por favor verifique a Conta!"));
}

// The trailer and blank lines: positions 1-47 empty or made of '9' only.
bool isSkipped(const QString &line) {
    const QString start = positions(line, 1, 47);
    return std::all_of(start.cbegin(), start.cend(), [](QChar c) { return c == u'9'; });
}

// A custody item as the database gives its id, with the account of its custody batch.
struct StoredItem {
    QVariant id;  // null when there is none
    Account account;
};

// The columns of the custody item's account, joined to the item.
const QString kItemAccountColumns = QStringLiteral(", AG.CODIGO_AGENCIA, CC.NUMERO_CONTA");
const QString kItemAccountJoins = QStringLiteral(
    ", NEXOR_FIN.CUSTODIA_CHEQUE CH, NEXOR_FIN.CONTA_CORRENTE CC, NEXOR_FIN.AGENCIA AG"
    " WHERE CH.ID_CUSTODIA_CHEQUE = I.ID_CUSTODIA_CHEQUE"
    "   AND CC.SEQUENCIAL_CONTA_CORRENTE = CH.SEQUENCIAL_CONTA_CORRENTE"
    "   AND AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA"
    "   AND I.ID_CUSTODIA_CHEQUE_ITEM = :ID");

StoredItem storedItem(db::Query &q) {
    if (q.isEmpty()) return {};
    return {q.fieldByName(QStringLiteral("ID_CUSTODIA_CHEQUE_ITEM")).value(),
            Account::of(q.fieldByName(QStringLiteral("CODIGO_AGENCIA")), q.fieldByName(QStringLiteral("NUMERO_CONTA")))};
}

// The custody item with that id, read in the same statement as its account (a custody batch
// always has one), so that the check of the account costs no query of its own.
StoredItem custodyItemById(const QString &id) {
    db::Query q;
    q.setSql(ItemCustodiaPorIdSql());
    q.paramByName(QStringLiteral("ID")).setAsString(id);
    q.open();
    return storedItem(q);
}

// The custody item of the cheque whose CMC-7 line the identification of a return line
// gives; null when there is none.
QVariant custodyItemOfCheque(const QString &identification) {
    db::Query q;
    q.setSql(ItemCustodiaDoChequeSql());
    q.paramByName(QStringLiteral("CODIGO_BARRA_TXT")).setAsString(identification);
    q.open();
    return q.fieldByName(QStringLiteral("ID_CUSTODIA_CHEQUE_ITEM")).value();
}

// How many return items of earlier imports hold the custody item.
double earlierImports(const QString &id) {
    db::Query q;
    q.setSql(ImportacoesAnterioresSql());
    q.paramByName(QStringLiteral("ID")).setAsString(id);
    q.open();
    return q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
}

// The custody item a cheque line names: id is the text the new row takes, key the id as the
// database gives it.
struct CustodyItem {
    QString id;
    QString key;
    Account account;  // of its custody batch
};

// Finds the custody item by the id in positions 132-144 or, when they hold none, by the
// cheque's identification in positions 1-53; refuses the line when there is none.
CustodyItem matchCustodyItem(CustodyReturnWindow &window, const QString &line, int lineNumber) {
    const QString id = RemoveZerosEsquerda(positions(line, kItemIdFirst, kItemIdLast));
    if (!id.isEmpty()) {
        const StoredItem item = custodyItemById(id);
        if (item.id.isNull())
            ErroImportacao(window, QStringLiteral("Item da custódia não encontrado: ") + escapedControls(id) + lineSuffix(lineNumber));
        return {id, db::Field::textOf(item.id, db::FieldType::Unknown), item.account};
    }
    const QString identification = positions(line, 1, 53);
    const QVariant item = custodyItemOfCheque(identification);
    if (item.isNull())
        ErroImportacao(window, QStringLiteral("Cheque não encontrado: ") + escapedControls(identification) + lineSuffix(lineNumber));
    const QString found = db::Field::textOf(item, db::FieldType::Unknown);
    return {found, found, custodyItemById(found).account};
}

// Appends the return items of one batch to Q_RetornoCustodia's cache.
class ReturnItems {
public:
    ReturnItems(db::Query &items, double batchId)
        : m_items(items),
          m_batchId(batchId),
          m_itemField(items.fieldByName(QStringLiteral("ID_CUSTODIA_RETORNO_ITEM")).index()),
          m_batchField(items.fieldByName(QStringLiteral("ID_CUSTODIA_CHEQUE_RETORNO")).index()),
          m_custodyItemField(items.fieldByName(QStringLiteral("ID_CUSTODIA_CHEQUE_ITEM")).index()) {}

    void append(const QString &custodyItemId) {
        m_items.append();
        m_items.field(m_itemField).setAsFloat(GetProximoSequencial(SequenciaRetornoItem()));
        m_items.field(m_batchField).setAsFloat(m_batchId);
        m_items.field(m_custodyItemField).setAsString(custodyItemId);
        m_items.post();
    }

private:
    db::Query &m_items;
    double m_batchId;
    int m_itemField;
    int m_batchField;
    int m_custodyItemField;
};

} // namespace

QString RemoveZerosEsquerda(const QString &texto) {
    qsizetype first = 0;
    while (first < texto.size() && texto[first] == u'0') ++first;
    return texto.mid(first);
}

void ErroImportacao(CustodyReturnWindow &window, const QString &detalhe) {
    ui::showError(QStringLiteral("Não foi possível importar os dados do arquivo selecionado! ") + detalhe);
    window.Q_RetornoCustodia().cancelUpdates();
    window.MainTable().edit();
    throw SilentAbort();
}

void RetornoCustodiaChequeBradesco(CustodyReturnWindow &window) {
    db::Query &batch = window.MainTable();
    RegularInputFile file(batch.fieldByName(QStringLiteral("NOME_ARQUIVO")).asString());
    ReturnFileLines lines(file.file(), kRecordLength);
    int lineNumber = 1;
    checkHeader(window, lines.readLine());

    const Account account = batchAccount(batch);
    ReturnItems items(window.Q_RetornoCustodia(), batch.fieldByName(QStringLiteral("ID_CUSTODIA_CHEQUE_RETORNO")).asFloat());
    // The custody items taken in this run, as the database names them, to refuse one that
    // the file lists twice.
    QSet<QString> taken;
    while (!lines.atEnd()) {
        const std::optional<QString> read = lines.readLine();
        ++lineNumber;
        if (!read) ErroImportacao(window, kLayoutRefusal + QStringLiteral(" Linha: ") + QString::number(lineNumber));
        const QString &line = *read;
        if (isSkipped(line)) continue;
        // Trailing blanks may be trimmed, but the item id is all digits: a line that ends
        // inside it was cut, and what is left of the id names another item.
        if (line.size() >= kItemIdFirst && line.size() < kItemIdLast)
            ErroImportacao(window, QStringLiteral("Linha incompleta: termina dentro do item da custódia (posições 132 a 144)") +
                                       lineSuffix(lineNumber));

        const CustodyItem item = matchCustodyItem(window, line, lineNumber);
        if (item.account != account)
            ErroImportacao(window, QStringLiteral("Item da custódia de outra conta corrente: ") + escapedControls(item.key) +
                                       lineSuffix(lineNumber));
        if (earlierImports(item.id) != 0 || taken.contains(item.key))
            ErroImportacao(window, QStringLiteral("Existem registros que já foram importados anteriormente") + lineSuffix(lineNumber));
        taken.insert(item.key);
        items.append(item.id);
    }
    window.Q_RetornoCustodia().applyUpdates();
}

QString SequenciaRetornoItem() { return QStringLiteral("NEXOR_FIN.SQ_CUSTODIA_RETORNO_ITEM"); }

QStringList ItemCustodiaPorIdSql() {
    return {QStringLiteral("SELECT /*PRG #8804*/       I.ID_CUSTODIA_CHEQUE_ITEM") + kItemAccountColumns +
            QStringLiteral("  FROM NEXOR_FIN.CUSTODIA_CHEQUE_ITEM I") + kItemAccountJoins};
}

QStringList ItemCustodiaDoChequeSql() {
    return {QStringLiteral("SELECT /*PRG #8804*/"),
            QStringLiteral("       MAX(I.ID_CUSTODIA_CHEQUE_ITEM) ID_CUSTODIA_CHEQUE_ITEM"),
            QStringLiteral("  FROM NEXOR_FIN.CUSTODIA_CHEQUE_ITEM I"),
            QStringLiteral(" WHERE I.SEQUENCIAL_CHEQUE_PRE = (SELECT CP.SEQUENCIAL_CHEQUE_PRE"),
            QStringLiteral("                                    FROM NEXOR_FIN.CHEQUE_PRE CP"),
            QStringLiteral("                                   WHERE CP.CODIGO_BARRA = (SELECT"),
            QStringLiteral("   SUBSTR(:CODIGO_BARRA_TXT,4,3)   -- 004 03 Número do Banco"),
            QStringLiteral("|| SUBSTR(:CODIGO_BARRA_TXT,7,4)   -- 007 04 Número da Agência"),
            QStringLiteral("|| SUBSTR(:CODIGO_BARRA_TXT,11,1)  -- 011 01 C2"),
            QStringLiteral("|| SUBSTR(:CODIGO_BARRA_TXT,1,3)   -- 001 03 Comp. de Origem"),
            QStringLiteral("|| SUBSTR(:CODIGO_BARRA_TXT,25,6)  -- 025 06 Número do cheque"),
            QStringLiteral("|| SUBSTR(:CODIGO_BARRA_TXT,51,1)  -- 051 01 Tipo do Cheque"),
            QStringLiteral("|| SUBSTR(:CODIGO_BARRA_TXT,24,1)  -- 024 01 C1"),
            QStringLiteral("|| SUBSTR(:CODIGO_BARRA_TXT,14,10) -- 012 12 Número da Conta Corrente"),
            QStringLiteral("|| SUBSTR(:CODIGO_BARRA_TXT,31,1)  -- 031 01 C3"),
            QStringLiteral("   CODIGO_BARRA_CHEQUE"),
            QStringLiteral("  FROM DUAL))")};
}

QStringList ImportacoesAnterioresSql() {
    return {QStringLiteral("SELECT /*PRG #8804*/       COUNT(1) QUANTIDADE  FROM NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM "
                           "WHERE ID_CUSTODIA_CHEQUE_ITEM = :ID")};
}

} // namespace nexor::patch
