#pragma once

#include "core/ui/application.h"
#include "module/framework/windows/module_context.h"

namespace nexor::patch {

// Creates a window owned by the application object, given the module's context, and runs its
// creation work. When that work fails, the window is released and the error goes on.
template <class Window>
Window *createWindow(ui::Application &application, const ModuleContext &context) {
    Window *window = application.createForm<Window>(application, context);
    try {
        window->FormCreate();
    } catch (...) {
        application.release(window);
        throw;
    }
    return window;
}

} // namespace nexor::patch
