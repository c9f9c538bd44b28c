/*
 * Adds the two cheque-custody windows to the main window's "Financeiro" menu. Choosing one builds
 * its form on the host's session and module and shows it modally; the form lives only for that
 * run.
 */
#include "host/custody_features.h"

#include "host/host_main_window.h"
#include "host/host_session.h"
#include "host/u_remessa_custodia_cheque.h"
#include "host/u_retorno_custodia_cheque.h"

namespace nexor::host {

void addCustodyFeatures(HostMainWindow &window, ui::Application &application, HostSession &host) {
    const QString menu = QStringLiteral("Financeiro");
    // Captured by reference, so window, application and host must outlive the menu entry.
    window.addFeature(menu, QStringLiteral("Enviar Arquivo Cheques em Custódia"), [&window, &application, &host] {
        TF_RemessaCustodiaCheque form(application, host.session(), host.module(), &window);
        form.showModal();
    });
    window.addFeature(menu, QStringLiteral("Arquivo de Retorno de Custódia de Cheque"), [&window, &application, &host] {
        TF_RetornoCustodiaCheque form(application, host.session(), host.module(), &window);
        form.showModal();
    });
}

} // namespace nexor::host
