#pragma once

#include "core/db/query.h"
#include "core/ui/form.h"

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

// "Arquivo de Retorno de Custódia de Cheque": the return files imported so far, newest
// first; "&Importar Arquivo" opens the detail window that imports a new one, and the list
// shows it as soon as it is committed.
class TF_RetornoCustodiaCheque : public ui::Form {
    Q_OBJECT
public:
    // Opens the list; throws what the database throws.
    TF_RetornoCustodiaCheque(ui::Application &application, erp::ErpSession &session, ModuleLoader &module,
                             QWidget *parent = nullptr);

    void B_ImportarClick();
    // Reads the list again.
    void refresh();

    db::Query Q_MainTable;
    db::DataSource *DS_MainTable = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    QPushButton *B_Importar = nullptr;

private:
    erp::ErpSession &m_session;
    ModuleLoader &m_module;
};

} // namespace nexor::host
