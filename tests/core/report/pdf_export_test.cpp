#include "inconsistency_report.h"
#include "support/pdf_text.h"

#include "core/errors.h"
#include "core/report/pdf_export.h"
#include "core/report/report_layout.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nexor::report;

namespace {

const QDateTime kPrintTime(QDate(2024, 4, 2), QTime(9, 15));

class InconsistencyPdfTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!hasPopplerTools()) GTEST_SKIP() << "pdftotext and pdfinfo are not installed";
        ASSERT_TRUE(dir.isValid());
        buildInconsistencyReport(report, "1 - Nexor Comércio de Peças Ltda", "01/03/2024 a 31/03/2024");
    }

    QString exportRows(const QStringList &descriptions) {
        MemoryPipeline rows = inconsistencyRows(descriptions);
        report.setPipeline(&rows);
        const QString fileName = dir.filePath("inconsistencias.pdf");
        exportPdf(layOutReport(report, {kPrintTime}), fileName);
        return fileName;
    }

    QTemporaryDir dir;
    Report report;
};

bool hasLine(const QString &text, const QString &pattern) {
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
}

TEST_F(InconsistencyPdfTest, ThePdfCarriesTheHeaderTheRowsAndTheFooter) {
    const QString fileName =
        exportRows({"Conta contábil não encontrada", "Histórico padrão inválido", "Espécie sem lançamento de ação"});
    const QString text = pdfText(fileName);

    const char *lines[] = {
        R"(^\s+Relação Inconsistências Contabilização\s*$)",
        R"(^\s*Empresa:\s+1 - Nexor Comércio de Peças Ltda\s*$)",
        R"(^\s*Período:\s+01/03/2024 a 31/03/2024\s*$)",
        R"(^\s*Empresa\s+Data\s+Chave\s+Espécie\s+Documento\s+Descrição\s*$)",
        R"(^\s*1\s+05/03/2024\s+4711\s+Nota Fiscal\s+NF-4711\s+Conta contábil não encontrada\s*$)",
        R"(^\s*1\s+05/03/2024\s+4712\s+Nota Fiscal\s+NF-4712\s+Histórico padrão inválido\s*$)",
        R"(^\s*1\s+05/03/2024\s+4713\s+Nota Fiscal\s+NF-4713\s+Espécie sem lançamento de ação\s*$)",
        R"(^\s*Nexor - Sistemas Corporativos - RB\s+Emissão:\s+02/04/2024\s+Pag.:\s+1\s*$)",
    };
    for (const char *line : lines) EXPECT_TRUE(hasLine(text, QString::fromUtf8(line))) << line << "\n" << text.toStdString();

    const QString info = pdfInfo(fileName);
    EXPECT_TRUE(hasLine(info, R"(^Title:\s+Relação Inconsistências Contabilização$)")) << info.toStdString();
    EXPECT_TRUE(hasLine(info, R"(^Pages:\s+1$)"));
    EXPECT_TRUE(hasLine(info, R"(^Page size:\s+595(\.\d+)? x 84[12](\.\d+)? pts \(A4\))")) << info.toStdString();
}

TEST_F(InconsistencyPdfTest, EveryPageRepeatsTheHeaderAndNumbersItsFooter) {
    const QStringList pages = pdfPages(exportRows(twoPagesOfDescriptions(QStringLiteral("Inconsistência número"))));
    ASSERT_GE(pages.size(), 2);
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(hasLine(pages[p], R"(^\s+Relação Inconsistências Contabilização\s*$)"));
        EXPECT_TRUE(hasLine(pages[p], R"(Empresa\s+Data\s+Chave\s+Espécie\s+Documento\s+Descrição)"));
        EXPECT_TRUE(hasLine(pages[p], QString(R"(Pag.:\s+%1\s*$)").arg(p + 1)));
    }
    EXPECT_TRUE(pages.last().contains("Inconsistência número 80"));
}

TEST(PdfExport, AFileThatCannotBeWrittenIsAFileError) {
    EXPECT_THROW(exportPdf(Document{}, "/nonexistent-folder/relatorio.pdf"), nexor::FileError);
}

} // namespace
