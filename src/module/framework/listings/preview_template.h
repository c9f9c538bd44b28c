#pragma once

#include "module/framework/listings/report_template.h"

namespace nexor::patch {

// The second report template (F_Relatorio_Default5): the frame of TF_Relatorio_Default,
// printed even for an empty dataset, titled "Visualização" in Arial 14, its footer rule
// ShapeRodape and the product label against the band's left edge. The logo is asked for
// when printing starts and again on every page header, and loaded once.
class TF_Relatorio_Default5 : public ReportTemplate {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default5(QObject *parent = nullptr);

    void QuickRepBeforePrint() { CarregaLogotipo(); }
    void QRBand2BeforePrint() { CarregaLogotipo(); }

    report::Band *const QRBand2;
    report::Band *const QRBand4;
    report::ImageElement *const QRImage1;
    report::StaticText *const QRLabel1;
    report::LineElement *const QRShape2;
    report::LineElement *const ShapeRodape;
    report::StaticText *const QRLabel4;
    report::StaticText *const QRLabel5;
    report::SystemData *const QRSysData1;
    report::StaticText *const QRLabel6;
    report::SystemData *const QRSysData2;
};

} // namespace nexor::patch
