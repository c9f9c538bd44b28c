/*
 * Passes exceptions from control handlers to an Application's handleException. This is the
 * application of the widget's Form window when there is one, and otherwise an Application built
 * for the call.
 */
#include "core/ui/widget_errors.h"

#include "core/ui/application.h"
#include "core/ui/form.h"

#include <QWidget>

namespace nexor::ui {

void reportWidgetError(QWidget *widget, std::exception_ptr error) noexcept {
    if (auto *form = qobject_cast<Form *>(widget ? widget->window() : nullptr)) {
        form->application().handleException(error, widget);
        return;
    }
    // With no Form, for example for a null widget or a window of another type, a local Application
    // handles the error and is then destroyed.
    Application withoutHandler;
    withoutHandler.handleException(error, widget);
}

void guardWidget(QWidget *widget, const std::function<void()> &handler) noexcept {
    try {
        handler();
    } catch (...) {
        // current_exception is taken inside the catch, where it holds the exception that was
        // caught.
        reportWidgetError(widget, std::current_exception());
    }
}

} // namespace nexor::ui
