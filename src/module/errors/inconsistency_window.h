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
    explicit TF_ProcessarContabilizacaoInconsistencia(ui::Application &application, QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    void FormCreate() override;
    void B_ImprimeClick();
    // The statement of Q_Inconsistencia: every inconsistency, by date and kind.
    static QStringList InconsistenciaSql();
    void RelatorioBeforePrint();

    db::Query *Q_Inconsistencia = nullptr;
    db::DataSource *DS_Inconsistencia = nullptr;
    ui::ToolkitGrid *cxGrid1 = nullptr;
    report::Report &Relatorio() { return *m_relatorio; }

    const QString &empresaContabil() const { return sEmpresaContabil; }
    const QString &periodoContabil() const { return sPeriodoContabil; }

private:
    QToolButton *B_Imprime = nullptr;
    std::unique_ptr<report::Report> m_relatorio;
    std::unique_ptr<report::DataPipeline> m_pipeline;
    QString sEmpresaContabil;
    QString sPeriodoContabil;
};

} // namespace nexor::patch
