/*
 * Tests two sides of Form: key preview and the closing path. PreviewForm overrides formKeyPress to
 * record each key and then throw or claim it, and the FormKeyPreview fixture shows and activates
 * the window and focuses an edit so that QTest key clicks pass through the preview first. The
 * FormClosing fixture gathers guarded errors into a list and installs a close handler that counts
 * calls and refuses or allows by flags. Steps are queued on zero-delay timers so they run inside
 * showModal's loop, and a last step always ends that loop.
 */
#include "core/errors.h"
#include "core/ui/application.h"
#include "core/ui/form.h"
#include "core/ui/scripted_dialogs.h"
#include "support/event_wait.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using nexor::ui::Application;
using nexor::ui::Form;
using nexor::testing::eventually;

namespace {

// A window that records the keys it previews and swallows them when told to.
class PreviewForm : public Form {
public:
    explicit PreviewForm(Application &application) : Form(application) {}
    // Keys seen by formKeyPress in order; swallow is what it returns and fail makes it throw
    // instead.
    QList<int> previewed;
    bool swallow = false;
    bool fail = false;

protected:
    // Returning true claims the key so the focused control never gets it; the key is recorded
    // before the throw, so a failing key still shows in previewed.
    bool formKeyPress(QKeyEvent *event) override {
        previewed << event->key();
        if (fail) throw nexor::Error("Tecla recusada");
        return swallow;
    }
};

class FormKeyPreview : public ::testing::Test {
protected:
    void SetUp() override {
        edit = new QLineEdit(&form);
        edit->setObjectName("E_Valor");
        form.show();
        QApplication::setActiveWindow(&form);
        // Key clicks only reach the focused edit in an active window, so SetUp stops here if
        // activation never comes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        edit->setFocus();
    }

    Application application;
    PreviewForm form{application};
    QLineEdit *edit = nullptr;
};

TEST_F(FormKeyPreview, IsOffUnlessAsked) {
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_TRUE(form.previewed.isEmpty());
    EXPECT_EQ(edit->text(), "a");
}

// The key passes the preview a single time even though it is delivered to a control inside the
// window.
TEST_F(FormKeyPreview, TheWindowSeesAKeyForAControlOnce) {
    form.setKeyPreview(true);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(form.previewed, QList<int>({Qt::Key_A}));
    EXPECT_EQ(edit->text(), "a");
}

TEST_F(FormKeyPreview, AKeyTheWindowHandledDoesNotReachTheControl) {
    form.setKeyPreview(true);
    form.swallow = true;
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(form.previewed, QList<int>({Qt::Key_A}));
    EXPECT_EQ(edit->text(), "");
}

// The exception from formKeyPress does not escape keyClick: it reaches the application's error
// handler with the form as sender, and the key still reaches the edit as if the preview had
// returned false.
TEST_F(FormKeyPreview, AnErrorInThePreviewGoesToTheGuard) {
    QStringList handled;
    application.setErrorHandler([&](QObject *sender, const nexor::Error &error) {
        EXPECT_EQ(sender, &form);
        handled << error.message();
    });
    form.setKeyPreview(true);
    form.fail = true;
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(handled, QStringList({"Tecla recusada"}));
    EXPECT_EQ(edit->text(), "a");
}

TEST_F(FormKeyPreview, TurnedOffItSeesNoMore) {
    form.setKeyPreview(true);
    form.setKeyPreview(false);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_TRUE(form.previewed.isEmpty());
}

// Key preview is off here; Return in an edit must not click the default button nor close the
// window.
TEST_F(FormKeyPreview, EnterPressesNoDefaultButton) {
    auto *ok = new QPushButton("OK", &form);
    ok->setDefault(true);
    QSignalSpy clicks(ok, &QPushButton::clicked);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_TRUE(form.isVisible());
}

} // namespace

