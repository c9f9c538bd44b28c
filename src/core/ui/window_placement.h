#pragma once

class QWidget;

namespace nexor::ui {

// Centres a window, at the size it has now, on the available area of its screen (the primary
// one before it is shown), shrinking it first where it would not fit. Call it when the window
// has its final size: from its show event.
void centreOnScreen(QWidget &window);

// Moves a window off the place of another shown window of its name (a second register of the
// same kind), down and right by a title bar's height, as windows cascade; back to the top
// left of the available area where it would leave it.
void cascadeOverSiblings(QWidget &window);

} // namespace nexor::ui
