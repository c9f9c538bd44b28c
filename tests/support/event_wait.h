#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <chrono>
#include <gtest/gtest.h>

namespace nexor::testing {

// Runs the event loop, deferred deletions included, until condition() holds or timeout has
// passed. The result belongs in an assertion, which then reports a condition still unmet:
//
//   ASSERT_TRUE(eventually([&] { return menu.isVisible(); })) << "the menu opens";
//
// The timeout only bounds a failing wait; a condition that holds ends the wait at once.
template <typename Condition>
::testing::AssertionResult eventually(Condition &&condition, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    const QDeadlineTimer deadline(timeout);
    for (;;) {
        if (condition()) return ::testing::AssertionSuccess();
        if (deadline.hasExpired())
            return ::testing::AssertionFailure() << "the condition still failed after " << timeout.count() << " ms of events";
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace nexor::testing
