#pragma once

#include "core/errors.h"

#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QWidget;

namespace nexor::ui {

// The window framework's application object: owns the windows and objects created through
// it, runs their modal loops, and handles the errors that escape their event handlers.
// The silent abort is dropped; an error of the error family goes to the installed handler or,
// without one, to a plain error box with its message; anything else gets that plain box too.
class Application : public QObject {
    Q_OBJECT
public:
    using ErrorHandler = std::function<void(QObject *sender, const Error &error)>;

    explicit Application(QObject *parent = nullptr);
    ~Application() override;  // destroys what it still owns, newest first

    // Takes ownership: the object lives until released or until the application goes.
    void adopt(QObject *object);
    // Destroys an owned object now; one already gone is skipped.
    void release(QObject *object);
    template <class T, class... Args>
    T *createForm(Args &&...args) {
        auto *form = new T(std::forward<Args>(args)...);
        adopt(form);
        return form;
    }

    // The hidden application window, made on first request.
    QWidget *applicationWindow();
    bool hasApplicationWindow() const { return m_applicationWindow != nullptr; }

    void setErrorHandler(ErrorHandler handler) { m_errorHandler = std::move(handler); }
    bool hasErrorHandler() const { return bool(m_errorHandler); }

    // Handles an error that reached the application. Never throws.
    void handleException(std::exception_ptr error, QObject *sender = nullptr) noexcept;
    // Runs an event handler so that no exception leaves it.
    void guard(QObject *sender, const std::function<void()> &handler) noexcept;

    // Shows the window modally and runs its loop until it closes; gives its result.
    int showModal(QDialog &window);

private:
    void showDefaultMessage(const QString &text) noexcept;

    std::vector<QPointer<QObject>> m_owned;
    std::unique_ptr<QWidget> m_applicationWindow;
    ErrorHandler m_errorHandler;
};

} // namespace nexor::ui
