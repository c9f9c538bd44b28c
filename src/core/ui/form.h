#pragma once

#include <QDialog>
#include <exception>
#include <functional>

namespace nexor::ui {

class Application;
class PopupMenu;

// What closing a window does: nothing (the close is cancelled), hide it, or destroy it.
enum class CloseAction { None, Hide, Free };

// Base of every window: a top-level window owned by the application object, whose event
// handlers run through the application's guard.
//
// Keys: a key press aimed at a control of the window is first offered to the popup menus
// (the focused control's, then its parents', up to the window's; see PopupMenu), then, with
// key preview on, to formKeyPress, and only then to the control. Esc and Enter do nothing
// by themselves: the window never closes or presses a default button on its own.
//
// Handler slots: show (run each time the window is shown; in a modal showing an error in it
// ends the showing and comes out of showModal), activate, and close, which decides the
// CloseAction of every way of closing (close box, close(), accept/reject/done, requestClose).
// An error in the close handler, the silent abort included, cancels the close.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(Application &application, QWidget *parent = nullptr);
    ~Form() override;

    Application &application() const { return m_application; }

    // Runs an event handler through the application's guard.
    void guard(const std::function<void()> &handler);
    // A slot that runs handler through the guard, for connect().
    std::function<void()> guarded(std::function<void()> handler);

    // A centred window is placed in the middle of its screen each time it is shown.
    void setCentred(bool on) { m_centred = on; }

    void setKeyPreview(bool on) { m_keyPreview = on; }
    bool keyPreview() const { return m_keyPreview; }

    // The window's own popup menu (its context menu, searched last for shortcuts).
    void setPopupMenu(PopupMenu *menu);
    PopupMenu *popupMenu() const;

    void setOnShow(std::function<void()> handler) { m_onShow = std::move(handler); }
    std::function<void()> onShow() const { return m_onShow; }
    void setOnActivate(std::function<void()> handler) { m_onActivate = std::move(handler); }
    std::function<void()> onActivate() const { return m_onActivate; }
    void setOnClose(std::function<void(CloseAction &)> handler) { m_onClose = std::move(handler); }
    std::function<void(CloseAction &)> onClose() const { return m_onClose; }

    // Shows the window modally and runs its loop until it closes; gives its result. An error
    // raised by the show handler ends the showing and is thrown from here.
    int showModal();
    bool isShowingModal() const { return m_modalDepth > 0; }

    // Asks the window to close. In a modal showing the close takes effect when control
    // returns to the window's own loop (after the running handler and any box above it);
    // otherwise at once.
    void requestClose();
    bool closeRequested() const { return m_closeRequested; }

    void done(int result) override;

protected:
    // Key preview: true when the key was handled and must not reach the control.
    virtual bool formKeyPress(QKeyEvent *event);
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Runs the close handler; false when the close must not happen.
    bool runCloseStep(CloseAction &action);
    void finishClose(CloseAction action);
    void serveCloseRequest();

    Application &m_application;
    bool m_keyPreview = false;
    bool m_centred = false;
    bool m_closing = false;
    bool m_closeRequested = false;
    bool m_closeRequestQueued = false;
    int m_modalDepth = 0;
    std::exception_ptr m_showError;
    std::function<void()> m_onShow;
    std::function<void()> m_onActivate;
    std::function<void(CloseAction &)> m_onClose;
};

} // namespace nexor::ui
