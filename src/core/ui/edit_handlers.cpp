/*
 * Decides when a control's focus loss is an exit and runs the pending write and the exit handler
 * through runGuarded. A failed write queues a call that gives the focus back to the control,
 * checking through QPointer that it still exists and is visible.
 */
#include "core/ui/edit_handlers.h"

#include "core/ui/event_guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

namespace nexor::ui {

bool EditHandlers::isExit(const QWidget *control, const QFocusEvent *event) {
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        return false;
    default:
        break;
    }
    // A modal box opening above the window takes the focus without the control being left.
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != control->window()) return false;
    const QWidget *next = QApplication::focusWidget();
    if (next && next->window() != control->window()) return false;
    return true;
}

void EditHandlers::handleFocusOut(QWidget *control, QFocusEvent *event, const std::function<void()> &writePending) {
    // std::exchange clears m_hasFocus whatever the outcome, so a second focus-out without a
    // focus-in does nothing.
    if (!std::exchange(m_hasFocus, false) || !isExit(control, event)) return;
    if (!runGuarded(control, writePending)) {
        QPointer<QWidget> guardedControl(control);
        QMetaObject::invokeMethod(
            control,
            [guardedControl] {
                if (guardedControl && guardedControl->isVisible()) guardedControl->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
        return;
    }
    if (ExitHandler handler = m_onExit) runGuarded(control, handler);
}

bool EditHandlers::handleKeyDown(QWidget *control, QKeyEvent *event) {
    if (!m_onKeyDown) return false;
    KeyDownHandler handler = m_onKeyDown;
    event->ignore();
    // A handler that fails counts as consuming the key, so the control does not act on it.
    if (!runGuarded(control, [&] { handler(event); })) return true;
    return event->isAccepted();
}

} // namespace nexor::ui
