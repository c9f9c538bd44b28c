/*
 * Tests the import of a custody return file into return batch 501, driven by fixed-width
 * 160-character lines built with placed. SetUp seeds custody batch 901 with four cheques whose
 * custody item ids equal their cheque ids. It also adds an earlier return batch 500 that already
 * holds cheque 81002, and batch 501, whose file name is the path the tests write to. Most tests
 * write that file, open a ReturnWindow on batch 501 and call RetornoCustodiaChequeBradesco. A
 * refusal is checked through the scripted dialogs and an untouched database; a success is checked
 * through the rows read back with their sequence ids.
 */
#include "fixed_width.h"
#include "module_connection.h"

#include "core/db/database_error.h"
#include "core/db/query.h"
#include "core/db/update_sql.h"
#include "core/errors.h"
#include "core/ui/scripted_dialogs.h"
#include "module/custody/return_file_reader.h"
#include "module/api/nexor_patch.h"
#include "support/module_statements.h"

#include <QFile>

using namespace nexor;
using namespace nexor::patch;

namespace {

// Looks up, by its use text, one statement from the module's list and returns its SQL; an unknown
// use gives an empty string.
QString moduleStatement(const char *use) {
    for (const nexor::testing::ModuleStatement &statement : nexor::testing::moduleStatements(QString()))
        if (qstrcmp(statement.use, use) == 0) return statement.sql;
    return QString();
}

// The host's return detail window on one return batch, its items in cached-updates mode.
class ReturnWindow final : public CustodyReturnWindow {
public:
    // Opens the batch row, joined to its account and agency, and then the batch's existing items,
    // both keyed by batchId.
    explicit ReturnWindow(int batchId) {
        batch.setSqlText(QStringLiteral("SELECT R.ID_CUSTODIA_CHEQUE_RETORNO, R.NOME_ARQUIVO, AG.CODIGO_AGENCIA, CC.NUMERO_CONTA\n"
                                        "  FROM NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO R, NEXOR_FIN.CONTA_CORRENTE CC, NEXOR_FIN.AGENCIA AG\n"
                                        " WHERE CC.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE\n"
                                        "   AND AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA\n"
                                        "   AND R.ID_CUSTODIA_CHEQUE_RETORNO = :ID"));
        batch.paramByName(QStringLiteral("ID")).setAsFloat(batchId);
        batch.open();
        // Inserts of new items are written through the module's "insert return item" statement,
        // handed over one line per entry.
        UpdRetornoCustodia.setInsertSql(moduleStatement("insert return item").split(u'\n'));
        items.setSqlText(QStringLiteral("SELECT * FROM NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM WHERE ID_CUSTODIA_CHEQUE_RETORNO = :ID"));
        items.paramByName(QStringLiteral("ID")).setAsFloat(batchId);
        // With cached updates, added items stay pending on the query until they are applied, which
        // expectRefused relies on when it checks updatesPending after a refusal.
        items.setCachedUpdates(true);
        items.setUpdateObject(&UpdRetornoCustodia);
        items.open();
    }

    // Overrides of the accessors through which the window hands out its batch query and its items
    // query.
    db::Query &MainTable() override { return batch; }
    db::Query &Q_RetornoCustodia() override { return items; }

