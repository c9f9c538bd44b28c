/*
 * Sets up the default listing template. The base ReportTemplate builds the page frame from the
 * style. This constructor binds the designer-named pointers to those elements, names the two rules
 * and hooks logo loading into the report's beforePrint.
 */
#include "module/framework/listings/listing_template.h"

#include "core/report/line_element.h"

namespace nexor::patch {

TF_Relatorio_Default::TF_Relatorio_Default(QObject *parent)
    : ReportTemplate({.title = QStringLiteral("Título do Relatório"),
                      .titleFont = QStringLiteral("Tahoma"),
                      .productLabel = QStringLiteral("NEXOR - Sistemas Corporativos"),
                      .printIfEmpty = false},
                     parent),
      QRBand2(pageHeader), QRBand4(pageFooter), QRImage1(logo), QRLabel1(title), QRShape1(headerLine),
      QRShape2(footerLine), QRLabel4(productLabel), QRLabel5(printedLabel), QRSysData1(printedAt), QRLabel6(pageLabel),
      QRSysData2(pageNumber) {
    setObjectName(QStringLiteral("F_Relatorio_Default"));
    // The base creates both rules with an empty name, so they are named here.
    QRShape1->setName(QStringLiteral("QRShape1"));
    QRShape2->setName(QStringLiteral("QRShape2"));
    report().beforePrint = [this](report::Report &) { F_Relatorio_DefaultBeforePrint(); };
}

} // namespace nexor::patch
