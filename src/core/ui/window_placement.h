#pragma once

class QWidget;

namespace nexor::ui {

// Centres a window, at the size it has now, on the available area of its screen (the primary
// one before it is shown), shrinking it first where it would not fit. Call it when the window
// has its final size: from its show event.
void centreOnScreen(QWidget &window);

} // namespace nexor::ui
