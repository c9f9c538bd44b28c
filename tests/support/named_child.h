#pragma once

#include <QObject>
#include <QString>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace nexor::testing {

// The child of parent (at any depth) with the object name and the type, found as a user's
// script finds a control. When there is none, the test fails with a message that names what
// was missing, and the test stops: the exception ends the test body.
template <class Control>
Control *namedChild(const QObject *parent, const QString &name) {
    if (parent)
        if (auto *found = parent->findChild<Control *>(name)) return found;
    const std::string message = "no " + std::string(Control::staticMetaObject.className()) + " named \"" + name.toStdString()
                                + "\" in " + (parent ? parent->objectName().toStdString() : std::string("(no window)"));
    ADD_FAILURE() << message;
    throw std::runtime_error(message);
}

template <class Control>
Control *namedChild(const QObject *parent, const char *name) {
    return namedChild<Control>(parent, QString::fromUtf8(name));
}

} // namespace nexor::testing
