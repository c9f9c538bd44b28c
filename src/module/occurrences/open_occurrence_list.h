#pragma once

namespace nexor::ui {
class Application;
}

namespace nexor::patch {

struct ModuleContext;

// The work of the entry Ex_F_OcorrenciaPagar: creates a new occurrence list window
// (F_OcorrenciaPagar), given the module's context, and shows it. Modal: only after the clock check, and the
// window is destroyed when it closes; not modal: it lives until the user closes it.
void AbreOcorrenciaPagar(ui::Application &application, const ModuleContext &context, bool modal);

} // namespace nexor::patch
