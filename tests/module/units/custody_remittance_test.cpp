/*
 * Checks how a cheque custody remittance file is written. A window subclass hands the writer a
 * batch query, a cheque query and an output path. Each test then compares the records built with
 * placed(250, ...), the error shown through scripted dialogs, or the files left in the folder. The
 * fixture inserts two batches and two issuer clients, addCheque adds cheques to batch 901, and
 * showBatch must run before the writer so both queries are open. Refused writes must keep any
 * earlier file and leave nothing beside it, and the last test covers temporaries left by a killed
 * run.
 */
#include "fixed_width.h"
#include "module_connection.h"

#include "core/atomic_file_writer.h"
#include "core/db/query.h"
#include "core/errors.h"
#include "core/ui/scripted_dialogs.h"
#include "module/custody/field_text.h"
#include "module/custody/remittance_file_writer.h"
#include "module/api/nexor_patch.h"
#include "support/module_statements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/wait.h>
#include <unistd.h>

using namespace nexor;
using namespace nexor::patch;

namespace {

// The host's remittance window: the batch and its cheques, opened as the host opens them.
class RemittanceWindow final : public CustodyRemittanceWindow {
public:
    // The overrides return the fixture's own queries and path, so the writer reads exactly what
    // showBatch opened.
    db::Query &Q_MainTable() override { return batch; }
    db::Query &Q_RemessaChequesCustodia() override { return cheques; }
    QString outputPath() const override { return path; }

    // Opens the batch by id, then its cheques with the shared remittance statement; the id is
    // bound as a float in both.
    void showBatch(int id) {
        batch.setSqlText(QStringLiteral("SELECT * FROM NEXOR_FIN.CUSTODIA_CHEQUE WHERE ID_CUSTODIA_CHEQUE = :ID"));
        batch.paramByName(QStringLiteral("ID")).setAsFloat(id);
        batch.open();
        cheques.setSqlText(nexor::testing::custodyRemittanceStatement());
        cheques.paramByName(QStringLiteral("ID_CUSTODIA_CHEQUE")).setAsFloat(id);
        cheques.open();
    }