namespace {

using nexor::ui::CloseAction;

// A window shown modally by the test; what runs inside its loop is scripted.
class FormClosing : public ::testing::Test {
protected:
    void SetUp() override {
        // Errors caught by a guard are collected instead of shown, so tests can assert on them.
        application.setErrorHandler([this](QObject *, const nexor::Error &error) { errors << error.message(); });
        // Each close attempt counts one step; the flags decide whether it throws an Error, throws
        // a SilentAbort or sets the chosen action.
        form.setOnClose([this](CloseAction &action) {
            ++closeSteps;
            if (closeFails) throw nexor::Error("Não fecha");
            if (closeAborts) throw nexor::SilentAbort();
            action = closeAction;
        });
    }

    // Runs steps one after another inside the window's loop; the last one closes it for
    // good if it is still open.
    int showModalRunning(std::vector<std::function<void()>> steps) {
        // The close handler is dropped first, because a handler that refuses would keep the modal
        // loop running forever.
        steps.push_back([this] {
            if (form.isVisible()) {
                form.setOnClose({});
                form.reject();
            }
        });
        // The steps are queued before showModal starts, so the first timer fires inside the modal
        // loop.
        runSteps(std::move(steps), 0);
        return form.showModal();
    }

    // Each step is a single shot with the form as context, and the next one is queued only after
    // the current step returns, so each step gets its own pass through the loop: steps A and B
    // plus the closer run as A, then B, then the closer.
    void runSteps(std::vector<std::function<void()>> steps, std::size_t at) {
        if (at >= steps.size()) return;
        QTimer::singleShot(0, &form, [this, steps = std::move(steps), at]() mutable {
            steps[at]();
            runSteps(std::move(steps), at + 1);
        });
    }

