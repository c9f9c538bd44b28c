/*
 * Runs the host's custody commands (remessa, demo-retorno and retorno) through runHostCommand
 * against a copy of the demo database, and checks each outcome's exit code, standard output and
 * standard error, the files written and the rows committed. linesOf and at read a written file,
 * whose every line must end in CR LF, and cut out fields by position counted from 1. The fixture's
 * helpers build command lines for batch 3 inside the fixture's folder, and returnRows and
 * returnItemRows count rows through a session of their own, so they see only what a command
 * committed.
 */
#include "custody_fixture.h"

#include <QFile>

namespace {

// An unreadable file gives an empty list, and a file without a final CR LF gives a single marker
// line, so a size or content check fails visibly. Otherwise the last CR LF is cut before
// splitting, so "A\r\nB\r\n" gives {"A", "B"} with no empty line at the end; Latin-1 keeps one
// character per byte, so line sizes are byte counts.
QStringList linesOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.endsWith("\r\n")) return {QStringLiteral("<no CR LF at the end>")};
    return QString::fromLatin1(bytes.chopped(2)).split(QStringLiteral("\r\n"));
}

// The piece of a line at a position counted from 1.
QString at(const QString &line, int position, int length) { return line.mid(position - 1, length); }

class CustodyCommandTest : public CustodyFixture {
protected:
    Outcome remessa(const QString &out) {
        return run({"remessa", "--db", database, "--batch", QString::number(kBatch), "--out", file(out)});
    }
    Outcome demoRetorno(const QString &out) {
        return run({"demo-retorno", "--db", database, "--batch", QString::number(kBatch), "--out", file(out)});
    }
    // The account is passed separately from the file, which lets a test import batch 3's answer
    // into an account that does not own it.
    Outcome retorno(int account, const QString &returnFile) {
        return run({"retorno", "--db", database, "--account", QString::number(account), "--file", file(returnFile)});
    }
    qint64 returnRows() { return committed(QStringLiteral("SELECT COUNT(1) FROM nexor_fin.custodia_cheque_retorno")); }
    qint64 returnItemRows() { return committed(QStringLiteral("SELECT COUNT(1) FROM nexor_fin.custodia_cheque_retorno_item")); }
};

// Options missing, malformed or unexpected end with exit code 2 and rows that do not exist with 1;
// every case must print nothing on standard output and begin standard error with its message.
TEST_F(CustodyCommandTest, UsageMistakesAndUnknownRows) {
    const QString out = file(QStringLiteral("OUT.TXT"));
    const struct {
        QStringList arguments;
        int exitCode;
        const char *message;
    } cases[] = {
        {{"remessa", "--db", database, "--batch", "1"}, 2, "Falta a opção --out"},
        {{"remessa", "--db", database, "--out", out}, 2, "Falta a opção --batch"},
        {{"remessa", "--batch", "1", "--out", out}, 2, "Falta a opção --db"},
        {{"remessa", "--db", database, "--batch", "um", "--out", out}, 2, "A opção --batch precisa de um número: um"},
        {{"retorno", "--db", database, "--account", "4"}, 2, "Falta a opção --file"},
        {{"retorno", "--db", database, "--file", out}, 2, "Falta a opção --account"},
        {{"demo-retorno", "--db", database, "--batch", "1"}, 2, "Falta a opção --out"},
        {{"demo-retorno", "--db", database, "--batch", "1", "--out", out, "extra"}, 2, "Argumento inesperado: extra"},
        {{"remessa", "--db", database, "--batch", "9", "--out", out}, 1, "Lote de custódia 9 não existe"},
        {{"demo-retorno", "--db", database, "--batch", "9", "--out", out}, 1, "Lote de custódia 9 não existe"},
        {{"retorno", "--db", database, "--account", "99", "--file", out}, 1, "Conta corrente 99 não existe"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.out, QString());
        EXPECT_TRUE(outcome.err.startsWith(QString::fromUtf8(c.message))) << outcome.err.toStdString();
    }
    // Several cases name this file, but none may create it, and no return row may be stored by any
    // of them.
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(returnRows(), 0);
}

