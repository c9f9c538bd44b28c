/*
 * Tests the accounting-inconsistencies window against a live module connection. Each test inserts
 * rows into nexor_fis.inconsistencia_contabilizacao before opening the window. It then checks the
 * company and period labels, the grid's headers, widths and row-count footer, and the printed PDF.
 * SetUp forces a dd/mm/yyyy short date format and the Brazilian Portuguese locale, and TearDown
 * restores the locale that was in force when the fixture was constructed. Printing is redirected
 * through a scoped printer chooser that returns a PDF printer, so no dialog appears.
 */
#include "module_connection.h"

#include "core/db/query.h"
#include "core/db/format_settings.h"
#include "core/report/printer_chooser.h"
#include "core/ui/application.h"
#include "core/ui/toolkit_grid_footer.h"
#include "core/ui/toolkit_grid_view.h"
#include "module/framework/windows/create_window.h"
#include "module/errors/inconsistency_window.h"
#include "module/session/database_routines.h"
#include "support/pdf_text.h"

#include <QHeaderView>
#include <QLocale>
#include <QPrinter>
#include <QToolButton>

using namespace nexor;
using namespace nexor::patch;

namespace {

class InconsistencyWindowTest : public ModuleConnectionTest {
protected:
    void SetUp() override {
        ModuleConnectionTest::SetUp();
        // With this format, dateToStr gives dd/mm/yyyy, which the period regex and the expected
        // issue date rely on.
        defaultFormatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
        // The Brazilian locale groups thousands with a dot, which gives the footer "Total:1.234"
        // for 1234 rows.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void TearDown() override {
        // Restores the default locale captured before SetUp changed it, so later tests do not
        // inherit pt_BR.
        QLocale::setDefault(localeBefore);
        ModuleConnectionTest::TearDown();
    }

    // One prepared insert is reused with rebound parameters for each row, all inside one
    // transaction committed at the end. Rows get chave i and documento "DOC-i", for example DOC-1
    // to DOC-3 for count 3.
    void addInconsistencies(int count, const QString &description) {
        db::Query insert;
        insert.setSqlText(QStringLiteral(
            "insert into nexor_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, especie, documento, descricao_erro) "
            "values (1, TO_DATE('05/03/2024', 'DD/MM/YYYY'), :chave, 'OCORRENCIA PAGAR', :documento, :descricao)"));
        db::Transaction transaction(*connection);
        for (int i = 1; i <= count; ++i) {
            insert.paramByName(QStringLiteral("chave")).setAsInteger(i);
            insert.paramByName(QStringLiteral("documento")).setAsString(QStringLiteral("DOC-%1").arg(i));
            insert.paramByName(QStringLiteral("descricao")).setAsString(description);
            insert.execSql();
        }
        transaction.commit();
    }

    // Closing and reopening the query makes it read the rows inserted before this call, whether or
    // not creating the window had already opened it.
    TF_ProcessarContabilizacaoInconsistencia *openWindow() {
        auto *window = createWindow<TF_ProcessarContabilizacaoInconsistencia>(application, context);
        window->Q_Inconsistencia->close();
        window->Q_Inconsistencia->open();
        return window;
    }

    ModuleContext context;
    ui::Application application;
    // Initialised from the default locale when the fixture is constructed, which happens before
    // SetUp switches it.
    const QLocale localeBefore;
};

TEST_F(InconsistencyWindowTest, CreationReadsTheCompanyAndThePeriod) {
    auto *window = openWindow();
    // The period runs from the server date to itself, for example "02/04/2024 a 02/04/2024".
    const QString today = dateToStr(GetDataServidor());
    EXPECT_EQ(window->empresaContabil(), QStringLiteral("NEXOR INDúSTRIA E COMéRCIO DE EMBALAGENS LTDA"));
    EXPECT_EQ(window->periodoContabil(), today + QStringLiteral(" a ") + today);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} a \\d\\d/\\d\\d/\\d{4}$"))
                    .match(window->periodoContabil())
                    .hasMatch());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    EXPECT_EQ(window->size(), QSize(885, 560));
}

TEST_F(InconsistencyWindowTest, TheGridShowsTheColumnsAndCountsEveryRow) {
    addInconsistencies(1234, QStringLiteral("Histórico bloqueado"));
    auto *window = openWindow();
    window->show();
    auto *view = window->findChild<ui::ToolkitGridView *>(QStringLiteral("cxGrid1DBTableView1"));
    ASSERT_NE(view, nullptr);
    // A width of 0 marks the description column, whose width is not checked.
    const struct {
        const char *header;
        int width;
    } columns[] = {{"Empresa", 76}, {"Data", 74}, {"Chave", 69}, {"Espécie", 126}, {"Documento", 146}, {"Descrição", 0}};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(view->model()->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(columns[c].header));
        // Only the horizontal-centre bit is compared, so any vertical alignment flags in the role
        // are ignored.
        EXPECT_EQ(view->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHCenter,
                  Qt::AlignHCenter);
        if (columns[c].width) {
            EXPECT_EQ(view->columnWidth(c), columns[c].width) << c;
        }
    }
    // The footer counts every row in the table, not just the visible ones.
    EXPECT_EQ(view->footer()->text(0), QStringLiteral("Total:1.234"));
}

TEST_F(InconsistencyWindowTest, PrintingGivesTheListWithItsHeaderAndFooter) {
    if (!hasPopplerTools()) GTEST_SKIP() << "pdftotext is not installed";
    // Each description holds the "Libere o histórico" sentence three times; with three rows, that
    // is nine occurrences if nothing is truncated.
    const QString longText = QStringLiteral("Histórico 109 - Tarifas bancárias está bloqueado para a contabilização on-line. "
                                            "Libere o histórico ou informe outro. ")
                                 .repeated(3);
    addInconsistencies(3, longText);
    auto *window = openWindow();
    const QString pdf = dir.filePath(QStringLiteral("inconsistencias.pdf"));
    // While this chooser lives, any print request gets a high-resolution PDF printer that writes
    // to the test's file, so the click below prints without a dialog.
    report::ScopedPrinterChooser chooser([&](const report::PrintRequest &) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });
    // The print button lays out and prints the report synchronously, so the PDF exists once the
    // click returns.
    window->findChild<QToolButton *>(QStringLiteral("B_Imprime"))->click();

    const QString text = pdfFlatText(pdf);
    // The period and the issue date are taken from the window and the server, so the check holds
    // on any day.
    for (const QString &expected : {QStringLiteral("Relação Inconsistências Contabilização"),
                                    QStringLiteral("Empresa: NEXOR INDúSTRIA E COMéRCIO DE EMBALAGENS LTDA"),
                                    QStringLiteral("Período: ") + window->periodoContabil(), QStringLiteral("Espécie"),
                                    QStringLiteral("Descrição"), QStringLiteral("05/03/2024"), QStringLiteral("DOC-3"),
                                    QStringLiteral("OCORRENCIA PAGAR"), QStringLiteral("Nexor - Sistemas Corporativos - RB"),
                                    QStringLiteral("Emissão: ") + dateToStr(GetDataServidor()), QStringLiteral("Pag.:")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The whole description prints, wrapped over several lines, not only its first 250 characters.
    EXPECT_GE(text.count(QStringLiteral("Libere o histórico")), 9) << text.toStdString();
}

} // namespace
