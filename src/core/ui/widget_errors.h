#pragma once

#include <exception>
#include <functional>

class QWidget;

namespace nexor::ui {

// For controls whose handlers Qt calls directly: the error goes to the application's handler
// of the control's window when that window is a Form; elsewhere it is handled the same way
// without an installed handler (the silent abort dropped, anything else in an error box).
void reportWidgetError(QWidget *widget, std::exception_ptr error) noexcept;

// Runs a control's handler so that no exception leaves it.
void guardWidget(QWidget *widget, const std::function<void()> &handler) noexcept;

} // namespace nexor::ui