    db::Query batch;
    db::UpdateSql UpdRetornoCustodia;
    db::Query items;
};

// The header of a return file for agency 512, account 45871.
QByteArray header(const QByteArray &agency = "0512", const QByteArray &account = "0000045871",
                  const QByteArray &layout = "COMPE") {
    // Agency at 48 to 51, account at 56 to 65 and layout name at 78; the "a position off" case
    // shows COMPE must start exactly at 78.
    return placed(160, {{48, agency}, {56, account}, {78, layout}});
}

// The cheque's identification in positions 1-53 of a return line, from its CMC-7 line:
// clearing code, bank, agency, C2, the account in 12 digits, C1, cheque number and C3, and
// the cheque type at 51.
PlacedValues identification(const QByteArray &cmc7) {
    // Takes n characters from a 1-based position of the CMC-7 line.
    const auto cb = [&](int position, int n) { return cmc7.mid(position - 1, n); };
    // For kCheque81001 this gives 0012370512300789012345660001237, which is 31 characters, so
    // positions 32 to 50 stay blank and 51 holds "5".
    return {{1, cb(9, 3) + cb(1, 3) + cb(4, 4) + cb(8, 1) + "00" + cb(20, 10) + cb(19, 1) + cb(12, 6) + cb(30, 1)},
            {51, cb(18, 1)}};
}

// A cheque line naming its custody item in positions 132-144.
QByteArray byItem(const QByteArray &cmc7, const QByteArray &item) {
    // The 13-character item fills positions 132 to 144; a shorter value such as "4242" fills only
    // the start of that field.
    return placed(160, identification(cmc7) + PlacedValues{{132, item}});
}

// A line of nines at 1 with an amount at 60; the tests show that lines after it are still read and
// checked.
const QByteArray kTrailer = placed(160, {{1, "9999999999"}, {60, "000000012345"}});

// CMC-7 lines of the cheques of custody batch 901; the custody item has the cheque's id.
const QByteArray kCheque81001 = "237" "0512" "3" "001" "000123" "5" "6" "7890123456" "7";
const QByteArray kCheque81002 = "341" "1234" "0" "018" "654321" "9" "1" "0000045678" "2";  // imported before
const QByteArray kCheque81003 = "001" "2957" "4" "041" "111111" "5" "8" "1122334455" "6";
const QByteArray kCheque81004 = "104" "0033" "1" "018" "222222" "5" "2" "9988776655" "0";
// Differs from kCheque81004 only in the cheque number, so its identification matches no stored
// cheque.
const QByteArray kUnknownCheque = "104" "0033" "1" "018" "333333" "5" "2" "9988776655" "0";

class CustodyReturnTest : public ModuleConnectionTest {
protected:
    // Batch 500 holds item 7000 for custody item 81002, which makes 81002 count as imported
    // before. Batch 501 names the test's path as its file, so the window on 501 reads what
    // writeReturnFile wrote.
    void SetUp() override {
        ModuleConnectionTest::SetUp();
        path = dir.filePath(QStringLiteral("CUST0605.RET"));
        exec(*session, QStringLiteral("INSERT INTO NEXOR_FIN.CUSTODIA_CHEQUE (ID_CUSTODIA_CHEQUE, SEQUENCIAL_CONTA_CORRENTE, "
                                      "CODIGO_EMPRESA) VALUES (901, 1, 1)"));
        const std::pair<int, QByteArray> cheques[] = {
            {81001, kCheque81001}, {81002, kCheque81002}, {81003, kCheque81003}, {81004, kCheque81004}};
        for (const auto &[id, cmc7] : cheques) {
            exec(*session, QStringLiteral("INSERT INTO NEXOR_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, CODIGO_EMPRESA, CODIGO_BARRA, VALOR) "
                                          "VALUES (%1, 1, '%2', 10)")
                               .arg(id)
                               .arg(QString::fromLatin1(cmc7)));
            // The custody item id is set equal to the cheque id, which is why item "0000000081001"
            // and the CMC-7 of cheque 81001 name the same item.
            exec(*session, QStringLiteral("INSERT INTO NEXOR_FIN.CUSTODIA_CHEQUE_ITEM VALUES (%1, 901, %1)").arg(id));
        }
        for (const QString &sql : {
                 QStringLiteral("INSERT INTO NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO (ID_CUSTODIA_CHEQUE_RETORNO, SEQUENCIAL_CONTA_CORRENTE, "
                                "NOME_ARQUIVO) VALUES (500, 1, 'CUST0405.RET')"),
                 QStringLiteral("INSERT INTO NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM VALUES (7000, 500, 81002)"),
                 QStringLiteral("INSERT INTO NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO (ID_CUSTODIA_CHEQUE_RETORNO, SEQUENCIAL_CONTA_CORRENTE, "
                                "NOME_ARQUIVO) VALUES (501, 1, '%1')")
                     .arg(path),
             })
            exec(*session, sql);
    }

