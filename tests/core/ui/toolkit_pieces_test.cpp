/*
 * Tests small UI pieces: the wait cursor, control looks, the check-box frame and the named page
 * control. WaitCursor is checked against Qt's override-cursor stack, both when nested and when an
 * exception unwinds. Control looks are checked through the palette colours they set for the active
 * and disabled groups. CheckBoxFrame is checked for where its title box and content sit and for
 * the sizes it asks with nested layouts. PageControl is checked for finding pages by object name.
 */
#include "core/errors.h"
#include "core/ui/check_box_frame.h"
#include "core/ui/control_look.h"
#include "core/ui/page_control.h"
#include "core/ui/wait_cursor.h"
#include "support/event_wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace nexor::ui;
using nexor::testing::eventually;

namespace {

// Returns the shape of the top override cursor, or nullopt when no override cursor is set.
std::optional<Qt::CursorShape> overrideShape() {
    const QCursor *cursor = QGuiApplication::overrideCursor();
    if (!cursor) return std::nullopt;
    return cursor->shape();
}

TEST(WaitCursorTest, NestsAndGivesBackWhatWasThereAlsoWhenAnErrorUnwinds) {
    // A cursor pushed beforehand shows what WaitCursor has to give back.
    QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    try {
        WaitCursor outer;
        EXPECT_EQ(overrideShape(), Qt::WaitCursor);
        {
            WaitCursor inner;
            EXPECT_EQ(overrideShape(), Qt::WaitCursor);
        }
        EXPECT_EQ(overrideShape(), Qt::WaitCursor);
        // The throw unwinds through the outer WaitCursor's destructor, which must restore the
        // pointing hand.
        throw nexor::SilentAbort();
    } catch (const nexor::SilentAbort &) {
    }
    EXPECT_EQ(overrideShape(), Qt::PointingHandCursor);
    // Popping the one cursor pushed at the start leaves none, which shows WaitCursor left the
    // stack balanced.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(overrideShape(), std::nullopt);
}

TEST(ControlLookTest, TheColourStaysWhateverTheEnabledState) {
    QWidget window;
    QComboBox list(&window);
    QLineEdit edit(&window);
    for (QWidget *control : std::initializer_list<QWidget *>{&list, &edit}) {
        setControlLook(control, ControlLook::Menu);
        // The Menu look keeps its base colour in the disabled group too, so the control looks the
        // same whether enabled or not.
        const QColor menu = control->palette().color(QPalette::Active, QPalette::Base);
        control->setEnabled(true);
        EXPECT_EQ(controlLook(control), ControlLook::Menu);
        EXPECT_EQ(control->palette().color(QPalette::Disabled, QPalette::Base), menu);
        setControlLook(control, ControlLook::Window);
        control->setEnabled(false);
        EXPECT_EQ(controlLook(control), ControlLook::Window);
        // The Window look gives a disabled control a different base colour, while its button
        // colour stays the same as when active.
        EXPECT_NE(control->palette().color(QPalette::Disabled, QPalette::Base), menu)
            << "disabled with the window colour";
        EXPECT_EQ(control->palette().color(QPalette::Disabled, QPalette::Button),
                  control->palette().color(QPalette::Active, QPalette::Button));
    }
}

TEST(CheckBoxFrameTest, TheTitleBoxSitsOnTheFrameAndTickingLeavesTheContentAlone) {
    // The frame takes the check box as its child and shows it as its title.
    auto *title = new QCheckBox("Complemento");
    CheckBoxFrame frame(title, nullptr);
    auto *inside = new QLineEdit(frame.content());
    inside->move(10, 30);
    frame.resize(300, 120);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(frame.checkBox(), title);
    EXPECT_EQ(title->parentWidget(), &frame);
    // The content widget covers the whole frame, so children are placed in frame coordinates.
    EXPECT_EQ(frame.content()->geometry(), frame.rect()) << "controls are placed as on the frame itself";
    title->setChecked(false);
    // Unticking the title does not disable what the frame holds.
    EXPECT_TRUE(inside->isEnabled());
    // The size hint covers a child placed by hand as well as those in a layout.
    EXPECT_GE(frame.sizeHint().height(), inside->geometry().bottom());
}

TEST(CheckBoxFrameTest, NestedFramesWithLayoutsGetTheRoomTheirContentAsks) {
    QWidget window;
    auto *outer = new CheckBoxFrame(new QCheckBox("Complemento"), &window);
    auto *inner = new CheckBoxFrame(new QCheckBox("Atualiza Título"), outer->content());
    auto *edit = new QLineEdit(inner->content());
    (new QVBoxLayout(inner->content()))->addWidget(edit);
    (new QVBoxLayout(outer->content()))->addWidget(inner);
    (new QVBoxLayout(&window))->addWidget(outer);
    // Each nested frame must ask for room for its title height plus its content.
    const int title = outer->checkBox()->sizeHint().height();
    EXPECT_GE(inner->minimumSizeHint().height(), title + edit->minimumSizeHint().height());
    EXPECT_GE(outer->minimumSizeHint().height(), title + inner->minimumSizeHint().height());
    EXPECT_GE(outer->sizeHint().height(), title + inner->sizeHint().height());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Layouts settle through posted events, so the test polls until the edit has its preferred
    // height.
    ASSERT_TRUE(eventually([&] { return edit->height() == edit->sizeHint().height(); }))
        << "the edit gets the height it asks, not " << edit->height();
    EXPECT_GE(inner->y(), outer->checkBox()->geometry().bottom()) << "below the outer title";
    EXPECT_GE(edit->mapTo(inner, QPoint(0, 0)).y(), inner->checkBox()->geometry().bottom());
    EXPECT_LE(edit->mapTo(&window, QPoint(0, edit->height())).y(), outer->mapTo(&window, QPoint(0, outer->height())).y());
}

TEST(PageControlTest, PagesAreFoundByName) {
    PageControl pages;
    // addPage takes the page's object name and then its tab text, and returns the new page widget.
    QWidget *general = pages.addPage("tbsGeral", "Geral");
    QWidget *users = pages.addPage("tbsUsuario", "Usuário");
    EXPECT_EQ(pages.tabText(1), "Usuário");
    pages.showPage("tbsUsuario");
    EXPECT_EQ(pages.currentWidget(), users);
    EXPECT_EQ(pages.page("tbsGeral"), general);
    EXPECT_EQ(pages.findChild<QWidget *>("tbsGeral"), general);
}

} // namespace
