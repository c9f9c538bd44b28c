#include "core/ui/form.h"

#include "core/ui/application.h"
#include "core/ui/window_placement.h"

#include <QApplication>
#include <QKeyEvent>

namespace nexor::ui {

Form::Form(Application &application, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_application(application) {}

Form::~Form() {
    if (m_keyPreview) qApp->removeEventFilter(this);
}

void Form::guard(const std::function<void()> &handler) { m_application.guard(this, handler); }

std::function<void()> Form::guarded(std::function<void()> handler) {
    return [this, handler = std::move(handler)] { guard(handler); };
}

void Form::setKeyPreview(bool on) {
    if (on == m_keyPreview) return;
    m_keyPreview = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void Form::showEvent(QShowEvent *event) {
    if (m_centred && !event->spontaneous()) centreOnScreen(*this);
    QDialog::showEvent(event);
}

int Form::showModal() { return m_application.showModal(*this); }

bool Form::formKeyPress(QKeyEvent *) { return false; }

bool Form::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return QDialog::eventFilter(watched, event);
    // A key press travels from the focused control up to its parents; it is previewed once,
    // when it reaches the control.
    QWidget *focused = QApplication::focusWidget();
    if (watched != (focused ? focused : this)) return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != this) return false;
    bool handled = false;
    guard([&] { handled = formKeyPress(static_cast<QKeyEvent *>(event)); });
    return handled;
}

void Form::keyPressEvent(QKeyEvent *event) {
    // Enter does not press a default button here: the windows decide what it does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace nexor::ui
