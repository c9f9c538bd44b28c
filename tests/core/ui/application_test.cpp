/*
 * Checks three duties of Application: the guard that catches whatever escapes an event handler,
 * the ownership of adopted objects, and the main window that is made on first request. The
 * parameterized suite throws each kind of value through guard(). It runs with no error handler, or
 * with one that may itself throw. It then compares the messages the handler received with the
 * error boxes recorded by ScriptedDialogs. ScopedDialogs sends those boxes to the script while it
 * lives. The ownership tests read the order in which objects die from their destroyed signals.
 */
#include "core/errors.h"
#include "core/ui/application.h"
#include "core/ui/scripted_dialogs.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <stdexcept>

using nexor::Error;
using nexor::SilentAbort;
using nexor::ui::Answer;
using nexor::ui::Application;
using nexor::ui::MessageKind;
using nexor::ui::ScopedDialogs;
using nexor::ui::ScriptedDialogs;

namespace {

using Thrower = std::function<void()>;

// In both SilentAbort cases the test expects no handler call and no box.
const Thrower kSilentAbort = [] { throw SilentAbort(); };
const Thrower kError = [] { throw Error("Saldo insuficiente"); };
const Thrower kStdException = [] { throw std::runtime_error("falha de memória"); };
// An int is not derived from std::exception, so the test expects a box with a fixed text for it
// rather than any message of its own.
const Thrower kUnknown = [] { throw 42; };

// In handlerRaises, an empty Thrower means a handler is installed but throws nothing.
struct GuardCase {
    const char *name;
    Thrower raise;
    std::optional<Thrower> handlerRaises;  // no value: no handler installed
    QStringList handled;                   // messages the handler received
    QStringList boxes;                     // plain error boxes shown
};

class ApplicationGuard : public ::testing::TestWithParam<GuardCase> {
protected:
    ScriptedDialogs dialogs;
    // The scope refers to dialogs, so it is declared after it. Members are destroyed in reverse
    // order, so the scope is still in force while the application is destroyed.
    ScopedDialogs scoped{dialogs};
    Application application;
    QObject sender;
};

TEST_P(ApplicationGuard, HandlesWhatEscapesAnEventHandler) {
    const GuardCase &c = GetParam();
    QStringList handled;
    if (c.handlerRaises) {
        // The handler must be given the same sender that was passed to guard().
        application.setErrorHandler([&](QObject *from, const Error &error) {
            EXPECT_EQ(from, &sender);
            handled << error.message();
            // An empty function is skipped, so Thrower() makes a handler that only records.
            if (*c.handlerRaises) (*c.handlerRaises)();
        });
    }
    application.guard(&sender, c.raise);
    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(dialogs.texts(), c.boxes);
    // Each box the guard shows must be an error box with a single Ok button.
    for (const ScriptedDialogs::Shown &box : dialogs.shown()) {
        EXPECT_EQ(box.kind, MessageKind::Error);
        EXPECT_EQ(box.buttons, QList<Answer>({Answer::Ok}));
    }
}

// Example: for HandlerRaisesAnError, "Saldo insuficiente" goes to the handler, which then throws
// "O tratador falhou". That second error is expected as a plain box. When the handler throws
// SilentAbort instead, nothing is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplicationGuard,
    ::testing::Values(
        GuardCase{"SilentAbortWithoutHandler", kSilentAbort, std::nullopt, {}, {}},
        GuardCase{"SilentAbortWithHandler", kSilentAbort, Thrower(), {}, {}},
        GuardCase{"ErrorToTheHandler", kError, Thrower(), {"Saldo insuficiente"}, {}},
        GuardCase{"ErrorWithoutHandler", kError, std::nullopt, {}, {"Saldo insuficiente"}},
        GuardCase{"HandlerRaisesAnError", kError, Thrower([] { throw Error("O tratador falhou"); }),
                  {"Saldo insuficiente"}, {"O tratador falhou"}},
        GuardCase{"HandlerRaisesAStdException", kError, kStdException, {"Saldo insuficiente"}, {"falha de memória"}},
        GuardCase{"HandlerRaisesSomethingElse", kError, kUnknown, {"Saldo insuficiente"}, {"Erro inesperado"}},
        GuardCase{"HandlerAborts", kError, kSilentAbort, {"Saldo insuficiente"}, {}},
        GuardCase{"StdException", kStdException, Thrower(), {}, {"falha de memória"}},
        GuardCase{"UnknownException", kUnknown, Thrower(), {}, {"Erro inesperado"}}),
    [](const ::testing::TestParamInfo<GuardCase> &info) { return std::string(info.param.name); });

TEST(ApplicationGuardBoxes, ABoxThatCannotBeShownEndsThere) {
    ScriptedDialogs dialogs;
    // Every box now throws. The test still expects the text to be recorded, so the script records
    // a box before it calls onMessage. Only one text is expected, so the failed box does not lead
    // to another box.
    dialogs.onMessage = [](const ScriptedDialogs::Shown &) { throw std::runtime_error("no display"); };
    ScopedDialogs scoped(dialogs);
    Application application;
    application.guard(nullptr, kError);  // noexcept: anything escaping would end the program
    EXPECT_EQ(dialogs.texts(), QStringList({"Saldo insuficiente"}));
}

// Objects that write their name into a shared list when they are destroyed.
class OwnedObjects : public ::testing::Test {
protected:
    QObject *make(const char *name) {
        auto *object = new QObject;
        object->setObjectName(name);
        // The name is a string literal, so the captured pointer stays valid after make returns.
        QObject::connect(object, &QObject::destroyed, [this, name] { destroyed << name; });
        return object;
    }
    QStringList destroyed;
};

// Expected trace: b dies at release, and d dies at its own delete. When the application ends, e, c
// and a die newest first. The later release(d) and adopt(nullptr) must add nothing.
TEST_F(OwnedObjects, TheApplicationDestroysWhatItOwnsNewestFirst) {
    {
        Application application;
        application.adopt(make("a"));
        QObject *b = make("b");
        application.adopt(b);
        application.adopt(make("c"));
        QObject *d = make("d");
        application.adopt(d);
        application.adopt(make("e"));
        application.release(b);
        EXPECT_EQ(destroyed, QStringList({"b"})) << "released objects go at once";
        delete d;  // gone before the application: skipped
        application.release(d);
        application.adopt(nullptr);
    }
    EXPECT_EQ(destroyed, QStringList({"b", "d", "e", "c", "a"}));
}

TEST_F(OwnedObjects, FormsMadeThroughTheApplicationAreOwnedByIt) {
    // QPointer turns null when the widget is deleted, which shows the application destroyed the
    // form.
    QPointer<QWidget> window;
    {
        Application application;
        window = application.createForm<QWidget>();
        EXPECT_FALSE(window.isNull());
    }
    EXPECT_TRUE(window.isNull());
}

// The window does not exist until it is asked for. Later calls return the same object, and it is
// named "Application".
TEST(ApplicationWindow, IsMadeOnFirstRequest) {
    Application application;
    EXPECT_FALSE(application.hasApplicationWindow());
    QWidget *window = application.applicationWindow();
    EXPECT_TRUE(application.hasApplicationWindow());
    EXPECT_EQ(application.applicationWindow(), window);
    EXPECT_EQ(window->objectName(), "Application");
}

} // namespace
