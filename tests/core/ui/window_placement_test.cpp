#include "core/ui/application.h"
#include "core/ui/form.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace nexor::ui;

namespace {

// A centred window is placed at the size it has when shown, not at the size it was made
// with, and never beyond the available area of its screen, shrinking to fit where it must.
TEST(WindowPlacementTest, ACentredFormIsPlacedAtItsFinalSizeWithinTheScreen) {
    Application application;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char *title;
        QSize made;
        QSize shown;
    } cases[] = {
        {"small", QSize(398, 210), QSize(398, 210)},
        {"grown after creation", QSize(398, 210), available.size() * 3 / 4},
        {"larger than the screen", QSize(398, 210), available.size() + QSize(300, 200)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Form form(application);
        form.resize(c.made);
        form.setCentred(true);
        form.resize(c.shown);
        form.show();
        EXPECT_TRUE(available.contains(form.frameGeometry())) << form.frameGeometry().width() << "x" << form.frameGeometry().height();
        EXPECT_LE((form.frameGeometry().center() - available.center()).manhattanLength(), 2);
        if (c.shown.width() <= available.width()) {
            EXPECT_EQ(form.size(), c.shown);
        }
    }
}

// A second window of the same name does not open exactly over the first; others do.
TEST(WindowPlacementTest, TwoWindowsOfOneNameOpenOffsetFromEachOther) {
    Application application;
    Form first(application), second(application), other(application);
    for (Form *form : {&first, &second, &other}) {
        form->setObjectName(form == &other ? QStringLiteral("F_Outra") : QStringLiteral("F_Registro"));
        form->resize(630, 341);
        form->setCentred(true);
        form->show();
    }
    EXPECT_NE(second.pos(), first.pos());
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(second.frameGeometry()));
    EXPECT_EQ(other.pos(), first.pos()) << "a window of another kind is centred as it is";
}

} // namespace