    Application application;
    Form form{application};
    QStringList errors;
    int closeSteps = 0;
    bool closeFails = false;
    bool closeAborts = false;
    CloseAction closeAction = CloseAction::Hide;
};

// requestClose only marks the window; the handler has not run when the guarded block ends, and
// runs once after control returns to the loop.
TEST_F(FormClosing, ARequestClosesWhenControlReturnsToTheLoop) {
    bool stillOpenAfterRequest = false;
    showModalRunning({[&] {
        form.guard([&] {
            form.requestClose();
            stillOpenAfterRequest = form.isVisible() && closeSteps == 0;
        });
    }});
    EXPECT_TRUE(stillOpenAfterRequest);
    EXPECT_EQ(closeSteps, 1);
    EXPECT_TRUE(errors.isEmpty());
}

// The SilentAbort thrown after requestClose is caught by the guard, yet the pending close still
// goes ahead and hides the window before the next step.
TEST_F(FormClosing, AnErrorAfterTheRequestInTheSameHandlerDoesNotStopIt) {
    showModalRunning({[&] {
        form.guard([&] {
            form.requestClose();
            throw nexor::SilentAbort();
        });
    },
                      [&] { EXPECT_FALSE(form.isVisible()); }});
    EXPECT_EQ(closeSteps, 1);
}

// One way the close handler refuses: by setting None, by throwing an Error or by a SilentAbort;
// errors is what each refused attempt should record.
struct CancelledClose {
    const char *name;
    bool fails;
    bool aborts;
    CloseAction action;
    QStringList errors;
};

class FormCloseCancelled : public FormClosing, public ::testing::WithParamInterface<CancelledClose> {};

// A request, the close box and accept each call the handler once and each is refused, so
// closeSteps ends at 3 and the final closer, with the handler detached, adds nothing.
TEST_P(FormCloseCancelled, KeepsTheWindowOpen) {
    const CancelledClose &row = GetParam();
    closeFails = row.fails;
    closeAborts = row.aborts;
    closeAction = row.action;
    bool openAfterRequest = false, openAfterCloseBox = false, openAfterAccept = false;
    showModalRunning({[&] { form.requestClose(); },
                      [&] {
                          openAfterRequest = form.isVisible();
                          form.close();
                          openAfterCloseBox = form.isVisible();
                          form.accept();
                          openAfterAccept = form.isVisible();
                      }});
    EXPECT_TRUE(openAfterRequest);
    EXPECT_TRUE(openAfterCloseBox);
    EXPECT_TRUE(openAfterAccept);
    EXPECT_EQ(closeSteps, 3);
    QStringList expected;
    // The Error row expects three copies of its message; the other rows expect none.
    for (int i = 0; i < 3; ++i) expected += row.errors;
    EXPECT_EQ(errors, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FormCloseCancelled,
    ::testing::Values(CancelledClose{"ActionNone", false, false, CloseAction::None, {}},
                      CancelledClose{"Error", true, false, CloseAction::Hide, {"Não fecha"}},
                      CancelledClose{"SilentAbort", false, true, CloseAction::Hide, {}}),
    [](const ::testing::TestParamInfo<CancelledClose> &info) { return std::string(info.param.name); });

// The pending close must not run inside the nested dialog's own loop, only after box.exec returns
// and control is back in the form's loop.
TEST_F(FormClosing, ARequestWaitsForABoxOpenAboveTheWindow) {
    bool openWhileBoxShown = false;
    showModalRunning({[&] {
        form.requestClose();
        QDialog box(&form);
        QTimer::singleShot(0, &box, [&] {
            openWhileBoxShown = form.isVisible() && closeSteps == 0;
            box.accept();
        });
        box.exec();
    }});
    EXPECT_TRUE(openWhileBoxShown);
    EXPECT_EQ(closeSteps, 1);
}

// Escape, which rejects a plain QDialog, leaves this window open without even calling the close
// handler.
TEST_F(FormClosing, EscNeverClosesTheWindow) {
    bool openAfterEsc = false;
    showModalRunning({[&] {
        QTest::keyClick(&form, Qt::Key_Escape);
        openAfterEsc = form.isVisible();
    }});
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(closeSteps, 0);
}

// The Free action hides the window at once, but the QPointer is only expected to clear after
// events have run.
TEST_F(FormClosing, FreeDestroysTheWindowAfterItClosed) {
    auto *window = application.createForm<Form>(application);
    QPointer<Form> alive(window);
    window->setOnClose([](CloseAction &action) { action = CloseAction::Free; });
    window->show();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(eventually([&] { return alive.isNull(); })) << "Free destroys the window";
}

// The show handler is a value that onShow reads back, an empty function detaches and setOnShow
// puts back; each hide and show pair proves that only an attached handler runs.
TEST_F(FormClosing, TheShowHandlerRunsAtEachShowingAndCanBeDetachedAndPutBack) {
    int shows = 0, activations = 0;
    form.setOnShow([&] { ++shows; });
    form.setOnActivate([&] { ++activations; });
    form.show();
    QApplication::setActiveWindow(&form);
    // Activation comes through the window system, so it is waited for rather than checked at once.
    ASSERT_TRUE(eventually([&] { return activations > 0; })) << "the activation handler runs";
    EXPECT_EQ(activations, 1);
    const auto saved = form.onShow();
    form.setOnShow({});
    form.hide();
    form.show();
    EXPECT_EQ(shows, 1);
    form.hide();
    form.setOnShow(saved);
    form.show();
    EXPECT_EQ(shows, 2);
    form.hide();
}

// The Error from the show handler ends the modal loop and is rethrown out of showModal instead of
// reaching the error handler, and the close handler never runs.
TEST_F(FormClosing, AnErrorInTheShowHandlerEndsAModalShowingAndComesOutOfIt) {
    form.setOnShow([] { throw nexor::Error("Configuração inválida"); });
    // The one-minute reject ends the modal loop should the error not end it, so this case cannot
    // hang the run.
    QTimer::singleShot(1000 * 60, &form, [&] { form.reject(); });  // never stays up, whatever happens
    try {
        form.showModal();
        ADD_FAILURE() << "no error came out";
    } catch (const nexor::Error &error) {
        EXPECT_EQ(error.message(), "Configuração inválida");
    }
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(closeSteps, 0);
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