    // Truncate lets each case replace the previous file. The QFile is closed when it leaves scope,
    // so the bytes are on disk before the import opens the path.
    void writeReturnFile(const QList<QByteArray> &lines, const QByteArray &lineBreak = "\r\n") {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Every line, the last included, gets the break; an empty list leaves a zero-byte file.
        for (const QByteArray &line : lines) file.write(line + lineBreak);
    }

    // The return items of batch 501 in the database: id, batch, custody item.
    QStringList storedItems() {
        // Rows come back with their columns joined by tabs, the form the expected strings use.
        return rows(*session, QStringLiteral("SELECT ID_CUSTODIA_RETORNO_ITEM, ID_CUSTODIA_CHEQUE_RETORNO, ID_CUSTODIA_CHEQUE_ITEM "
                                             "FROM NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM WHERE ID_CUSTODIA_CHEQUE_RETORNO = 501 "
                                             "ORDER BY 1"));
    }

    // NEXTVAL takes a value from the sequence, so the import's first item is expected to get this
    // value plus one.
    qint64 nextItemId() {
        return scalar(*session, QStringLiteral("SELECT NEXOR_FIN.SQ_CUSTODIA_RETORNO_ITEM.NEXTVAL FROM DUAL")).toLongLong();
    }

    // A refused run: its one box, nothing kept, the batch row left in edit state.
    void expectRefused(ReturnWindow &window, ui::MessageKind kind, const QString &message, const char *use) {
        // Exactly one box, with only an Ok button, must be shown before the run is abandoned.
        ASSERT_EQ(dialogs.shown().size(), 1u) << use;
        EXPECT_EQ(dialogs.shown()[0].kind, kind) << use;
        EXPECT_EQ(dialogs.shown()[0].text, message) << use;
        EXPECT_EQ(dialogs.shown()[0].buttons, QList<ui::Answer>{ui::Answer::Ok}) << use;
        // No pending insert may survive on the items query, not even one for a line accepted
        // before the refused one.
        EXPECT_FALSE(window.items.updatesPending()) << use;
        EXPECT_TRUE(window.items.isEmpty()) << use;
        // A refused run leaves the batch row in Edit, while a successful run leaves it in Browse.
        EXPECT_EQ(window.batch.state(), db::Query::State::Edit) << use;
        EXPECT_EQ(storedItems(), QStringList()) << use;
    }

