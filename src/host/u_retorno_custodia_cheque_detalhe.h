#pragma once

#include "core/ui/form.h"
#include "host/custody_return_datasets.h"

class QComboBox;
class QLineEdit;
class QPushButton;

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

// "Processar Arquivo Retorno Inclusão Cheques em Custódia": the user picks the current
// account and the bank's return file, and "&Processar Retorno" imports it through the module
// in one transaction (CustodyReturnImport). The items imported show in the grid. The module
// reads this window as its CustodyReturnWindow.
class TF_RetornoCustodiaChequeDetalhe : public ui::Form, public patch::CustodyReturnWindow {
    Q_OBJECT
public:
    // Lists the accounts; throws what the database throws.
    TF_RetornoCustodiaChequeDetalhe(ui::Application &application, erp::ErpSession &session, ModuleLoader &module,
                                    QWidget *parent = nullptr);

    db::Query &MainTable() override { return m_datasets.MainTable(); }
    db::Query &Q_RetornoCustodia() override { return m_datasets.Q_RetornoCustodia(); }

    // Asks for the return file through the host's file chooser.
    void B_ArquivoClick();
    void B_ProcessarRetornoClick();

    QComboBox *CB_ContaCorrente = nullptr;  // item data: SEQUENCIAL_CONTA_CORRENTE
    QLineEdit *E_Arquivo = nullptr;
    QPushButton *B_Arquivo = nullptr;
    QPushButton *B_ProcessarRetorno = nullptr;
    db::DataSource *DS_RetornoCustodia = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;

signals:
    // A return file was imported and committed.
    void imported(qint64 returnId);

private:
    void listAccounts();

    erp::ErpSession &m_session;
    ModuleLoader &m_module;
    CustodyReturnDatasets m_datasets;
};

} // namespace nexor::host
