/*
 * Opens the payables-occurrence list window for the entry point. A non-modal window is shown and
 * left to live on its own. A modal one is held by a guard that releases it on every return, and it
 * is shown only when the server and local clocks agree; otherwise a warning is shown and the
 * window is released unshown.
 */
#include "module/occurrences/open_occurrence_list.h"

#include "core/ui/application.h"
#include "core/ui/dialogs.h"
#include "module/framework/windows/create_window.h"
#include "module/occurrences/server_clock_check.h"
#include "module/occurrences/occurrence_list_window.h"
#include "module/session/database_routines.h"

#include <QDateTime>

namespace nexor::patch {

namespace {
// Destroys the modal window on every way out of the entry.
struct ReleasedOnReturn {
    ui::Application &application;
    TF_OcorrenciaPagar *window;
    ~ReleasedOnReturn() { application.release(window); }
};
} // namespace

void AbreOcorrenciaPagar(ui::Application &application, const ModuleContext &context, bool modal) {
    TF_OcorrenciaPagar *window = createWindow<TF_OcorrenciaPagar>(application, context);
    if (!modal) {
        window->showNonModal();
        return;
    }
    // The guard is set before the clock check, so the warning's early return and any error raised
    // by GetDataServidor also release the window.
    ReleasedOnReturn release{application, window};
    const db::DateTime servidor = GetDataServidor();
    // The local time is turned into the same day-count form as the server's, so that their
    // difference is in days.
    const db::DateTime local = db::toDayCount(QDateTime::currentDateTime());
    if (!RelogiosProximos(servidor, local)) {
        ui::showWarning(QString::fromUtf8(kRelogiosDiferentes));
        return;
    }
    window->showModal();
}

} // namespace nexor::patch
