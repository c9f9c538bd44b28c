/*
 * Tests for eventually: a condition that stays false past the given time yields a failed assertion
 * result whose message holds "still failed", and while it waits the helper lets queued timer calls
 * and deferred deletions run.
 */
#include "support/event_wait.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

using nexor::testing::eventually;

namespace {

TEST(EventuallyTest, AConditionThatNeverHoldsFails) {
    const ::testing::AssertionResult result = eventually([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("still failed"), std::string::npos) << result.message();
}

TEST(EventuallyTest, QueuedCallsAndDeferredDeletionsRunWhileWaiting) {
    bool called = false;
    QTimer::singleShot(0, [&] { called = true; });
    auto *object = new QObject;
    QPointer<QObject> alive(object);
    object->deleteLater();
    // Both the zero-delay single shot and deleteLater need the event loop, so this condition can
    // only turn true if eventually processes events between checks.
    EXPECT_TRUE(eventually([&] { return called && alive.isNull(); }));
}

} // namespace
