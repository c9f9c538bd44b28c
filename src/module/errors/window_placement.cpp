/*
 * Centres a window's frame on the free area of its screen, or of the primary screen, keeping its
 * size; nothing happens without any screen.
 */
#include "module/errors/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace nexor::patch {

void centreOnScreen(QWidget &window) {
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace nexor::patch
