#pragma once

class QWidget;

namespace nexor::patch {

// Moves a window to the centre of the screen it is on (the primary one before it is shown).
void centreOnScreen(QWidget &window);

} // namespace nexor::patch