// The bank's answer for batch 3: a header naming the account, one line per cheque in the
// order of the custody items, a trailer; 250 characters and CR LF each.
TEST_F(CustodyCommandTest, DemoReturnFileHasTheBanksLayout) {
    const Outcome outcome = demoRetorno(QStringLiteral("RET3.TXT"));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_EQ(outcome.out, QStringLiteral("Arquivo de retorno gravado: %1\nCHEQUES=8\n").arg(file(QStringLiteral("RET3.TXT"))));
    const QStringList lines = linesOf(file(QStringLiteral("RET3.TXT")));
    // One header, one line per cheque and one trailer: 8 + 2 = 10 lines.
    ASSERT_EQ(lines.size(), kBatchCheques + 2);
    for (const QString &line : lines) EXPECT_EQ(line.size(), 250) << line.toStdString();

    // The replace offsets count from 0, so the agency 3391 fills positions 48 to 51, the account
    // 0000118432 fills 56 to 65 and COMPE fills 78 to 82; everything else is spaces.
    QString header(250, u' ');
    header.replace(47, 4, QStringLiteral("3391")).replace(55, 10, QStringLiteral("0000118432")).replace(77, 5, QStringLiteral("COMPE"));
    EXPECT_EQ(lines.front(), header);
    // The trailer is 47 nines followed by 203 spaces, 250 characters in all.
    EXPECT_EQ(lines.back(), QString(47, u'9') + QString(203, u' '));

    nexor::erp::ErpSession &session = open(database);
    const QStringList items = batchItems();
    ASSERT_EQ(items.size(), kBatchCheques);
    for (int i = 0; i < kBatchCheques; ++i) {
        SCOPED_TRACE(i);
        const QString &line = lines[i + 1];
        const QString cb = scalar(session, QStringLiteral("SELECT cp.codigo_barra FROM nexor_fin.custodia_cheque_item ci, "
                                                          "nexor_fin.cheque_pre cp WHERE cp.sequencial_cheque_pre = ci.sequencial_cheque_pre "
                                                          "AND ci.id_custodia_cheque_item = %1")
                                                .arg(items[i]))
                               .toString();
        // Every slice below reaches at most index 29, so a 30-character barcode covers them all.
        ASSERT_EQ(cb.size(), 30);
        // Each entry pairs a position counted from 1 with the text expected there. Position 12
        // holds "00" plus barcode indexes 19 to 28, twelve characters ending at 23, so position 24
        // takes index 18; position 132 holds the item id padded to 13 digits, so "57" becomes
        // "0000000000057", ending at 144.
        const struct {
            int position;
            QString expected;
        } fields[] = {
            {1, cb.mid(8, 3)},   {4, cb.mid(0, 3)},   {7, cb.mid(3, 4)},   {11, cb.mid(7, 1)},
            {12, "00" + cb.mid(19, 10)}, {24, cb.mid(18, 1)}, {25, cb.mid(11, 6)}, {31, cb.mid(29, 1)},
            {51, cb.mid(17, 1)}, {132, items[i].rightJustified(13, u'0')},
        };
        for (const auto &f : fields) EXPECT_EQ(at(line, f.position, int(f.expected.size())), f.expected) << "position " << f.position;
        // Positions 32 to 50 may hold zeros, spaces or a mix of the two, but nothing else.
        EXPECT_EQ(at(line, 32, 19).count(u'0') + at(line, 32, 19).count(u' '), 19);
        // Positions 52 to 131 and 145 to 250 must be blank; 145 + 106 - 1 = 250 reaches the end of
        // the line.
        EXPECT_EQ(at(line, 52, 80).trimmed(), QString());
        EXPECT_EQ(at(line, 145, 106).trimmed(), QString());
    }
}

// A return file of another account's batch is refused; nothing of it stays in the database.
TEST_F(CustodyCommandTest, RefusedReturnLeavesNothing) {
    // Batch 3 belongs to account 4 at agency 3391, and importing its answer into account 1, at
    // agency 512, is refused.
    ASSERT_EQ(demoRetorno(QStringLiteral("RET3.TXT")).exitCode, 0);
    const Outcome outcome = retorno(kOtherAccount, QStringLiteral("RET3.TXT"));
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, QString());
    EXPECT_TRUE(outcome.err.contains(QStringLiteral("pertence a outra Agência"))) << outcome.err.toStdString();
    // Both tables stay empty, so the refusal stores neither a return nor part of its items.
    EXPECT_EQ(returnRows(), 0);
    EXPECT_EQ(returnItemRows(), 0);
}

// Remittance, the bank's answer, its import; the same answer a second time is refused.
TEST_F(CustodyCommandTest, RoundTrip) {
    const Outcome sent = remessa(QStringLiteral("REM3.TXT"));
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    EXPECT_EQ(sent.out, QStringLiteral("Arquivo de remessa gravado: %1\n").arg(file(QStringLiteral("REM3.TXT"))));
    EXPECT_EQ(linesOf(file(QStringLiteral("REM3.TXT"))).size(), kBatchCheques + 2);
    ASSERT_EQ(demoRetorno(QStringLiteral("RET3.TXT")).exitCode, 0);

    const Outcome imported = retorno(kBatchAccount, QStringLiteral("RET3.TXT"));
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    // There is only one import in this test, so the largest stored return id is the id of that
    // import.
    const QString id = QString::number(committed(QStringLiteral("SELECT MAX(id_custodia_cheque_retorno) FROM nexor_fin.custodia_cheque_retorno")));
    EXPECT_EQ(imported.out, QStringLiteral("ID_CUSTODIA_CHEQUE_RETORNO=%1\nITENS=%2\n").arg(id).arg(kBatchCheques));
    nexor::erp::ErpSession reader(database, QStringLiteral("NEXOR"));
    // The stored return items must be exactly the batch's custody items, compared in id order.
    EXPECT_EQ(rows(reader, QStringLiteral("SELECT id_custodia_cheque_item FROM nexor_fin.custodia_cheque_retorno_item "
                                          "WHERE id_custodia_cheque_retorno = %1 ORDER BY 1")
                               .arg(id)),
              batchItems());
    EXPECT_EQ(rows(reader, QStringLiteral("SELECT sequencial_conta_corrente, nome_arquivo FROM nexor_fin.custodia_cheque_retorno")),
              QStringList{QStringLiteral("%1\t%2").arg(kBatchAccount).arg(file(QStringLiteral("RET3.TXT")))});

    // A second import of the same file exits with 1 and leaves the counts at one return and eight
    // items.
    const Outcome again = retorno(kBatchAccount, QStringLiteral("RET3.TXT"));
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.out, QString());
    EXPECT_TRUE(again.err.contains(QStringLiteral("importados anteriormente"))) << again.err.toStdString();
    EXPECT_EQ(returnRows(), 1);
    EXPECT_EQ(returnItemRows(), kBatchCheques);
}

} // namespace