    db::Query batch;
    db::Query cheques;
    QString path;
};

// One expected line: the placed values followed by CRLF, the line end the written file is compared
// against.
QByteArray record(const PlacedValues &values) { return placed(250, values) + "\r\n"; }

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray contentsOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Plants an earlier file that a failed write must leave untouched.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class CustodyRemittanceTest : public ModuleConnectionTest {
protected:
    void SetUp() override {
        ModuleConnectionTest::SetUp();
        // Batch 901 of the main company's Bradesco account (agency 512, account 0045871-3,
        // custody company 482913, branch 1), and batch 902 without cheques.
        for (const char *sql : {
                 "INSERT INTO NEXOR_FIN.CUSTODIA_CHEQUE (ID_CUSTODIA_CHEQUE, SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, DATA_ENVIO) "
                 "VALUES (901, 1, 1, TO_DATE('06/05/2025 14:07:09', 'DD/MM/YYYY HH24:MI:SS'))",
                 "INSERT INTO NEXOR_FIN.CUSTODIA_CHEQUE (ID_CUSTODIA_CHEQUE, SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, DATA_ENVIO) "
                 "VALUES (902, 1, 1, TO_DATE('07/05/2025', 'DD/MM/YYYY'))",
                 "INSERT INTO NEXOR_FIN.CLIENTE VALUES (9001, 'Empresa emitente', '12345678000190', 'J')",
                 "INSERT INTO NEXOR_FIN.CLIENTE VALUES (9002, 'Pessoa emitente', '12345678909', 'F')",
             })
            exec(*session, QString::fromUtf8(sql));
        // The output goes to a subfolder of dir.path(), so the folder tests start from a known,
        // empty place.
        directory = dir.path() + QStringLiteral("/remessa");
        ASSERT_TRUE(QDir().mkpath(directory));
        window.path = directory + QStringLiteral("/CUST0605.REM");
    }

    // A cheque of batch 901 whose custody item has the cheque's id.
    void addCheque(int id, const char *barcode, const char *value, const char *date, const char *due, const char *issuer) {
        // issuer is pasted in as SQL text, so "NULL" stores a cheque without an issuer client.
        exec(*session, QStringLiteral("INSERT INTO NEXOR_FIN.CHEQUE_PRE VALUES (%1, 1, '%2', %3, TO_DATE('%4', 'DD/MM/YYYY'), "
                                      "TO_DATE('%5', 'DD/MM/YYYY'), %6)")
                           .arg(id)
                           .arg(QLatin1StringView(barcode), QLatin1StringView(value), QLatin1StringView(date),
                                QLatin1StringView(due), QLatin1StringView(issuer)));
        // The item reuses the cheque id as its own id, and that is how the details map below finds
        // each row.
        exec(*session, QStringLiteral("INSERT INTO NEXOR_FIN.CUSTODIA_CHEQUE_ITEM VALUES (%1, 901, %1)").arg(id));
    }

    // Hidden and system entries are listed too, so a hidden temporary left behind would show up.
    QStringList filesInDirectory() const { return QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    ui::ScriptedDialogs dialogs;
    // Members are built in declaration order, so dialogs exists before scopedDialogs is given it.
    ui::ScopedDialogs scopedDialogs{dialogs};
    RemittanceWindow window;
    QString directory;
};

TEST(FormataCampo, TrimsFillsAndCuts) {
    const struct {
        const char *text;
        char kind;
        int width;
        bool truncate;
        const char *expected;
    } cases[] = {
        {"12", 'N', 5, true, "00012"},
        {"AB", 'A', 5, true, "AB   "},
        {" \t12\r\n ", 'N', 4, true, "0012"},
        {"  X ", 'A', 3, true, "X  "},
        {"", 'N', 3, true, "000"},
        {"", 'A', 2, true, "  "},
        {"12345", 'N', 5, true, "12345"},
        {"123456789012345678", 'N', 17, true, "12345678901234567"},
        {"ABCDEF", 'A', 4, true, "ABCD"},
        {"ABCDEF", 'A', 4, false, "ABCDEF"},
        {"12", 'N', 0, true, ""},
    };
    // N right-aligns with leading zeros and A pads with spaces on the right, after surrounding
    // whitespace is trimmed. With truncate set, longer text keeps its first width characters, so
    // 18 digits into width 17 lose the final 8. With truncate false, ABCDEF stays whole. Width 0
    // gives an empty field.
    for (const auto &c : cases)
        EXPECT_EQ(FormataCampo(QString::fromLatin1(c.text), QChar::fromLatin1(c.kind), c.width, c.truncate),
                  QString::fromLatin1(c.expected))
            << c.text << ' ' << c.kind << c.width;
}

// fieldText must give the same text as asString for dates, fractions, negatives, a large number
// and NULL, even with one buffer per column reused across rows.
TEST_F(CustodyRemittanceTest, FieldTextReadsEveryKindOfValueAsAsStringDoes) {
    db::Query q;
    q.setSqlText(QStringLiteral("SELECT CC.CODIGO_EMPRESA_CUSTODIA, CC.NUMERO_CONTA, CC.DIGITO, CH.DATA_ENVIO, CH.ID_CUSTODIA_CHEQUE,\n"
                                "       CC.CODIGO_FILIAL_CUSTODIA, 42.5 FRACAO, -7 NEGATIVO, 1E16 GRANDE, NULL NULO\n"
                                "  FROM NEXOR_FIN.CONTA_CORRENTE CC, NEXOR_FIN.CUSTODIA_CHEQUE CH\n"
                                " WHERE CH.SEQUENCIAL_CONTA_CORRENTE = CC.SEQUENCIAL_CONTA_CORRENTE"));
    q.open();
    std::vector<QString> buffers(std::size_t(q.fieldCount()));  // reused from row to row
    int rowsRead = 0;
    for (q.first(); !q.eof(); q.next(), ++rowsRead)
        for (int i = 0; i < q.fieldCount(); ++i)
            EXPECT_EQ(fieldText(q.field(i), buffers[std::size_t(i)]), q.field(i).asString()) << q.field(i).fieldName().toStdString();
    // At least three rows mean each buffer is reused at least twice.
    EXPECT_GT(rowsRead, 2);
}

// Header, a legal entity, a person, a cheque without issuer client and a short CMC-7 line,
// then the trailer with the batch totals.
TEST_F(CustodyRemittanceTest, WritesEveryRecordAtItsPositions) {
    //        bank  agency C2  comp  cheque   type C1  account       C3
    addCheque(81001, "237" "0512" "3" "001" "000123" "5" "6" "7890123456" "7", "1234.56", "01/05/2025", "20/06/2025", "9001");
    // Amounts go in cents over 17 digits: 1234.56 gives 00000000000123456 and 99.9 gives
    // 00000000000009990.
    addCheque(81002, "341" "1234" "0" "018" "654321" "9" "1" "0000045678" "2", "99.9", "02/05/2025", "30/06/2025", "9002");
    addCheque(81003, "001" "2957" "4" "041" "111111" "5" "8" "1122334455" "6", "10", "03/05/2025", "01/07/2025", "NULL");
    // 81004 has a barcode cut after three digits of the cheque number and the amount 5, written as
    // 500 cents.
    addCheque(81004, "237" "0512" "3" "001" "000", "5", "04/05/2025", "02/07/2025", "9001");
    window.showBatch(901);

    // The writer gets only the window and reads the batch, the cheques and the path from it.
    RemessaCustodiaChequeBradesco(window);

    // Fields shared by every detail record, among them batch id 901 at positions 106 and 120.
    const PlacedValues common{{1, "1"}, {83, "000"}, {86, "00000000000000000000"}, {106, "0000901"}, {113, "000"},
                              {120, "000000000901"}};
    // Keyed by cheque item id. Client 9001's document is spread over positions 67, 76 and 81.
    // Cheque 81003, without an issuer, has zeros at 67 and nothing at 76 or 81.
    const QMap<int, PlacedValues> details{
        {81001, {{2, "001"}, {5, "237"}, {8, "0512"}, {12, "6"}, {13, "007890123456"}, {25, "3"}, {26, "000123"}, {32, "7"},
                 {33, "00000000000123456"}, {50, "5"}, {51, "20250501"}, {59, "20250620"}, {67, "012345678"}, {76, "00001"},
                 {81, "90"}, {116, "0004"}, {132, "0000000081001"}}},
        {81002, {{2, "018"}, {5, "341"}, {8, "1234"}, {12, "1"}, {13, "000000045678"}, {25, "0"}, {26, "654321"}, {32, "2"},
                 {33, "00000000000009990"}, {50, "9"}, {51, "20250502"}, {59, "20250630"}, {67, "123456789"}, {76, "00000"},
                 {81, "09"}, {116, "0004"}, {132, "0000000081002"}}},
        {81003, {{2, "041"}, {5, "001"}, {8, "2957"}, {12, "8"}, {13, "001122334455"}, {25, "4"}, {26, "111111"}, {32, "6"},
                 {33, "00000000000001000"}, {50, "5"}, {51, "20250503"}, {59, "20250701"}, {67, "0000000000000000"},
                 {116, "0006"}, {132, "0000000081003"}}},
        // Only the bank, agency, C2, clearing code and the start of the cheque number.
        {81004, {{2, "001"}, {5, "237"}, {8, "0512"}, {13, "000000000000"}, {25, "3"}, {26, "000"}, {33, "00000000000000500"},
                 {51, "20250504"}, {59, "20250702"}, {67, "012345678"}, {76, "00001"}, {81, "90"}, {116, "0004"},
                 {132, "0000000081004"}}},
    };

    // The header is record 1, and its date and time come from batch 901's DATA_ENVIO.
    QByteArray expected = record({{1, "0"}, {2, "20250506"}, {10, "CUSTODIA"}, {18, "00000"}, {23, "482913"}, {29, "140709"},
                                  {35, "237"}, {38, "00512"}, {43, "0000000045871"}, {56, "3"}, {58, "00001"},
                                  {181, "0000000001"}});
    // line starts at the header's number, so the first detail gets 2.
    int line = 1;
    // Details are built in the query's own row order, so the test does not depend on how the
    // statement orders cheques.
    for (window.cheques.first(); !window.cheques.eof(); window.cheques.next())
        expected += record(common + details[int(window.cheques.fieldByName(QStringLiteral("ID_CUSTODIA_CHEQUE_ITEM")).asInteger())]
                           + PlacedValues{{181, QByteArray::number(++line).rightJustified(10, '0')}});
    // Four cheques give details numbered 2 to 5.
    ASSERT_EQ(line, 5);
    // The trailer holds 4 cheques and the total 1234.56 + 99.9 + 10 + 5 = 1349.46, written as
    // 00000000000134946. Its sequence is 6, after the header and four details.
    expected += record({{1, "9"}, {2, "20250506"}, {10, "CUSTODIA"}, {18, "000000004"}, {27, "00000000000134946"},
                        {181, "0000000006"}});

    // Splitting on line feeds lets a mismatch be reported with its line number.
    const QList<QByteArray> written = contentsOf(window.path).split('\n');
    const QList<QByteArray> wanted = expected.split('\n');
    ASSERT_EQ(written.size(), wanted.size());
    for (qsizetype i = 0; i < wanted.size(); ++i) EXPECT_EQ(written[i].toStdString(), wanted[i].toStdString()) << "line " << i + 1;
    // Success shows no message box, and only the final file remains in the folder.
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(filesInDirectory(), QStringList{QStringLiteral("CUST0605.REM")});
}

TEST_F(CustodyRemittanceTest, AnEmptyBatchGivesAHeaderOfZerosAndATrailerOfZeros) {
    window.showBatch(902);
    // Batch 902 has no cheques but still gets a header and a trailer. Its send date carries no
    // time, so the time field is zeros, and the account, count, total and trailer sequence fields
    // are zeros too.
    RemessaCustodiaChequeBradesco(window);
    EXPECT_EQ(contentsOf(window.path).toStdString(),
              (record({{1, "0"}, {2, "20250507"}, {10, "CUSTODIA"}, {18, "00000"}, {23, "000000"}, {29, "000000"}, {35, "237"},
                      {38, "00000"}, {43, "0000000000000"}, {58, "00000"}, {181, "0000000001"}})
                  + record({{1, "9"}, {2, "20250507"}, {10, "CUSTODIA"}, {18, "000000000"}, {27, "00000000000000000"},
                            {181, "0000000000"}}))
                  .toStdString());
}

TEST_F(CustodyRemittanceTest, OnlyTheFileNameCountsAndItTakesAtMost21Characters) {
    const struct {
        QString name;  // after the folder
        bool accepted;
    } cases[] = {
        {QStringLiteral("ABCDEFGHIJKLMNOPQ.REM"), true},
        {QStringLiteral("ABCDEFGHIJKLMNOPQR.REM"), false},
        {QStringLiteral("   "), false},
        {QString(), false},
        {QStringLiteral("C:ABCDEFGHIJKLMNOPQ.REM"), true},
        {QStringLiteral("C:ABCDEFGHIJKLMNOPQR.REM"), false},
        {QStringLiteral("x\\ABCDEFGHIJKLMNOPQ.REM"), true},
        {QStringLiteral("x\\ABCDEFGHIJKLMNOPQR.REM"), false},
    };
    window.showBatch(902);
    for (const auto &c : cases) {
        dialogs.clear();
        // Only the part after the folder varies. 21 characters such as ABCDEFGHIJKLMNOPQ.REM pass
        // and 22 do not, and a drive prefix or a backslash in front does not count toward the
        // limit.
        window.path = directory + u'/' + c.name;
        if (c.accepted) {
            RemessaCustodiaChequeBradesco(window);
            EXPECT_TRUE(dialogs.shown().empty()) << c.name.toStdString();
            EXPECT_EQ(filesInDirectory(), QStringList{c.name});
            // The accepted file is removed, so the next case finds an empty folder.
            QFile::remove(window.path);
        } else {
            // A refused name aborts silently after one error box with only an Ok button, and no
            // file is created.
            EXPECT_THROW(RemessaCustodiaChequeBradesco(window), SilentAbort) << c.name.toStdString();
            ASSERT_EQ(dialogs.shown().size(), 1u) << c.name.toStdString();
            EXPECT_EQ(dialogs.shown()[0].kind, ui::MessageKind::Error);
            EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("O nome do arquivo não pode exceder 21 caracteres"));
            EXPECT_EQ(dialogs.shown()[0].buttons, QList<ui::Answer>{ui::Answer::Ok});
            EXPECT_TRUE(filesInDirectory().isEmpty()) << c.name.toStdString();
        }
    }
}

// Two cheque rows over DUAL with every column of the host's statement; the overrides
// replace the text of a column in one row.
QString literalCheques(const QMap<QPair<int, QString>, QString> &overrides) {
    // The columns the writer reads. Each is given as a quoted literal, so the writer gets the text
    // exactly as written, '#' and spaces included.
    const QStringList columns{"CODIGO_EMPRESA_CUSTODIA", "CODIGO_AGENCIA",   "NUMERO_CONTA",   "DIGITO",
                              "CODIGO_FILIAL_CUSTODIA",  "CODIGO_BARRA",     "VALOR_CHEQUE",   "DATA",
                              "VENCIMENTO",              "CODIGO_CLIENTE_EMITENTE", "CGC",     "TIPO_PESSOA",
                              "ID_CUSTODIA_CHEQUE",      "ID_CUSTODIA_CHEQUE_ITEM", "SEQUENCIAL_LINHA",
                              "QTDE_REGISTROS",          "VALOR_TOTAL",      "TOTAL_LINHAS"};
    const auto defaultValue = [](const QString &column) {
        // DATA and VENCIMENTO default to a date literal, and every other column defaults to 1.
        return column == u"DATA" || column == u"VENCIMENTO" ? QStringLiteral("2025-05-01") : QStringLiteral("1");
    };
    QStringList rows;
    for (int row = 0; row < 2; ++row) {
        QStringList values;
        for (const QString &column : columns)
            values << u'\'' + overrides.value({row, column}, defaultValue(column)) + QStringLiteral("' ") + column;
        rows << QStringLiteral("SELECT ") + values.join(QStringLiteral(", ")) + QStringLiteral(" FROM DUAL");
    }
    // Two SELECTs over DUAL joined by UNION ALL give the two cheque rows.
    return rows.join(QStringLiteral(" UNION ALL "));
}

TEST_F(CustodyRemittanceTest, ANumberTooLongForItsFieldLeavesNoFile) {
    const struct {
        int row;
        const char *column;
        const char *value;
        const char *message;
    } cases[] = {
        {0, "CODIGO_EMPRESA_CUSTODIA", "1234567", "O campo CODIGO_EMPRESA_CUSTODIA (N 6) não comporta o valor \"1234567\" (linha 1"},
        {0, "ID_CUSTODIA_CHEQUE", "12345678", "O campo ID_CUSTODIA_CHEQUE (N 7) não comporta o valor \"12345678\" (linha 2"},
        {0, "SEQUENCIAL_LINHA", "12345678901", "O campo SEQUENCIAL_LINHA (N 10) não comporta o valor \"12345678901\" (linha 2"},
        {1, "VALOR_CHEQUE", "123456789012345678", "O campo VALOR_CHEQUE (N 17) não comporta o valor \"123456789012345678\" (linha 3"},
        {1, "QTDE_REGISTROS", "  1234567890 ", "O campo QTDE_REGISTROS (N 9) não comporta o valor \"1234567890\" (linha 4"},
        {1, "TOTAL_LINHAS", "12345678901", "O campo TOTAL_LINHAS (N 10) não comporta o valor \"12345678901\" (linha 4"},
        // The '#' of an amount too wide for TO_CHAR's mask, and a cheque whose cents were rounded away.
        {1, "VALOR_CHEQUE", "###############", "O campo VALOR_CHEQUE (N 17) não comporta o valor \"###############\" (linha 3"},
        {1, "VALOR_TOTAL", "###############", "O campo VALOR_TOTAL (N 17) não comporta o valor \"###############\" (linha 4"},
        {0, "CODIGO_AGENCIA", "#####", "O campo CODIGO_AGENCIA (N 5) não comporta o valor \"#####\" (linha 1"},
        {1, "VALOR_CHEQUE", "0000000000000", "O campo VALOR_CHEQUE (N 17) não pode ter o valor zero \"0000000000000\" (linha 3"},
        {0, "VALOR_CHEQUE", "", "O campo VALOR_CHEQUE (N 17) não pode ter o valor zero \"\" (linha 2"},
    };
    // The earlier file must survive every refused write unchanged.
    writeFile(window.path, "earlier file");
    window.showBatch(902);
    for (const auto &c : cases) {
        dialogs.clear();
        window.cheques.setSqlText(literalCheques({{{c.row, QString::fromLatin1(c.column)}, QString::fromLatin1(c.value)}}));
        window.cheques.open();
        EXPECT_THROW(RemessaCustodiaChequeBradesco(window), SilentAbort) << c.column;
        ASSERT_EQ(dialogs.shown().size(), 1u) << c.column;
        EXPECT_EQ(dialogs.shown()[0].kind, ui::MessageKind::Error);
        // Every message ends with the same notice that the file was not written.
        EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf8(c.message) + QStringLiteral(" do arquivo). O arquivo não foi gravado."));
        EXPECT_EQ(contentsOf(window.path), "earlier file") << c.column;
        EXPECT_EQ(filesInDirectory(), QStringList{QStringLiteral("CUST0605.REM")}) << c.column;
    }
    // Alphanumeric fields are cut, and the literal rows are otherwise writable.
    window.cheques.setSqlText(literalCheques({{{0, QStringLiteral("DIGITO")}, QStringLiteral("XYZ")}}));
    window.cheques.open();
    RemessaCustodiaChequeBradesco(window);
    EXPECT_EQ(contentsOf(window.path).mid(55, 1), "X");
}

