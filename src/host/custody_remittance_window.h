#pragma once

#include "core/ui/form.h"
#include "host/custody_exchange.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace nexor::db {
class DataSource;
}
namespace nexor::erp {
class ErpSession;
}
namespace nexor::ui {
class DbGrid;
}

namespace nexor::host {

class ModuleLoader;

// "Enviar Arquivo Cheques em Custódia": the custody batches; the user picks one and the file
// to write, and the module writes the batch's remittance file there ("&Gerar Arquivo", or
// Enter). The module reads this window as its CustodyRemittanceWindow.
class TF_RemessaCustodiaCheque : public ui::Form, public patch::CustodyRemittanceWindow {
    Q_OBJECT
public:
    // Opens the batch list; throws what the database throws.
    TF_RemessaCustodiaCheque(ui::Application &application, erp::ErpSession &session, ModuleLoader &module,
                             QWidget *parent = nullptr);

    db::Query &Q_MainTable() override { return m_datasets.Q_MainTable(); }
    db::Query &Q_RemessaChequesCustodia() override { return m_datasets.Q_RemessaChequesCustodia(); }
    // The file named in E_Arquivo.
    QString outputPath() const override;

    // Asks for the file to write through the host's file chooser.
    void B_ArquivoClick();
    // Writes the chosen batch's file through the module and tells where it went.
    void B_GerarClick();

    QToolButton *B_Sair = nullptr;
    db::DataSource *DS_MainTable = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    QLineEdit *E_Arquivo = nullptr;
    QPushButton *B_Arquivo = nullptr;
    QPushButton *B_Gerar = nullptr;

private:
    ModuleLoader &m_module;
    CustodyRemittanceDatasets m_datasets;
};

} // namespace nexor::host
