#pragma once

#include <QDialog>
#include <functional>

namespace nexor::ui {

class Application;

// Base of every window: a top-level window owned by the application object, whose event
// handlers run through the application's guard. With key preview on, the window sees key
// presses aimed at its controls before they do (formKeyPress).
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

    void setKeyPreview(bool on);
    bool keyPreview() const { return m_keyPreview; }

    int showModal();

protected:
    // Key preview: true when the key was handled and must not reach the control.
    virtual bool formKeyPress(QKeyEvent *event);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Application &m_application;
    bool m_keyPreview = false;
    bool m_centred = false;
};

} // namespace nexor::ui