TEST_F(CustodyRemittanceTest, ADatasetErrorLeavesNoFile) {
    const struct {
        const char *use;
        QString sql;
    } cases[] = {
        {"a date that is none, on the second cheque", literalCheques({{{1, QStringLiteral("DATA")}, QStringLiteral("31/02/x")}})},
        {"a missing column", QStringLiteral("SELECT 1 CODIGO_AGENCIA FROM DUAL")},
    };
    writeFile(window.path, "earlier file");
    window.showBatch(902);
    for (const auto &c : cases) {
        window.cheques.setSqlText(c.sql);
        window.cheques.open();
        // These raise Error rather than SilentAbort and show no dialog, and the earlier file stays
        // as it was.
        EXPECT_THROW(RemessaCustodiaChequeBradesco(window), Error) << c.use;
        EXPECT_EQ(contentsOf(window.path), "earlier file") << c.use;
        EXPECT_EQ(filesInDirectory(), QStringList{QStringLiteral("CUST0605.REM")}) << c.use;
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// Writes the batch into target and expects the file error that names it, with no file left in
// the folder it would have gone to.
void expectRefusedTarget(RemittanceWindow &window, const QString &target, const char *use) {
    window.path = target;
    try {
        RemessaCustodiaChequeBradesco(window);
        // Reached only if the write did not throw.
        ADD_FAILURE() << "written: " << use;
    } catch (const FileError &e) {
        // The message must start with the fixed text, then the full path and a colon.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível gravar o arquivo ") + window.path + u':'))
            << use << ": " << e.message().toStdString();
    }
    // The folder the file would have gone to must hold no file afterwards, a leftover temporary
    // included; a folder that does not exist lists as empty.
    const QString folder = QFileInfo(target).path();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty()) << use;
}

// Causes that stop every user, the superuser too.
TEST_F(CustodyRemittanceTest, AFolderThatCannotBeWrittenRaisesAFileErrorAndLeavesNothing) {
    // A plain file standing where a folder is expected.
    writeFile(directory + QStringLiteral("/plain"), "a file, not a folder");
    // A folder named like the output file, standing where the file would go.
    ASSERT_TRUE(QDir().mkpath(directory + QStringLiteral("/taken/CUST0605.REM")));
    const struct {
        const char *use;
        QString target;
    } cases[] = {
        {"a folder that does not exist", directory + QStringLiteral("/missing/CUST0605.REM")},
        {"a folder that is a file", directory + QStringLiteral("/plain/CUST0605.REM")},
        {"a folder of the file's name in its place", directory + QStringLiteral("/taken/CUST0605.REM")},
        {"a folder name longer than the system allows", directory + u'/' + QString(300, u'p') + QStringLiteral("/CUST0605.REM")},
    };
    window.showBatch(902);
    for (const auto &c : cases) {
        expectRefusedTarget(window, c.target, c.use);
        // No case may leave a regular file at the target.
        EXPECT_FALSE(QFileInfo(c.target).isFile()) << c.use;
    }
    EXPECT_TRUE(QFileInfo(directory + QStringLiteral("/taken/CUST0605.REM")).isDir()) << "the folder in the way stays";
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(CustodyRemittanceTest, AFolderWithoutWritePermissionRaisesAFileErrorAndLeavesNothing) {
    const QString readOnly = directory + QStringLiteral("/readonly");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    // Owner read and execute only, so entries can be listed but not created.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    // A probe write shows whether the permissions really stop this process.
    const bool permissionsHold = !QFile(readOnly + QStringLiteral("/probe")).open(QIODevice::WriteOnly);
    QFile::remove(readOnly + QStringLiteral("/probe"));
    if (!permissionsHold) {
        // Write permission is restored before skipping, so the folder can still be removed.
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "running as the superuser, whom folder permissions do not stop; the causes that stop "
                        "everyone are in AFolderThatCannotBeWrittenRaisesAFileErrorAndLeavesNothing";
    }
    window.showBatch(902);
    expectRefusedTarget(window, readOnly + QStringLiteral("/CUST0605.REM"), "a read-only folder");
    // Restored afterwards, so the temporary folder can be removed.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace

namespace {

// A process id that is no longer alive: a child that has ended and been waited for.
qint64 endedProcessId() {
    const pid_t child = fork();
    // The child leaves at once with _exit, skipping the exit handlers and buffers it inherited.
    if (child == 0) _exit(0);
    // Reaping the child with waitpid removes it, so no live process answers to its id.
    waitpid(child, nullptr, 0);
    return child;
}

// A remittance killed between writing and renaming leaves its hidden temporary; the next
// remittance of that file removes it. Temporaries of live writers and the user's own files
// stay.
TEST_F(CustodyRemittanceTest, TheNextRunRemovesWhatAKilledRunLeft) {
    // A temporary's name is this prefix, then a writer's process id, a dash and a suffix; the test
    // builds such names by hand.
    const QString prefix = AtomicFileWriter::temporaryPrefix(window.path);
    const QString dead = prefix + QString::number(endedProcessId()) + QStringLiteral("-a1B2c3");
    // This test's own pid is alive, so its temporary must stay.
    const QString live = prefix + QString::number(::getpid()) + QStringLiteral("-d4E5f6");
    // It starts with the final file's name rather than the prefix, so it is not taken for a
    // temporary.
    const QString mine = window.path + QStringLiteral(".a1B2c3");  // no temporary of ours
    for (const QString &file : {dead, live, mine}) writeFile(file, "a complete remittance");
    window.showBatch(902);
    RemessaCustodiaChequeBradesco(window);
    EXPECT_FALSE(QFile::exists(dead));
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_TRUE(QFile::exists(mine));
    // Three files remain: the live temporary, the user's file and the new remittance.
    EXPECT_EQ(filesInDirectory().size(), 3);
    EXPECT_TRUE(QFileInfo(prefix).fileName().startsWith(u'.')) << "a temporary is hidden beside the file";
}

} // namespace
