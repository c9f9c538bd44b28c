#pragma once

#include "module/framework/listings/report_template.h"

namespace nexor::patch {

// The report template of the ERP's listings (F_Relatorio_Default): portrait A4, Arial 10,
// nothing printed for an empty dataset; the logo and the title "Título do Relatório" (Tahoma
// 14) over a rule in the page header, the rule, the product label, the print date and time
// and the page number in the page footer. The logo is loaded when printing starts.
class TF_Relatorio_Default : public ReportTemplate {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default(QObject *parent = nullptr);

    void F_Relatorio_DefaultBeforePrint() { CarregaLogotipo(); }

    report::Band *const QRBand2;
    report::Band *const QRBand4;
    report::ImageElement *const QRImage1;
    report::StaticText *const QRLabel1;
    report::LineElement *const QRShape1;
    report::LineElement *const QRShape2;
    report::StaticText *const QRLabel4;
    report::StaticText *const QRLabel5;
    report::SystemData *const QRSysData1;
    report::StaticText *const QRLabel6;
    report::SystemData *const QRSysData2;
};

} // namespace nexor::patch
