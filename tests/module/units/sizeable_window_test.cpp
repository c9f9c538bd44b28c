/*
 * Drives the sizeable window's keyboard handling with real key events. Enter moves focus to the
 * next control in tab order, Enter in a data grid steps the selected column and wraps, Enter in a
 * memo still breaks the line, and Esc or the exit button hide the window. The fixture builds a
 * fresh window for each test and waits until it is active, because key clicks reach the focused
 * widget only in an active window.
 */
#include "core/ui/application.h"
#include "core/ui/db_grid.h"
#include "module/framework/windows/sizeable_window.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace nexor;
using namespace nexor::patch;

namespace {

// A plain window with two edits, a data grid of three columns and a memo, in tab order.
class EnterKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new TF_Single_Form5(application, context);
        application.adopt(window);
        auto *layout = new QVBoxLayout(window->clientArea());
        first = new QLineEdit(window->clientArea());
        second = new QLineEdit(window->clientArea());
        grid = new ui::DbGrid(window->clientArea());
        grid->setModel(new QStandardItemModel(2, 3, grid));
        memo = new QPlainTextEdit(window->clientArea());
        // The layout order sets the tab order: first, second, grid, memo.
        for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(second), static_cast<QWidget *>(grid),
                           static_cast<QWidget *>(memo)})
            layout->addWidget(w);
        window->show();
        QApplication::setActiveWindow(window);
        // An assertion in SetUp ends the test if the window never activates, which keeps key
        // events from going nowhere.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    ModuleContext context;
    ui::Application application;
    TF_Single_Form5 *window = nullptr;
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    ui::DbGrid *grid = nullptr;
    QPlainTextEdit *memo = nullptr;
};

TEST_F(EnterKeyTest, EnterMovesToTheNextControl) {
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    // The key is sent to an edit that no longer has focus; the only expectation is that a plain
    // letter leaves the window open.
    QTest::keyClick(second, Qt::Key_A);  // other keys pass untouched
    EXPECT_TRUE(window->isVisible());
}

TEST_F(EnterKeyTest, EnterInADataGridMovesTheSelectedColumnAndWraps) {
    grid->setFocus();
    grid->setSelectedIndex(0);
    // With three columns and a start at 0, Enter gives 1, 2, then wraps to 0 and goes on to 1,
    // while focus stays on the grid.
    const int expected[] = {1, 2, 0, 1};
    for (int column : expected) {
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->selectedIndex(), column);
        EXPECT_EQ(QApplication::focusWidget(), grid);
    }
}

TEST_F(EnterKeyTest, EnterInAMemoBreaksTheLine) {
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("b"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(QApplication::focusWidget(), memo);
}

TEST_F(EnterKeyTest, EscAndTheExitButtonClose) {
    // Escape is sent without setting focus first; the window is expected to hide whichever control
    // receives it.
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    window->show();
    // The exit button is found by its object name, and a click must hide the window just as Escape
    // did.
    window->findChild<QToolButton *>(QStringLiteral("B_Sair"))->click();
    EXPECT_FALSE(window->isVisible());
}

} // namespace
