#pragma once

#include "core/db/query.h"
#include "core/ui/form.h"
#include "host/custody_exchange.h"

class QComboBox;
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

// "Arquivo de Retorno de Custódia de Cheque": the return files imported so far, newest
// first; "&Importar Arquivo" opens the detail window that imports a new one, and the list
// shows it as soon as it is committed. A double click on a file shows its items.
class TF_RetornoCustodiaCheque : public ui::Form {
    Q_OBJECT
public:
    // Opens the list; throws what the database throws.
    TF_RetornoCustodiaCheque(ui::Application &application, erp::ErpSession &session, ModuleLoader &module,
                             QWidget *parent = nullptr);

    void B_ImportarClick();
    // Shows the items of the return file the list is on.
    void DBGrid1DblClick();
    // Reads the list again.
    void refresh();

    db::Query Q_MainTable;
    db::DataSource *DS_MainTable = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    QToolButton *B_Sair = nullptr;
    QPushButton *B_Importar = nullptr;

private:
    erp::ErpSession &m_session;
    ModuleLoader &m_module;
};

// "Processar Arquivo Retorno Inclusão Cheques em Custódia": the user picks the current
// account (among those of the custody service; none picked when there are several) and the
// bank's return file, and "&Processar Retorno" (or Enter) imports it through the module in
// one transaction (CustodyReturnImport). The items imported show in the grid. The module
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

    QToolButton *B_Sair = nullptr;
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

// "Itens do Arquivo de Retorno": the items of one imported return file, read only.
class TF_RetornoCustodiaChequeItens : public ui::Form {
    Q_OBJECT
public:
    TF_RetornoCustodiaChequeItens(ui::Application &application, erp::ErpSession &session, qint64 returnId,
                                  QWidget *parent = nullptr);

    db::Query Q_Itens;
    db::DataSource *DS_Itens = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    QToolButton *B_Sair = nullptr;
};

} // namespace nexor::host
