/*
 * Two placement helpers for top-level windows. Both work on the available area of the window's
 * screen, or of the primary screen when the window has none, and do nothing without a screen.
 * centreOnScreen may resize the window before moving it; cascadeOverSiblings only moves it.
 */
#include "core/ui/window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace nexor::ui {

void centreOnScreen(QWidget &window) {
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // The frame of a window not yet shown is not known: its size is the window's.
    const QMargins frame(window.geometry().left() - window.frameGeometry().left(),
                         window.geometry().top() - window.frameGeometry().top(),
                         window.frameGeometry().right() - window.geometry().right(),
                         window.frameGeometry().bottom() - window.geometry().bottom());
    const QSize room = available.size().shrunkBy(frame);
    // Available 1000x700 with 8-pixel sides and a 30-pixel top and bottom total gives room
    // 984x662. A 1200x500 window becomes 984x500, but never smaller than its minimum size.
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(window.size().boundedTo(room).expandedTo(window.minimumSize()));
    QRect placed = window.frameGeometry();
    placed.moveCenter(available.center());
    // A window still larger than the area is pinned to the area's top left rather than centred off
    // screen.
    placed.moveTopLeft(QPoint(std::max(placed.left(), available.left()), std::max(placed.top(), available.top())));
    window.move(placed.topLeft());
}

void cascadeOverSiblings(QWidget &window) {
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // Windows without an object name are left where they are, because siblings are found by name.
    if (!screen || window.objectName().isEmpty()) return;
    const QRect available = screen->availableGeometry();
    constexpr int step = 24;
    // A place is taken when another visible top-level window with the same name has exactly that
    // position.
    const auto taken = [&window](QPoint at) {
        for (const QWidget *other : QApplication::topLevelWidgets())
            if (other != &window && other->isVisible() && other->objectName() == window.objectName() && other->pos() == at)
                return true;
        return false;
    };
    QPoint at = window.pos();
    // Steps down-right by 24 pixels, at most 64 times. When a step would leave the area, the
    // window goes back to the area's top edge, shifted right by 24 times (tries % 8); at try 3
    // that is 72 pixels.
    for (int tries = 0; tries < 64 && taken(at); ++tries) {
        at += QPoint(step, step);
        const QRect placed(at, window.frameGeometry().size());
        if (!available.contains(placed)) at = available.topLeft() + QPoint(step * (tries % 8), 0);
    }
    window.move(at);
}

} // namespace nexor::ui