    // scopedDialogs is declared after dialogs, so it is built from an already constructed dialogs
    // and destroyed before it.
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs scopedDialogs{dialogs};
    QString path;
};

// Stops at the first character that is not '0', even a blank: "0 1" gives " 1", and "000" gives an
// empty string.
TEST(RemoveZerosEsquerda, DropsLeadingZerosOnly) {
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {{"0000000000042", "42"}, {"0402", "402"}, {"42", "42"}, {"000", ""}, {"", ""}, {"0 1", " 1"}};
    for (const auto &c : cases) EXPECT_EQ(RemoveZerosEsquerda(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected)) << c.text;
}

// A header that fails any check is refused with a warning and a SilentAbort. The case with both
// agency and account wrong shows the agency is checked first. A header of 251 characters counts as
// a bad layout.
TEST_F(CustodyReturnTest, AHeaderOfAnotherLayoutAgencyOrAccountIsRefused) {
    const QString layout = QStringLiteral("O Arquivo que está sendo importado não satisfaz o layout de retorno. Por favor verifique!");
    const QString agency = QStringLiteral("O Arquivo que está sendo importado pertence a outra Agência. Por favor verifique!");
    const QString account = QStringLiteral(
        "O Arquivo que está sendo importado não pertence a Conta Corrente informada. Por favor verifique a Conta!");
    const struct {
        const char *use;
        QList<QByteArray> lines;
        QString message;
        const char *setUp;
    } cases[] = {
        {"an empty file", {}, layout, nullptr},
        {"no COMPE", {header("0512", "0000045871", "CUSTO"), byItem(kCheque81001, "0000000081001")}, layout, nullptr},
        {"COMPE a position off", {placed(160, {{48, "0512"}, {56, "0000045871"}, {79, "COMPE"}})}, layout, nullptr},
        {"another agency", {header("0513"), byItem(kCheque81001, "0000000081001")}, agency, nullptr},
        {"another account", {header("0512", "0000045872"), byItem(kCheque81001, "0000000081001")}, account, nullptr},
        {"both: the agency first", {header("0513", "0000045872")}, agency, nullptr},
        {"a header longer than a record", {header() + QByteArray(91, ' ')}, layout, nullptr},
        {"an agency of five digits",
         {header("0512")},
         agency,
         "UPDATE NEXOR_FIN.AGENCIA SET CODIGO_AGENCIA = 10512 WHERE SEQUENCIAL_AGENCIA = "
         "(SELECT SEQUENCIAL_AGENCIA FROM NEXOR_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = 1)"},
    };
    for (const auto &c : cases) {
        // Set-up SQL stays in effect on the session for all later cases, which is why the
        // five-digit agency case comes last. After it, header agency 0512 no longer matches 10512.
        if (c.setUp) exec(*session, QString::fromLatin1(c.setUp));
        if (c.lines.isEmpty()) writeReturnFile({}, QByteArray());
        else writeReturnFile(c.lines);
        // Dialogs shown by earlier cases are dropped, so expectRefused sees only this run's box.
        dialogs.clear();
        ReturnWindow window(501);
        EXPECT_THROW(RetornoCustodiaChequeBradesco(window), SilentAbort) << c.use;
        expectRefused(window, ui::MessageKind::Warning, c.message, c.use);
    }
}

// Account 902 shares account 1's agency and has its own custody batch 902 holding cheque 82001. An
// item of the right agency but the wrong account is therefore refused as belonging to another
// account.
TEST_F(CustodyReturnTest, ARefusedLineDiscardsEveryRowOfTheRun) {
    // Cheque 82001 is in custody for another account of the same agency.
    const QByteArray otherAccountsCheque = "237" "0512" "3" "001" "000999" "5" "6" "0000099999" "7";
    for (const QString &sql : {
             QStringLiteral("INSERT INTO NEXOR_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, CODIGO_EMPRESA, "
                            "NUMERO_CONTA) SELECT 902, SEQUENCIAL_AGENCIA, CODIGO_EMPRESA, '99999' FROM NEXOR_FIN.CONTA_CORRENTE "
                            "WHERE SEQUENCIAL_CONTA_CORRENTE = 1"),
             QStringLiteral("INSERT INTO NEXOR_FIN.CUSTODIA_CHEQUE (ID_CUSTODIA_CHEQUE, SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA) "
                            "VALUES (902, 902, 1)"),
             QStringLiteral("INSERT INTO NEXOR_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, CODIGO_EMPRESA, CODIGO_BARRA, VALOR) "
                            "VALUES (82001, 1, '%1', 10)").arg(QString::fromLatin1(otherAccountsCheque)),
             QStringLiteral("INSERT INTO NEXOR_FIN.CUSTODIA_CHEQUE_ITEM VALUES (82001, 902, 82001)"),
         })
        exec(*session, sql);
    // The identification of cheque 81001 with no item at 132 to 144, so the line is matched by its
    // cheque only.
    const QByteArray identified = placed(160, identification(kCheque81001));
    const struct {
        const char *use;
        QList<QByteArray> lines;  // after the header
        QString detail;
    } cases[] = {
        {"an item the ERP lacks, reported without its zeros",
         {byItem(kCheque81001, "0000000081001"), byItem(kCheque81003, "0000000004242")},
         QStringLiteral("Item da custódia não encontrado: 4242. Linha: 3")},
        {"a cheque the ERP lacks",
         {byItem(kCheque81001, "0000000081001"), placed(160, identification(kUnknownCheque))},
         QStringLiteral("Cheque não encontrado: 0181040033100998877665523333330") + QString(19, u' ')
             + QStringLiteral("5. Linha: 3")},
        {"an item imported before", {byItem(kCheque81002, "0000000081002")},
         QStringLiteral("Existem registros que já foram importados anteriormente. Linha: 2")},
        {"an item twice in the file, once by its id and once by its cheque",
         {byItem(kCheque81001, "0000000081001"), byItem(kCheque81003, "0000000081003"), identified},
         QStringLiteral("Existem registros que já foram importados anteriormente. Linha: 4")},
        {"a line longer than a record", {byItem(kCheque81001, "0000000081001"), QByteArray(251, '1'), byItem(kCheque81003, "4242")},
         QStringLiteral("O Arquivo que está sendo importado não satisfaz o layout de retorno. Por favor verifique! Linha: 3")},
        {"control characters of the line shown escaped",
         {placed(160, identification(kUnknownCheque) + PlacedValues{{32, QByteArray("\0\x1b", 2)}})},
         QStringLiteral("Cheque não encontrado: 0181040033100998877665523333330\\x00\\x1B") + QString(17, u' ')
             + QStringLiteral("5. Linha: 2")},
        // Banks may trim trailing blanks, but a line that ends inside the item id was cut:
        // what is left of 0000000081003 would name item 8100.
        {"a line cut inside the item id", {byItem(kCheque81001, "0000000081001"), byItem(kCheque81003, "0000000081003").left(143)},
         QStringLiteral("Linha incompleta: termina dentro do item da custódia (posições 132 a 144). Linha: 3")},
        {"a line cut at the start of the item id", {byItem(kCheque81003, "0000000081003").left(132)},
         QStringLiteral("Linha incompleta: termina dentro do item da custódia (posições 132 a 144). Linha: 2")},
        {"an item of another account, by its id",
         {byItem(kCheque81001, "0000000081001"), byItem(otherAccountsCheque, "0000000082001")},
         QStringLiteral("Item da custódia de outra conta corrente: 82001. Linha: 3")},
        {"an item of another account, by its cheque", {placed(160, identification(otherAccountsCheque))},
         QStringLiteral("Item da custódia de outra conta corrente: 82001. Linha: 2")},
        {"a refusal after the trailer", {byItem(kCheque81001, "0000000081001"), kTrailer, QByteArray(), byItem(kCheque81003, "4242")},
         QStringLiteral("Item da custódia não encontrado: 4242. Linha: 5")},
    };
    // Every case's file starts with a valid header, so only the lines after it can cause the
    // refusal.
    for (const auto &c : cases) {
        writeReturnFile(QList<QByteArray>{header()} + c.lines);
        dialogs.clear();
        ReturnWindow window(501);
        EXPECT_THROW(RetornoCustodiaChequeBradesco(window), SilentAbort) << c.use;
        // A bad line gives an error box with a fixed prefix, unlike the warning a bad header
        // gives.
        expectRefused(window, ui::MessageKind::Error,
                      QStringLiteral("Não foi possível importar os dados do arquivo selecionado! ") + c.detail, c.use);
    }
}

// Lines cut to 144 characters, or trimmed to 51, are accepted. A line ending between positions 132
// and 143 is refused by the previous test.
TEST_F(CustodyReturnTest, AcceptedLinesAreAppliedWithIdsFromTheSequence) {
    const struct {
        const char *use;
        QList<QByteArray> lines;  // after the header
        QStringList items;
    } cases[] = {
        {"a header only", {}, {}},
        {"a trailer and blank lines", {kTrailer, QByteArray(), "   \t"}, {}},
        {"lines whose trailing blanks were trimmed, before and after the item id",
         {byItem(kCheque81001, "0000000081001").left(144), placed(160, identification(kCheque81003)).trimmed()},
         {"81001", "81003"}},
        {"by item, by cheque when 132-144 hold zeros or blanks, and after the trailer",
         {byItem(kCheque81001, "0000000081001"), byItem(kCheque81003, "0000000000000"), kTrailer,
          byItem(kCheque81004, "             ")},
         {"81001", "81003", "81004"}},
    };
    for (const auto &c : cases) {
        // Each case runs with CR LF, LF and CR breaks, so line splitting is checked against whole
        // files as well as in ReturnFileLines.
        for (const QByteArray lineBreak : {"\r\n", "\n", "\r"}) {
            const std::string use = std::string(c.use) + ", lines ending in " + (lineBreak == "\n" ? "LF" : lineBreak == "\r" ? "CR" : "CR LF");
            writeReturnFile(QList<QByteArray>{header()} + c.lines, lineBreak);
            // Taken before the window opens, so the items stored by this run are expected to get
            // lastId + 1, lastId + 2 and so on. With lastId 40, the third case's three items would
            // get ids 41, 42 and 43.
            const qint64 lastId = nextItemId();
            ReturnWindow window(501);
            // An accepted file must not throw; the items are stored in the order of their lines.
            RetornoCustodiaChequeBradesco(window);

            QStringList expected;
            for (const QString &item : c.items) expected << QStringLiteral("%1\t501\t%2").arg(lastId + 1 + expected.size()).arg(item);
            EXPECT_EQ(storedItems(), expected) << use;
            EXPECT_EQ(window.batch.state(), db::Query::State::Browse) << use;
            EXPECT_TRUE(dialogs.shown().empty()) << use;
            // Clears the run's items; without this, the next line break's run would find them and
            // refuse them as imported before.
            exec(*session, QStringLiteral("DELETE FROM NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM WHERE ID_CUSTODIA_CHEQUE_RETORNO = 501"));
        }
    }
}

// The ERP does not keep CMC-7 lines unique: the lookup of a line of two cheques fails, as
// on the server, and nothing is stored.
TEST_F(CustodyReturnTest, ACmc7LineOfTwoChequesFailsTheImport) {
    // Cheque 81005 gets the same CMC-7 as 81004 and a custody item in batch 901, so the lookup by
    // cheque finds two rows.
    exec(*session, QStringLiteral("INSERT INTO NEXOR_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, CODIGO_EMPRESA, CODIGO_BARRA, VALOR) "
                                  "VALUES (81005, 1, '%1', 10)")
                       .arg(QString::fromLatin1(kCheque81004)));
    exec(*session, QStringLiteral("INSERT INTO NEXOR_FIN.CUSTODIA_CHEQUE_ITEM VALUES (81005, 901, 81005)"));
    writeReturnFile({header(), placed(160, identification(kCheque81004))});
    ReturnWindow window(501);
    // Stays empty when no DatabaseError is thrown, which makes the check below fail. Any other
    // exception escapes to the test runner.
    QString error;
    try {
        RetornoCustodiaChequeBradesco(window);
    } catch (const db::DatabaseError &e) {
        error = e.message();
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("ORA-01427: single-row subquery returns more than one row"))) << error.toStdString();
    EXPECT_EQ(storedItems(), QStringList());
}

// SetUp does not write the file at path, so opening it fails.
TEST_F(CustodyReturnTest, AMissingFileIsAFileErrorThatChangesNothing) {
    ReturnWindow window(501);
    EXPECT_THROW(RetornoCustodiaChequeBradesco(window), FileError);
    // Unlike a refusal, a missing file leaves the batch row in Browse and shows no box.
    EXPECT_EQ(window.batch.state(), db::Query::State::Browse);
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
