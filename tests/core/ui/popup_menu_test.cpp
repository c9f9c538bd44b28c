/*
 * Tests how PopupMenu shortcuts are resolved against the window's key preview and the focused
 * control. The fixture builds a form with preview on, a panel and an edit inside it, and one menu
 * bound to each of the three. A key pressed in the edit is served by the first enabled matching
 * item of the nearest menu, going from edit to panel to window, and only a key no item takes
 * reaches formKeyPress and the edit. Items record their name in fired when triggered.
 */
#include "core/errors.h"
#include "core/ui/application.h"
#include "core/ui/form.h"
#include "core/ui/popup_menu.h"
#include "support/event_wait.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace nexor::ui;
using nexor::testing::eventually;

namespace {

// A window whose menu, a panel's menu and an edit's menu (the edit inside the panel) may
// each bind the same keys.
class PopupMenus : public ::testing::Test {
protected:
    // Records previewed keys and always returns false, so a key it sees keeps going.
    class Window : public Form {
    public:
        using Form::Form;
        QList<int> previewed;

    protected:
        bool formKeyPress(QKeyEvent *event) override {
            previewed << event->key();
            return false;
        }
    };

    void SetUp() override {
        panel->setObjectName("Panel");
        edit->setObjectName("Edit");
        form.setKeyPreview(true);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        edit->setFocus();
    }

    // Adds an item whose action appends its name to fired; the caption is the name with an
    // ampersand in front.
    QAction *item(PopupMenu &menu, const QString &name, const QKeySequence &key) {
        return menu.addItem(name, "&" + name, key, [this, name] { fired << name; });
    }

    Application application;
    Window form{application};
    QWidget *panel = new QWidget(&form);
    QLineEdit *edit = new QLineEdit(panel);
    // Members start in declaration order, so the form, panel and edit exist before the menus built
    // on them.
    PopupMenu windowMenu{&form};
    PopupMenu panelMenu{panel};
    PopupMenu editMenu{edit};
    QStringList fired;
};

TEST_F(PopupMenus, TheNearestEnabledItemServesTheKeyBeforeThePreviewAndTheControl) {
    item(windowMenu, "WindowIns", Qt::Key_Insert);
    item(panelMenu, "PanelIns", Qt::Key_Insert);
    QAction *editIns = item(editMenu, "EditIns", Qt::Key_Insert);
    item(editMenu, "EditIns2", Qt::Key_Insert);

    // Four enabled items share Insert here.
    QTest::keyClick(edit, Qt::Key_Insert);
    EXPECT_EQ(fired, QStringList({"EditIns"})) << "two enabled items with one key: the first of the nearest menu";
    EXPECT_TRUE(form.previewed.isEmpty());

    editIns->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_Insert);
    EXPECT_EQ(fired.last(), "EditIns2");

    editMenu.actions().at(1)->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_Insert);
    EXPECT_EQ(fired.last(), "PanelIns") << "disabled items never react";

    panelMenu.actions().at(0)->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_Insert);
    EXPECT_EQ(fired.last(), "WindowIns");

    // With every Insert item disabled the key falls through to the preview, its first appearance
    // there over the five presses, so fired stays at four.
    windowMenu.actions().at(0)->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_Insert);
    EXPECT_EQ(fired.size(), 4);
    EXPECT_EQ(form.previewed, QList<int>({Qt::Key_Insert})) << "a key no item took goes on";
}

TEST_F(PopupMenus, ShortcutsNeedTheirModifiersAndTheKeyLeavesTheControlAlone) {
    item(windowMenu, "Grava1", QKeySequence(Qt::CTRL | Qt::Key_S));
    item(windowMenu, "Modifica1", QKeySequence(Qt::ALT | Qt::Key_Return));
    QTest::keyClick(edit, Qt::Key_S);
    EXPECT_TRUE(fired.isEmpty());
    EXPECT_EQ(edit->text(), "s");
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    // Alt with keypad Enter fires the Alt+Return item, and neither shortcut press adds to the
    // edit's text, which holds only the plain S.
    QTest::keyClick(edit, Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_EQ(fired, QStringList({"Grava1", "Modifica1"}));
    EXPECT_EQ(edit->text(), "s");
}

// Escape with no item bound is previewed and the window stays; once an item binds it, the item
// fires and the window still stays.
TEST_F(PopupMenus, EscReachesTheMenusAndNeverClosesTheWindowByItself) {
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.previewed, QList<int>({Qt::Key_Escape}));
    item(windowMenu, "Sair1", Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(fired, QStringList({"Sair1"}));
    EXPECT_TRUE(form.isVisible());
}

// The menu belongs to the edit, yet the item's exception reaches the application's error handler
// with the form as sender.
TEST_F(PopupMenus, AnErrorInAnItemGoesToTheWindowsGuard) {
    QStringList errors;
    application.setErrorHandler([&](QObject *sender, const nexor::Error &error) {
        EXPECT_EQ(sender, &form);
        errors << error.message();
    });
    editMenu.addItem("Falha", "&Falha", Qt::Key_F9, [] { throw nexor::Error("Falhou"); });
    QTest::keyClick(edit, Qt::Key_F9);
    EXPECT_EQ(errors, QStringList({"Falhou"}));
}

TEST_F(PopupMenus, AMenuMadeForLaterServesTheControlItIsAttachedTo) {
    auto *later = new PopupMenu(nullptr);
    // The menu gets the form as parent while keeping its own window flags; until attach binds it
    // to the edit, its items serve no key.
    later->setParent(&form, later->windowFlags());
    item(*later, "Adiciona1", Qt::Key_Insert);
    QTest::keyClick(edit, Qt::Key_Insert);
    EXPECT_TRUE(fired.isEmpty());
    PopupMenu::attach(edit, later);
    QTest::keyClick(edit, Qt::Key_Insert);
    EXPECT_EQ(fired, QStringList({"Adiciona1"}));
    EXPECT_EQ(PopupMenu::of(edit), later);
    EXPECT_EQ(edit->contextMenuPolicy(), Qt::CustomContextMenu);
}

// The context menu event goes to the grid's viewport, where a mouse click would land, and the menu
// must open at the click's global position.
TEST_F(PopupMenus, OnAGridTheMenuOpensWhereTheClickWas) {
    auto *grid = new QTableWidget(3, 2, &form);
    grid->setGeometry(10, 10, 200, 120);
    grid->show();
    PopupMenu menu(grid);
    item(menu, "Adiciona1", Qt::Key_Insert);
    const QPoint at(20, 15);
    // The point (20, 15) is local to the viewport and mapped to the screen both for the event and
    // for the check.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &click);
    ASSERT_TRUE(eventually([&] { return menu.isVisible(); })) << "the menu opens";
    EXPECT_EQ(menu.pos(), grid->viewport()->mapToGlobal(at));
    // Closed here so no popup stays open after the test.
    menu.close();
}

} // namespace
