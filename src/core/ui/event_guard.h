#pragma once

#include <functional>

class QObject;
class QWidget;

namespace nexor::ui {

class Form;

// The window a control lives in, when it is one of ours.
Form *formOf(const QWidget *widget);

// Runs an event handler of a control through the guard of its window, so that no error
// leaves it; without a window of ours the error is shown in a plain box. True when the
// handler ran to its end.
bool runGuarded(QWidget *control, const std::function<void()> &handler) noexcept;

} // namespace nexor::ui
