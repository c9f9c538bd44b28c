/*
 * Pushes the wait cursor onto Qt's override-cursor stack and pops it in the destructor; nesting
 * follows that stack.
 */
#include "core/ui/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace nexor::ui {

WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

} // namespace nexor::ui
