/*
 * Keeps owned objects through QPointers, so one deleted elsewhere is only skipped, and turns
 * exceptions from guarded handlers into the installed error handler or a plain error box. guard
 * catches everything and passes it to handleException, which sorts it by type; an exception thrown
 * by the error handler itself is shown too, so none leaves the noexcept functions.
 */
#include "core/ui/application.h"

#include "core/ui/dialogs.h"

#include <QDialog>
#include <QWidget>
#include <algorithm>

namespace nexor::ui {

Application::Application(QObject *parent) : QObject(parent) {}

Application::~Application() {
    while (!m_owned.empty()) {
        // The entry is popped before the delete, so a destructor that adopts or releases sees a
        // list without it. A QPointer to an object already destroyed is null, and deleting null
        // does nothing.
        QPointer<QObject> object = m_owned.back();
        m_owned.pop_back();
        delete object.data();
    }
}

void Application::adopt(QObject *object) {
    // An object adopted twice is listed twice; the second pointer is null once the first entry's
    // delete runs.
    if (object) m_owned.emplace_back(object);
}

void Application::release(QObject *object) {
    const auto it = std::find(m_owned.begin(), m_owned.end(), object);
    if (it == m_owned.end()) return;
    QPointer<QObject> owned = *it;
    // Erased before deleting, as in the destructor; only the first matching entry goes.
    m_owned.erase(it);
    delete owned.data();
}

QWidget *Application::applicationWindow() {
    if (!m_applicationWindow) {
        m_applicationWindow = std::make_unique<QWidget>();
        m_applicationWindow->setObjectName(QStringLiteral("Application"));
    }
    return m_applicationWindow.get();
}

void Application::handleException(std::exception_ptr error, QObject *sender) noexcept {
    // Ends any mouse grab first, so the error box that follows can receive the mouse.
    if (QWidget *grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort &) {
    } catch (const Error &e) {
        if (!m_errorHandler) {
            showDefaultMessage(e.message());
            return;
        }
        try {
            // The handler's own failures are caught here, so an exception it throws still gets a
            // box and never leaves this noexcept function, which would terminate the program.
            m_errorHandler(sender, e);
        } catch (const SilentAbort &) {
        } catch (const Error &failure) {
            showDefaultMessage(failure.message());
        } catch (const std::exception &failure) {
            showDefaultMessage(QString::fromUtf8(failure.what()));
        } catch (...) {
            showDefaultMessage(tr("Erro inesperado"));
        }
    } catch (const std::exception &e) {
        showDefaultMessage(QString::fromUtf8(e.what()));
    } catch (...) {
        showDefaultMessage(tr("Erro inesperado"));
    }
}

void Application::guard(QObject *sender, const std::function<void()> &handler) noexcept {
    try {
        handler();
    } catch (...) {
        handleException(std::current_exception(), sender);
    }
}

// exec runs a nested event loop and returns only once the dialog closes.
int Application::showModal(QDialog &window) { return window.exec(); }

void Application::showDefaultMessage(const QString &text) noexcept {
    try {
        // showError may throw; swallowing that keeps the noexcept promise of the callers.
        showError(text);
    } catch (...) {
        // A box that cannot be shown leaves nothing more to do.
    }
}

} // namespace nexor::ui
