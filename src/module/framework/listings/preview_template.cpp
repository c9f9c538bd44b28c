/*
 * Sets up the preview template on the shared ReportTemplate frame. It names its two rules and
 * hooks logo loading into both the report's beforePrint and the page header's beforePrint.
 */
#include "module/framework/listings/preview_template.h"

#include "core/report/line_element.h"
#include "core/report/static_text.h"

namespace nexor::patch {

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject *parent)
    : ReportTemplate({.title = QStringLiteral("Visualização"),
                      .titleFont = QStringLiteral("Arial"),
                      .productLabel = QStringLiteral(" NEXOR - Sistemas Corporativos"),
                      .printIfEmpty = true},
                     parent),
      QRBand2(pageHeader), QRBand4(pageFooter), QRImage1(logo), QRLabel1(title), QRShape2(headerLine),
      ShapeRodape(footerLine), QRLabel4(productLabel), QRLabel5(printedLabel), QRSysData1(printedAt), QRLabel6(pageLabel),
      QRSysData2(pageNumber) {
    setObjectName(QStringLiteral("F_Relatorio_Default5"));
    QRShape2->setName(QStringLiteral("QRShape2"));
    ShapeRodape->setName(QStringLiteral("ShapeRodape"));
    QRLabel4->setAlignToBand(true);
    report().beforePrint = [this](report::Report &) { QuickRepBeforePrint(); };
    // The page header runs this on every page, but the logo's tag makes every call after the first
    // return at once.
    QRBand2->beforePrint = [this](report::Band &) { QRBand2BeforePrint(); };
}

} // namespace nexor::patch
