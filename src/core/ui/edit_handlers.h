#pragma once

#include <QPointer>
#include <functional>

class QFocusEvent;
class QKeyEvent;
class QWidget;

namespace nexor::ui {

using ExitHandler = std::function<void()>;
using KeyDownHandler = std::function<void(QKeyEvent *)>;

// The exit and key-down handlers of an editing control. The window may detach a handler
// (set an empty one) and attach the one it saved again later.
//
// Exit: the control loses the focus to another control of its window or because code took
// the focus away. A focus loss to a message box, a popup menu or another window is no exit.
// On exit the control first writes the user's pending change into its field; when that
// fails the error is shown, the focus goes back and the exit handler does not run.
//
// Key down: the handler runs before the control's own key handling; it consumes the key by
// accepting the event (the event reaches it ignored).
class EditHandlers {
public:
    using ExitHandler = ui::ExitHandler;
    using KeyDownHandler = ui::KeyDownHandler;

    void setOnExit(ExitHandler handler) { m_onExit = std::move(handler); }
    ExitHandler onExit() const { return m_onExit; }
    void setOnKeyDown(KeyDownHandler handler) { m_onKeyDown = std::move(handler); }
    KeyDownHandler onKeyDown() const { return m_onKeyDown; }

    // Whether losing the focus for this reason, at this moment, is an exit of the control.
    static bool isExit(const QWidget *control, const QFocusEvent *event);

protected:
    ~EditHandlers() = default;

    // For the control's focus-in handling.
    void handleFocusIn() { m_hasFocus = true; }
    // For the control's focus-out handling: on an exit, writes the pending change and runs
    // the exit handler, both through the window's guard. A control that loses the focus
    // before it got it (an exit handler took the focus back on the way) has not been left.
    void handleFocusOut(QWidget *control, QFocusEvent *event, const std::function<void()> &writePending);
    // For the control's key handling: true when the key was consumed.
    bool handleKeyDown(QWidget *control, QKeyEvent *event);

private:
    ExitHandler m_onExit;
    KeyDownHandler m_onKeyDown;
    bool m_hasFocus = false;
};

} // namespace nexor::ui
