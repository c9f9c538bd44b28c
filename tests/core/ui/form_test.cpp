#include "core/errors.h"
#include "core/ui/application.h"
#include "core/ui/form.h"
#include "core/ui/scripted_dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using nexor::ui::Application;
using nexor::ui::Form;

namespace {

// A window that records the keys it previews and swallows them when told to.
class PreviewForm : public Form {
public:
    explicit PreviewForm(Application &application) : Form(application) {}
    QList<int> previewed;
    bool swallow = false;
    bool fail = false;

protected:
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

TEST_F(FormKeyPreview, EnterPressesNoDefaultButton) {
    auto *ok = new QPushButton("OK", &form);
    ok->setDefault(true);
    QSignalSpy clicks(ok, &QPushButton::clicked);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_TRUE(form.isVisible());
}

} // namespace
