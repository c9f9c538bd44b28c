#pragma once

namespace nexor::ui {
class Application;
}

namespace nexor::patch {

// The work of the entry Ex_F_OcorrenciaPagar: creates a new occurrence list window (the
// module-wide F_OcorrenciaPagar) and shows it. Modal: only after the clock check, and the
// window is destroyed when it closes; not modal: it lives until the user closes it.
void AbreOcorrenciaPagar(ui::Application &application, bool modal);

} // namespace nexor::patch
