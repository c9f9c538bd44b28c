#pragma once

namespace nexor::ui {
class Application;
}

namespace nexor::host {

class HostMainWindow;
class HostSession;

// The cheque-custody windows in the main window's menu "Financeiro": "Enviar Arquivo Cheques
// em Custódia" (TF_RemessaCustodiaCheque) and "Arquivo de Retorno de Custódia de Cheque"
// (TF_RetornoCustodiaCheque), each shown modally on the host's session and module.
void addCustodyFeatures(HostMainWindow &window, ui::Application &application, HostSession &host);

} // namespace nexor::host
