/*
 * Runs every handler of the window through the application's guard. An application-wide event
 * filter routes key presses to popup-menu shortcuts and key preview, and every way of closing
 * passes the close handler through runCloseStep. m_modalDepth decides whether a show error is
 * reported at once or stored for showModal to rethrow, and whether requestClose closes now or
 * queues serveCloseRequest. m_closing lets the nested close inside a confirmed close go straight
 * to QDialog.
 */
#include "core/ui/form.h"

#include "core/ui/application.h"
#include "core/ui/popup_menu.h"
#include "core/ui/window_placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

namespace nexor::ui {

namespace {

// Calls back once a box shown above the window has gone (hidden or destroyed).
class WhenGone : public QObject {
public:
    WhenGone(QWidget *box, QObject *owner, std::function<void()> then) : QObject(owner), m_then(std::move(then)) {
        box->installEventFilter(this);
        connect(box, &QObject::destroyed, this, [this] { fire(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Hide) {
            watched->removeEventFilter(this);
            fire();
        }
        return false;
    }

private:
    void fire() {
        if (!m_then) return;
        // exchange empties m_then, so a later hide or destruction fires nothing a second time; the
        // callback runs queued on the owner, not inside the hide or destroy.
        QMetaObject::invokeMethod(parent(), std::exchange(m_then, nullptr), Qt::QueuedConnection);
        deleteLater();
    }

    std::function<void()> m_then;
};

} // namespace

Form::Form(Application &application, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_application(application) {
    // The filter is application-wide, so key presses sent to any control reach eventFilter before
    // the control sees them.
    qApp->installEventFilter(this);
}

Form::~Form() { qApp->removeEventFilter(this); }

void Form::guard(const std::function<void()> &handler) { m_application.guard(this, handler); }

std::function<void()> Form::guarded(std::function<void()> handler) {
    return [this, handler = std::move(handler)] { guard(handler); };
}

void Form::setPopupMenu(PopupMenu *menu) { PopupMenu::attach(this, menu); }

PopupMenu *Form::popupMenu() const { return PopupMenu::of(this); }

void Form::showEvent(QShowEvent *event) {
    // Spontaneous shows come from the window system, such as a restore from minimised; only shows
    // the program asks for re-centre the window and run the show handler.
    if (m_centred && !event->spontaneous()) {
        centreOnScreen(*this);
        cascadeOverSiblings(*this);
    }
    QDialog::showEvent(event);
    if (event->spontaneous() || !m_onShow) return;
    // A copy is called, so the handler may replace m_onShow while it runs.
    const std::function<void()> handler = m_onShow;
    try {
        handler();
    } catch (...) {
        // Outside a modal showing, the error goes to the application at once; inside one, only the
        // first error is kept and the loop is ended for showModal to rethrow.
        if (m_modalDepth == 0) {
            m_application.handleException(std::current_exception(), this);
        } else if (!m_showError) {
            // The modal loop is not running yet: end it as soon as it does.
            m_showError = std::current_exception();
            QMetaObject::invokeMethod(this, [this] { QDialog::done(QDialog::Rejected); }, Qt::QueuedConnection);
        }
    }
}

bool Form::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate && m_onActivate) {
        const std::function<void()> handler = m_onActivate;
        // The base handling runs before the handler, and its result is returned whatever the
        // handler does.
        const bool result = QDialog::event(event);
        guard(handler);
        return result;
    }
    return QDialog::event(event);
}

int Form::showModal() {
    m_showError = nullptr;
    ++m_modalDepth;
    int result = QDialog::Rejected;
    try {
        result = m_application.showModal(*this);
    } catch (...) {
        // The depth is restored before rethrowing, so the form does not stay marked as modal.
        --m_modalDepth;
        throw;
    }
    --m_modalDepth;
    // A close request still pending when the loop ended does not carry into the next showing.
    m_closeRequested = false;
    if (m_showError) std::rethrow_exception(std::exchange(m_showError, nullptr));
    return result;
}

bool Form::runCloseStep(CloseAction &action) {
    // Closing hides unless a handler picks otherwise.
    action = CloseAction::Hide;
    if (!m_onClose) return true;
    const std::function<void(CloseAction &)> handler = m_onClose;
    bool completed = false;
    guard([&] {
        handler(action);
        completed = true;
    });
    // A throw leaves completed false and CloseAction::None cancels; either one stops the close.
    return completed && action != CloseAction::None;
}

void Form::finishClose(CloseAction action) {
    if (action == CloseAction::Free) deleteLater();
}

void Form::closeEvent(QCloseEvent *event) {
    // Inside a confirmed close, or for a hidden window, the base runs without asking the handler
    // again.
    if (m_closing || !isVisible()) {
        QDialog::closeEvent(event);
        return;
    }
    CloseAction action;
    if (!runCloseStep(action)) {
        event->ignore();
        return;
    }
    m_closing = true;
    QDialog::closeEvent(event);
    m_closing = false;
    finishClose(action);
}

void Form::done(int result) {
    if (m_closing || !isVisible()) {
        QDialog::done(result);
        return;
    }
    CloseAction action;
    if (!runCloseStep(action)) return;
    m_closing = true;
    QDialog::done(result);
    m_closing = false;
    finishClose(action);
}

void Form::requestClose() {
    if (m_modalDepth == 0) {
        close();
        return;
    }
    m_closeRequested = true;
    // Several requests made during one handler queue a single serveCloseRequest.
    if (m_closeRequestQueued) return;
    m_closeRequestQueued = true;
    QMetaObject::invokeMethod(this, [this] { serveCloseRequest(); }, Qt::QueuedConnection);
}

void Form::serveCloseRequest() {
    m_closeRequestQueued = false;
    if (!m_closeRequested) return;
    // A box open above the window runs its own loop: the request waits until it has gone.
    QWidget *modal = QApplication::activeModalWidget();
    // For example, a message box opened from a handler is the active modal widget; the request is
    // retried through WhenGone once that box hides or is destroyed.
    if (modal && modal != this && isVisible()) {
        m_closeRequestQueued = true;
        new WhenGone(modal, this, [this] { serveCloseRequest(); });
        return;
    }
    m_closeRequested = false;
    if (isVisible()) done(QDialog::Rejected);
}

bool Form::formKeyPress(QKeyEvent *) { return false; }

bool Form::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return QDialog::eventFilter(watched, event);
    // A key press travels from the focused control up to its parents; it is served once,
    // when it reaches the control.
    QWidget *focused = QApplication::focusWidget();
    // Only the focused widget, or the form when nothing has focus, is served, so a key travelling
    // up the parent chain is handled once.
    if (watched != (focused ? focused : this)) return false;
    auto *widget = static_cast<QWidget *>(watched);
    // Keys aimed at controls of other windows pass through untouched.
    if (widget->window() != this) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (PopupMenu::dispatchShortcut(focused, this, key)) return true;
    if (!m_keyPreview) return false;
    bool handled = false;
    guard([&] { handled = formKeyPress(key); });
    return handled;
}

void Form::keyPressEvent(QKeyEvent *event) {
    // Enter presses no default button and Esc closes nothing here: the windows decide.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace nexor::ui
