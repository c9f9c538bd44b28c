#pragma once

#include "module/framework/windows/sizeable_window.h"

#include <memory>

namespace nexor::db {
class DataSource;
class Query;
}
namespace nexor::report {
class DataPipeline;
class Report;
}
namespace nexor::ui {
class ToolkitGrid;
}

namespace nexor::patch {

// The accounting inconsistencies left by a failed on-line accounting, listed and printable.
// A new window is made for each use.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_ProcessarContabilizacaoInconsistencia(ui::Application &application, const ModuleContext &context,
                                             QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    void FormCreate() override;
    // The statement of Q_Inconsistencia: every inconsistency, by date and kind.
    static QStringList InconsistenciaSql();

    // The inconsistencies listed; the error dialog reopens it before showing the window.
    db::Query *Q_Inconsistencia = nullptr;
    report::Report &Relatorio() { return *m_relatorio; }

    const QString &empresaContabil() const { return sEmpresaContabil; }
    const QString &periodoContabil() const { return sPeriodoContabil; }

private:
    void printClicked();
    void beforePrint();

    db::DataSource *m_source = nullptr;       // DS_Inconsistencia
    ui::ToolkitGrid *m_grid = nullptr;        // cxGrid1
    QToolButton *m_printButton = nullptr;     // B_Imprime
    std::unique_ptr<report::Report> m_relatorio;
    std::unique_ptr<report::DataPipeline> m_pipeline;
    QString sEmpresaContabil;
    QString sPeriodoContabil;
};

} // namespace nexor::patch
