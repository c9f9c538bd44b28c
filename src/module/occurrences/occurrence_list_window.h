#pragma once

#include "module/framework/registers/list_window.h"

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
    TF_OcorrenciaPagar(ui::Application &application, const ModuleContext &context, QWidget *parent = nullptr);
    ~TF_OcorrenciaPagar() override;

    void FormCreate() override;

    // Shows the window beside the caller's; when the user closes it, it goes with its detail
    // window and ends nothing else.
    void showNonModal();

    // The occurrences listed, which the detail window edits.
    db::DataSource *occurrenceSource() const { return m_occurrenceSource; }

protected:
    void newClicked() override;
    void changeClicked() override;
    void deleteClicked() override;
    void printClicked() override;

private:
    void gridDoubleClicked();
    void Q_Ocorrencia_PagarAfterInsert();
    void Q_Ocorrencia_PagarBeforePost();

    db::Query *m_occurrences = nullptr;               // Q_Ocorrencia_Pagar
    db::DataSource *m_occurrenceSource = nullptr;     // DS_Ocorrencia_Pagar
    ui::DbGrid *m_grid = nullptr;                     // DBGrid1
    QPointer<TF_OcorrenciaPagarDetalhe> m_detail;     // F_OcorrenciaPagarDetalhe
};

} // namespace nexor::patch
