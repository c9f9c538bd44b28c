/*
 * Runs a control's handler so that no exception escapes: a Form's guard takes it when the control
 * sits in one, otherwise a message box shows it here.
 */
#include "core/ui/event_guard.h"

#include "core/errors.h"
#include "core/ui/dialogs.h"
#include "core/ui/form.h"

#include <QWidget>

namespace nexor::ui {

Form *formOf(const QWidget *widget) {
    return widget ? qobject_cast<Form *>(widget->window()) : nullptr;
}

// completed is set only after handler returns, so any throw leaves it false.
bool runGuarded(QWidget *control, const std::function<void()> &handler) noexcept {
    bool completed = false;
    auto run = [&] {
        handler();
        completed = true;
    };
    if (Form *form = formOf(control)) {
        form->guard(run);
        return completed;
    }
    try {
        run();
    } catch (const SilentAbort &) {
    } catch (...) {
        try {
            try {
                // Rethrows the caught exception to sort it by type; a SilentAbort, or any type
                // other than Error or std::exception, shows nothing.
                throw;
            } catch (const Error &e) {
                showError(e.message());
            } catch (const std::exception &e) {
                showError(QString::fromUtf8(e.what()));
            }
        } catch (...) {
            // A box that cannot be shown leaves nothing more to do.
        }
    }
    return completed;
}

} // namespace nexor::ui
