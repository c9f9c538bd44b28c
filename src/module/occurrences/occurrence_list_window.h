#pragma once

#include "module/framework/windows/list_window.h"

#include <QPointer>

namespace nexor::db {
class DataSource;
class UpdateSql;
}

namespace nexor::patch {

class TF_OcorrenciaPagarDetalhe;

// The register of payables occurrences, "Ocorrências Pagar": the list of the ERP's
// occurrences, whose New, Alter and Delete go to the occurrence detail window. Its query
// keeps the user's changes as cached updates; before a row is posted the descriptions that
// the detail window edits become the stored one-letter codes.
class TF_OcorrenciaPagar : public TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_OcorrenciaPagar(ui::Application &application, QWidget *parent = nullptr);
    ~TF_OcorrenciaPagar() override;

    void FormCreate() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_PrintClick() override;
    void DBGrid1DblClick();

    // Shows the window beside the caller's; when the user closes it, it goes with its detail
    // window and ends nothing else.
    void showNonModal();

    db::Query *Q_Ocorrencia_Pagar = nullptr;
    db::UpdateSql *Upd_Ocorrencia_Pagar = nullptr;
    db::DataSource *DS_Ocorrencia_Pagar = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    QPointer<TF_OcorrenciaPagarDetalhe> F_OcorrenciaPagarDetalhe;

private:
    void Q_Ocorrencia_PagarAfterInsert();
    void Q_Ocorrencia_PagarBeforePost();
};

// The newest occurrence list window that the entry made.
extern QPointer<TF_OcorrenciaPagar> F_OcorrenciaPagar;

} // namespace nexor::patch
