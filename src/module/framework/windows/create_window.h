#pragma once

#include "core/ui/application.h"

namespace nexor::patch {

// Creates a window owned by the application object and runs its creation work. When that
// work fails, the window is released and the error goes on.
template <class Window>
Window *createWindow(ui::Application &application) {
    Window *window = application.createForm<Window>(application);
    try {
        window->FormCreate();
    } catch (...) {
        application.release(window);
        throw;
    }
    return window;
}

} // namespace nexor::patch
