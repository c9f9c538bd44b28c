/*
 * Exercises the detail record window TF_DetailGrid2 through ItemDetail, a subclass bound to the
 * fixture's item list. The tests cover captions and menus in each language, saving new and changed
 * rows in a transaction, rollback when a save fails, the close question, locking by permission,
 * consultation, deletion and Enter navigation. Most tests arm whileShown with the steps to run
 * while the modal window is up, then call NovoRegistro, AlteraRegistro or ConsultaRegistro, which
 * shows the window and returns once it closes. The checks after that call read the list, the
 * database and the scripted dialogs.
 */
#include "record_windows_fixture.h"

#include "core/db/database.h"
#include "core/i18n/language_dispatcher.h"
#include "core/i18n/window_translator.h"
#include "core/ui/db_check_box.h"
#include "core/ui/db_edit.h"
#include "core/ui/db_grid.h"
#include "core/ui/db_memo.h"
#include "core/ui/flat_tool_button.h"
#include "core/ui/popup_menu.h"
#include "module/framework/windows/create_window.h"
#include "module/framework/registers/detail_window.h"
#include "support/named_child.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace nexor;
using namespace nexor::patch;
using nexor::testing::namedChild;

namespace {

// A grid of the register's own kind: the read-only view locks it like any data grid.
class SubGrid : public ui::DbGrid {
public:
    using ui::DbGrid::DbGrid;
};

// A record window of the items: edits for the name and the value (the value's exit check
// refuses negative numbers), a memo and a grid. Counts its showings.
class ItemDetail : public TF_DetailGrid2 {
public:
    using TF_DetailGrid2::TF_DetailGrid2;

    // The base FormCreate runs first, so the window's own tool bar, menus and client area exist
    // before the controls below are added. DS_Item has no data set here; the fixture's SetUp binds
    // it to the list.
    void FormCreate() override {
        TF_DetailGrid2::FormCreate();
        DS_Item = new db::DataSource(this);
        auto *layout = new QVBoxLayout(clientArea());
        DBEdit1 = new ui::DbEdit(clientArea());
        DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
        DBEdit1->setDataSource(DS_Item);
        DBEdit1->setDataField(QStringLiteral("NOME"));
        DBEdit2 = new ui::DbEdit(clientArea());
        DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
        DBEdit2->setDataSource(DS_Item);
        DBEdit2->setDataField(QStringLiteral("VALOR"));
        // The exit check runs whenever DBEdit2 loses the focus, including when a save moves the
        // focus away.
        DBEdit2->setOnExit([this] { DBEdit2Exit(); });
        DBMemo1 = new ui::DbMemo(clientArea());
        DBGrid1 = new ui::DbGrid(clientArea());
        // A model of 2 rows by 3 columns gives the Enter test something to move through.
        DBGrid1->setModel(new QStandardItemModel(2, 3, DBGrid1));
        DBGrid1->setReadOnly(false);
        // A DbGrid subclass, so the locked-view test can check that grids of a derived class are
        // made read-only as well.
        OwnGrid = new SubGrid(clientArea());
        OwnGrid->setReadOnly(false);
        layout->addWidget(OwnGrid);
        SpeedButton1 = new QToolButton(clientArea());  // a lookup's "..." button
        SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
        layout->addWidget(SpeedButton1);
        UnnamedButton = new QPushButton(QStringLiteral("Outro"), clientArea());  // a button without a component name
        UnnamedButton->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(UnnamedButton);
        DBCheckBox1 = new ui::DbCheckBox(QStringLiteral("Ativo"), clientArea());
        DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
        DBCheckBox1->setDataSource(DS_Item);
        // The check box is bound to the same VALOR field as DBEdit2; the tests only use it to see
        // it disabled and enabled.
        DBCheckBox1->setDataField(QStringLiteral("VALOR"));
        layout->addWidget(DBCheckBox1);
        // The edits, memo and grid are added to the layout last.
        for (QWidget *w : {static_cast<QWidget *>(DBEdit1), static_cast<QWidget *>(DBEdit2),
                           static_cast<QWidget *>(DBMemo1), static_cast<QWidget *>(DBGrid1)})
            layout->addWidget(w);
    }
    // The first field is named before the base FormShow runs; in the New test the focus is on
    // DBEdit1 once the window is active. shows counts every showing, including the second one
    // after New.
    void FormShow() override {
        setFirstTabField(DBEdit1);
        TF_DetailGrid2::FormShow();
        ++shows;
    }
    // exits counts every call. A negative VALOR (already written to the field when the focus left)
    // puts the focus back and throws SilentAbort, which stops the save without an error message.
    void DBEdit2Exit() {
        ++exits;
        if (MainTable->fieldByName(QStringLiteral("VALOR")).asFloat() < 0) {
            DBEdit2->setFocus();
            throw SilentAbort();
        }
    }

    db::DataSource *DS_Item = nullptr;
    ui::DbEdit *DBEdit1 = nullptr;
    ui::DbEdit *DBEdit2 = nullptr;
    ui::DbMemo *DBMemo1 = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    SubGrid *OwnGrid = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QPushButton *UnnamedButton = nullptr;
    ui::DbCheckBox *DBCheckBox1 = nullptr;
    int shows = 0;
    int exits = 0;
};

class DetailGridTest : public RecordWindowTest {
protected:
    // The list is opened before the window is created, and DS_Item is bound only after
    // createWindow, because FormCreate is what makes it.
    void SetUp() override {
        RecordWindowTest::SetUp();
        list = makeList(&application);
        list->open();
        window = createWindow<ItemDetail>(application, context);
        window->DS_Item->setDataSet(list);
    }

    // Runs steps inside the window's next modal showing, once it is active; then closes it
    // if the steps left it open.
    void whileShown(std::function<void()> steps) {
        // whenShown runs the steps once the modal window shows. Waiting until it is active lets
        // the key clicks reach it. If the steps left it open, B_Sair is clicked so the modal call
        // can return; with pending changes that asks the close question, so several tests queue an
        // answer for it.
        whenShown(window, [this, steps = std::move(steps)] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            steps();
            if (window->isVisible() && !window->closeRequested()) namedChild<QAbstractButton>(window, "B_Sair")->click();
        });
    }
    // The text replaces everything in the edit instead of being added to it.
    void type(ui::DbEdit *edit, const QString &text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Reads the field of the list's current row as text.
    QString field(const char *name) { return list->fieldByName(QString::fromLatin1(name)).asString(); }
    // A control of the window's own, found by its name.
    template <class Control>
    Control *control(const char *name) {
        // Fails the test if the window has no child of that type and name.
        return nexor::testing::namedChild<Control>(window, QString::fromLatin1(name));
    }

    db::Query *list = nullptr;
    ItemDetail *window = nullptr;
};

// Each tool bar button is 76 pixels wide and has a Portuguese caption and hint.
TEST_F(DetailGridTest, TheWindowHasItsToolBarMenusAndTranslatedCaptions) {
    const struct {
        const char *name, *caption, *hint;
    } buttons[] = {
        {"B_Novo", "&Novo", "Grava e insere um novo registro (Ins)"},
        {"B_Grava", "&Grava", "Grava e fecha a tela (Ctrl+S)"},
        {"B_Sair", "&Sair", "Fechar a tela (Esc)"},
    };
    for (const auto &b : buttons) {
        auto *button = window->findChild<ui::FlatToolButton *>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(button->width(), 76);
    }
    const struct {
        const char *name;
        QKeySequence shortcut;
        const char *captions[3];
    } items[] = {
        {"Novo1", QKeySequence(Qt::Key_Insert), {"&Novo", "&Nuevo", "&New"}},
        {"Grava1", QKeySequence(Qt::CTRL | Qt::Key_S), {"&Grava", "&Grava", "&Grava"}},
        {"Sair1", QKeySequence(Qt::Key_Escape), {"&Sair", "&Salir", "E&xit"}},
        {"Adiciona1", QKeySequence(Qt::Key_Insert), {"&Adiciona", "&Añade", "&Adds"}},
        {"Modifica1", QKeySequence(Qt::ALT | Qt::Key_Return), {"&Modifica", "&Modifica", "&Modifica"}},
        {"Exclui1", QKeySequence(Qt::CTRL | Qt::Key_Delete), {"&Exclui", "&Borra", "&Delete"}},
    };
    // A local dispatcher drives the window's translator, so switching languages here does not
    // touch the global one.
    i18n::LanguageDispatcher dispatcher;
    dispatcher.setLanguages({QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")});
    namedChild<i18n::WindowTranslator>(window, "siLang1")->setDispatcher(&dispatcher);
    // Captions are indexed by language - 1 because languages are numbered from 1. The order 2, 3,
    // 1 checks that switching back to Portuguese restores the captions, and that shortcuts and
    // their display in context menus survive each switch.
    for (int language : {2, 3, 1}) {
        dispatcher.setActiveLanguage(language);
        for (const auto &i : items) {
            auto *item = window->findChild<QAction *>(i.name);
            ASSERT_NE(item, nullptr) << i.name;
            EXPECT_EQ(item->text(), QString::fromUtf8(i.captions[language - 1])) << i.name << " " << language;
            EXPECT_EQ(item->shortcut(), i.shortcut) << i.name;
            EXPECT_TRUE(item->isShortcutVisibleInContextMenu()) << "shown beside " << i.name;
        }
        EXPECT_EQ(namedChild<QAbstractButton>(window, "B_Novo")->text(), QStringLiteral("&Novo"));  // the tool bar stays in Portuguese
    }
    EXPECT_EQ(window->size(), QSize(535, 245));
}

// New puts the list in Insert with the focus on the first field. The list has no afterInsert here,
// so the ID is set by hand. Ctrl+S saves and closes. Afterwards the row is in the table, no
// transaction is left open, nothing is left in the cache and no question was asked.
TEST_F(DetailGridTest, ANewRowIsSavedInATransactionAndTheWindowCloses) {
    whileShown([&] {
        EXPECT_EQ(list->state(), db::Query::State::Insert);
        EXPECT_EQ(QApplication::focusWidget(), window->DBEdit1);
        list->fieldByName(QStringLiteral("ID")).setAsInteger(4);
        type(window->DBEdit1, QStringLiteral("DIANA"));
        QTest::keyClick(window->DBEdit1, Qt::Key_S, Qt::ControlModifier);
    });
    window->NovoRegistro(*list);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(names(), (QStringList{"ANA", "CARLA", "BRUNO", "DIANA"}));
    EXPECT_FALSE(connection->inTransaction());
    EXPECT_FALSE(list->updatesPending());
    EXPECT_EQ(list->state(), db::Query::State::Browse);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DetailGridTest, AFailedSaveRollsBackAndKeepsTheUsersValuesInEditState) {
    std::vector<bool> commits;
    // OnCommit throws after the update has been applied, so each save fails at the commit step.
    // The argument tells whether the commit followed a delete.
    window->OnCommit = [&](bool deleted) {
        commits.push_back(deleted);
        throw Error(QStringLiteral("falhou depois de aplicar"));
    };
    list->first();
    whileShown([&] {
        type(window->DBEdit1, QStringLiteral("ANITA"));
        namedChild<QAbstractButton>(window, "B_Grava")->click();
        // After the failed save the transaction is rolled back, but the list stays in Edit with
        // the typed name still pending, so the user can try again.
        EXPECT_TRUE(window->isVisible());  // the error keeps the window open
        EXPECT_EQ(list->state(), db::Query::State::Edit);
        EXPECT_EQ(field("NOME"), QStringLiteral("ANITA"));
        EXPECT_TRUE(list->updatesPending());
        EXPECT_FALSE(connection->inTransaction());
        EXPECT_EQ(names().first(), QStringLiteral("ANA"));  // the applied update was rolled back

        // Saving from the close question fails the same way and keeps the window open.
        dialogs.queueAnswer(ui::Answer::Yes);
        // Esc asks the close question; answering Yes tries the same save, which fails again and
        // keeps the window open.
        QTest::keyClick(window->DBEdit1, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(list->state(), db::Query::State::Edit);
        // Consumed by the close question that whileShown raises when it clicks B_Sair.
        dialogs.queueAnswer(ui::Answer::No);  // closing: discard
    });
    window->AlteraRegistro(*list);
    // Two failed saves, neither after a delete; each reported its error once and each close
    // attempt asked the same question.
    EXPECT_EQ(commits, (std::vector<bool>{false, false}));
    EXPECT_EQ(errors, (QStringList{"falhou depois de aplicar", "falhou depois de aplicar"}));
    EXPECT_EQ(dialogs.texts(), QStringList(2, "Dados alterados. Deseja gravar o registro?"));
    // Discarding on close cancels the pending update, so the row reads ANA again.
    EXPECT_FALSE(list->updatesPending());
    EXPECT_EQ(field("NOME"), QStringLiteral("ANA"));
}

TEST_F(DetailGridTest, AnExitCheckThatRejectsStopsTheSaveAndKeepsTheFocus) {
    list->first();
    whileShown([&] {
        // Ctrl+S moves the focus out of DBEdit2, which writes -5 to the field and runs the exit
        // check. The check throws, so the save stops in Edit with the focus back on DBEdit2.
        type(window->DBEdit2, QStringLiteral("-5"));
        QTest::keyClick(window->DBEdit2, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), window->DBEdit2);
        EXPECT_EQ(window->exits, 1);
        EXPECT_EQ(field("VALOR"), QStringLiteral("-5"));  // written when the focus left
        EXPECT_EQ(list->state(), db::Query::State::Edit);
        // The save detaches the exit handler while it runs and puts it back when it stops.
        EXPECT_TRUE(window->DBEdit2->onExit() != nullptr);  // attached again

        // A text the field refuses stops the save with its own error, once.
        type(window->DBEdit2, QStringLiteral("abc"));
        QTest::keyClick(window->DBEdit2, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(errors.size(), 1);
        EXPECT_EQ(window->exits, 1);
        EXPECT_EQ(QApplication::focusWidget(), window->DBEdit2);
        EXPECT_TRUE(window->isVisible());
        errors.clear();

        // A valid value passes the check, which is its second call, and B_Grava saves it and
        // closes.
        type(window->DBEdit2, QStringLiteral("7"));
        namedChild<QAbstractButton>(window, "B_Grava")->click();
    });
    window->AlteraRegistro(*list);
    EXPECT_EQ(window->exits, 2);
    EXPECT_EQ(scalar(*session, QStringLiteral("select valor from nexor.teste_item where id = 1")).toDouble(), 7.0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(DetailGridTest, ClosingWithChangesAsksWhetherToSave) {
    // Cancel keeps the window open with the edit; No closes and discards it; Yes saves ANITA and
    // closes. In each case the list ends in Browse.
    const struct {
        ui::Answer answer;
        bool closes;
        const char *stored;
    } cases[] = {
        {ui::Answer::Cancel, false, "ANA"},
        {ui::Answer::No, true, "ANA"},
        {ui::Answer::Yes, true, "ANITA"},
    };
    for (const auto &c : cases) {
        dialogs.clear();
        list->first();
        bool closed = false;
        whileShown([&] {
            type(window->DBEdit1, QStringLiteral("ANITA"));
            dialogs.queueAnswer(c.answer);
            QTest::keyClick(window->DBEdit1, Qt::Key_Escape);
            QApplication::processEvents();
            closed = !window->isVisible();
            // A window left open by Cancel is closed by answering No and clicking Sair, so the row
            // is not saved.
            if (!closed) {
                dialogs.queueAnswer(ui::Answer::No);
                namedChild<QAbstractButton>(window, "B_Sair")->click();
            }
        });
        window->AlteraRegistro(*list);
        EXPECT_EQ(closed, c.closes);
        // The question always offers Yes, No and Cancel, in that order.
        EXPECT_EQ(dialogs.shown().at(0).buttons, (QList<ui::Answer>{ui::Answer::Yes, ui::Answer::No, ui::Answer::Cancel}));
        EXPECT_EQ(names().first(), QString::fromLatin1(c.stored));
        EXPECT_EQ(list->state(), db::Query::State::Browse);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    // An untouched row closes without a question.
    dialogs.clear();
    whileShown([] {});
    window->AlteraRegistro(*list);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DetailGridTest, NewSavesTheRowAndStartsAnotherAndShowsAgain) {
    int nextId = 10;
    // Each insert takes the next ID: New's first row gets 10 and the row started by Insert gets
    // 11.
    list->afterInsert = [&](db::Query &q) { q.fieldByName(QStringLiteral("ID")).setAsInteger(nextId++); };
    whileShown([&] {
        type(window->DBEdit1, QStringLiteral("ELIS"));
        const int shows = window->shows;
        // Insert saves ELIS, starts another row and shows the window again, so FormShow runs once
        // more.
        QTest::keyClick(window->DBEdit1, Qt::Key_Insert);
        EXPECT_EQ(window->shows, shows + 1);
        EXPECT_EQ(list->state(), db::Query::State::Insert);
        EXPECT_EQ(field("ID"), QStringLiteral("11"));
        // The new row's defaults make it count as changed, so closing asks; No discards it.
        dialogs.queueAnswer(ui::Answer::No);  // the defaults count as a change
    });
    window->NovoRegistro(*list);
    EXPECT_EQ(names(), (QStringList{"ANA", "CARLA", "BRUNO", "ELIS"}));
    EXPECT_EQ(dialogs.texts(), QStringList{"Dados alterados. Deseja gravar o registro?"});
    EXPECT_EQ(nextId, 12);  // the discarded row drew its number too
}

// A New whose defaults cannot be drawn (a sequence that gives no number) fails before the
// window opens and leaves the list as it was; once the cause is gone a New saves one row.
TEST_F(DetailGridTest, AFailedNewLeavesTheListAsItWas) {
    // While sequenceMissing is set, afterInsert throws the way a missing database sequence would.
    bool sequenceMissing = true;
    list->afterInsert = [&](db::Query &q) {
        if (sequenceMissing) throw Error(QStringLiteral("Sequence nexor.sq_teste_item não existe!"));
        q.fieldByName(QStringLiteral("ID")).setAsInteger(4);
    };
    list->first();
    list->next();
    // The error comes out of NovoRegistro itself: the window is not shown, the half-started insert
    // is cancelled, and the cursor stays on CARLA, the second row, in Browse.
    EXPECT_THROW(window->NovoRegistro(*list), Error);
    EXPECT_EQ(list->state(), db::Query::State::Browse);
    EXPECT_EQ(field("NOME"), QStringLiteral("CARLA"));
    EXPECT_FALSE(list->updatesPending());

    sequenceMissing = false;
    whileShown([&] {
        type(window->DBEdit1, QStringLiteral("DIANA"));
        namedChild<QAbstractButton>(window, "B_Grava")->click();
    });
    window->NovoRegistro(*list);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(names(), (QStringList{"ANA", "CARLA", "BRUNO", "DIANA"}));
    // Counting the rows confirms the failed New left no extra row in the list: three old ones and
    // DIANA.
    int listed = 0;
    for (list->first(); !list->eof(); list->next()) ++listed;
    EXPECT_EQ(listed, 4);
}

// A user who may insert but not update is asked nothing on closing: a new row the database
// refused goes with the window instead of staying in the list unsaved.
TEST_F(DetailGridTest, ARefusedNewRowLeftWithEscLeavesNoRowBehind) {
    // The same setPermissions arguments as the locked-view test below, where updating is refused.
    setPermissions(false, true, false);
    list->afterInsert = [](db::Query &q) { q.fieldByName(QStringLiteral("ID")).setAsInteger(4); };
    whileShown([&] {
        // No name is typed, so the database refuses the insert; the error is reported once and the
        // window stays open.
        namedChild<QAbstractButton>(window, "B_Grava")->click();  // no name: refused by the database
        EXPECT_TRUE(window->isVisible());
        QTest::keyClick(window->DBEdit1, Qt::Key_Escape);
    });
    window->NovoRegistro(*list);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(dialogs.shown().empty());
    // The refused row is gone from the list, not just unsaved: the cursor walk and the table both
    // show only the three original names.
    EXPECT_FALSE(list->updatesPending());
    QStringList listed;
    for (list->first(); !list->eof(); list->next()) listed << field("NOME");
    EXPECT_EQ(listed, (QStringList{"ANA", "CARLA", "BRUNO"}));
    EXPECT_EQ(names(), listed);
}

TEST_F(DetailGridTest, AUserWhoMayNotUpdateGetsALockedViewUntilTheNextNew) {
    // The view is opened twice to show that the lock is applied the same way on a second Alter.
    setPermissions(false, true, false);
    list->first();
    for (int view = 0; view < 2; ++view) {
        whileShown([&] {
            // Save and new, as buttons and as menu items, are disabled; only Sair stays usable.
            for (QObject *locked : std::initializer_list<QObject *>{namedChild<QAbstractButton>(window, "B_Novo"), namedChild<QAbstractButton>(window, "B_Grava"), namedChild<QAction>(window, "Novo1"),
                                                                    namedChild<QAction>(window, "Grava1"), namedChild<QAction>(window, "Adiciona1")})
                EXPECT_FALSE(locked->property("enabled").toBool()) << locked->objectName().toStdString();
            EXPECT_TRUE(namedChild<QAbstractButton>(window, "B_Sair")->isEnabled());
            EXPECT_TRUE(namedChild<QAction>(window, "Sair1")->isEnabled());
            // Every grid becomes read-only, including one of a derived class, and every other
            // button and the check box is disabled, even a button without an object name.
            EXPECT_TRUE(window->DBGrid1->isReadOnly());
            EXPECT_TRUE(window->OwnGrid->isReadOnly());
            EXPECT_FALSE(window->SpeedButton1->isEnabled());
            EXPECT_FALSE(window->UnnamedButton->isEnabled());
            EXPECT_FALSE(window->DBCheckBox1->isEnabled());
            // The show handler is removed while the view is locked.
            EXPECT_FALSE(window->onShow());
            type(window->DBEdit1, QStringLiteral("ANITA"));
            // The edit takes no typing, and Ctrl+S neither saves nor closes.
            EXPECT_EQ(window->DBEdit1->text(), QStringLiteral("ANA")) << "no typing taken";
            QTest::keyClick(window->DBEdit1, Qt::Key_S, Qt::ControlModifier);  // does nothing
            EXPECT_TRUE(window->isVisible());
        });
        window->AlteraRegistro(*list);
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_EQ(names().first(), QStringLiteral("ANA"));
        EXPECT_EQ(field("NOME"), QStringLiteral("ANA"));
    }
    // Alter puts back only the show handler; New gives everything its state again.
    setPermissions(false, false, false);
    const int shows = window->shows;
    // With no permission arguments set, Alter shows the window again (FormShow runs) but B_Grava
    // is still disabled.
    whileShown([&] { EXPECT_FALSE(namedChild<QAbstractButton>(window, "B_Grava")->isEnabled()); });
    window->AlteraRegistro(*list);
    EXPECT_EQ(window->shows, shows + 1);

    // A New with an ID drawn by afterInsert re-enables every control the lock turned off and makes
    // the grids and edits writable again.
    list->afterInsert = [](db::Query &q) { q.fieldByName(QStringLiteral("ID")).setAsInteger(20); };
    whileShown([&] {
        for (QObject *unlocked : std::initializer_list<QObject *>{namedChild<QAbstractButton>(window, "B_Novo"), namedChild<QAbstractButton>(window, "B_Grava"), namedChild<QAction>(window, "Novo1"),
                                                                  namedChild<QAction>(window, "Grava1"), namedChild<QAction>(window, "Adiciona1")})
            EXPECT_TRUE(unlocked->property("enabled").toBool()) << unlocked->objectName().toStdString();
        EXPECT_FALSE(window->DBGrid1->isReadOnly());
        EXPECT_FALSE(window->OwnGrid->isReadOnly());
        EXPECT_TRUE(window->SpeedButton1->isEnabled());
        EXPECT_TRUE(window->UnnamedButton->isEnabled());
        EXPECT_TRUE(window->DBCheckBox1->isEnabled());
        EXPECT_FALSE(window->DBEdit1->isReadOnly());
        dialogs.queueAnswer(ui::Answer::No);
    });
    window->NovoRegistro(*list);
    // The show handler is back once the window closes after New.
    EXPECT_TRUE(window->onShow()) << "the show handler is back";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(DetailGridTest, NewIsDisabledForAUserWhoMayNotInsert) {
    setPermissions(true, false, false);
    list->first();
    whileShown([&] {
        EXPECT_FALSE(namedChild<QAbstractButton>(window, "B_Novo")->isEnabled());
        EXPECT_FALSE(namedChild<QAction>(window, "Novo1")->isEnabled());
        EXPECT_TRUE(namedChild<QAbstractButton>(window, "B_Grava")->isEnabled());
        // With New disabled, the Insert key neither saves nor starts a row: the list stays in
        // Edit.
        QTest::keyClick(window->DBEdit1, Qt::Key_Insert);
        EXPECT_EQ(list->state(), db::Query::State::Edit);
    });
    window->AlteraRegistro(*list);
}

TEST_F(DetailGridTest, ConsultationDisablesSavingWhileShown) {
    list->first();
    whileShown([&] {
        // While a row is only consulted, save and new are disabled and the list is never put into
        // Edit.
        for (QObject *off : std::initializer_list<QObject *>{namedChild<QAbstractButton>(window, "B_Novo"), namedChild<QAbstractButton>(window, "B_Grava"), namedChild<QAction>(window, "Novo1"), namedChild<QAction>(window, "Grava1")})
            EXPECT_FALSE(off->property("enabled").toBool());
        EXPECT_EQ(list->state(), db::Query::State::Browse);
    });
    window->ConsultaRegistro(*list);
    // Closing the consultation enables them again.
    for (QObject *on : std::initializer_list<QObject *>{namedChild<QAbstractButton>(window, "B_Novo"), namedChild<QAbstractButton>(window, "B_Grava"), namedChild<QAction>(window, "Novo1"), namedChild<QAction>(window, "Grava1")})
        EXPECT_TRUE(on->property("enabled").toBool());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DetailGridTest, AlterOnAnEmptyListOpensANewRow) {
    list->close();
    // A statement that matches no row gives an empty list.
    list->setSql({QStringLiteral("select id, nome, valor from nexor.teste_item where 1 = 0")});
    list->open();
    // Alter with nothing to edit starts an insert instead. Closing with no answer queued takes the
    // scripted default, and the list ends in Browse.
    whileShown([&] { EXPECT_EQ(list->state(), db::Query::State::Insert); });
    window->AlteraRegistro(*list);
    EXPECT_EQ(list->state(), db::Query::State::Browse);
}

TEST_F(DetailGridTest, DeletingAsksThenCommitsOrRollsBackAndCancelsTheCache) {
    list->first();
    // The scripted default answer is No, so nothing is deleted.
    window->ExcluiRegistro(*list);  // the default answer is No
    EXPECT_EQ(names().size(), 3);

    std::vector<bool> commits;
    window->OnCommit = [&](bool deleted) { commits.push_back(deleted); };
    dialogs.queueAnswer(ui::Answer::Yes);
    // Yes deletes the first row and commits once, with true for a delete; the transaction is
    // closed and the cache empty.
    window->ExcluiRegistro(*list);
    EXPECT_EQ(names(), (QStringList{"CARLA", "BRUNO"}));
    EXPECT_EQ(commits, std::vector<bool>{true});
    EXPECT_FALSE(list->updatesPending());
    EXPECT_FALSE(connection->inTransaction());

    // A row that others refer to: nothing is half-deleted and the cache is dropped.
    exec(*session, QStringLiteral("CREATE TABLE nexor.teste_uso (id_item NUMBER(10) REFERENCES nexor.teste_item (id))"));
    exec(*session, QStringLiteral("INSERT INTO nexor.teste_uso VALUES (2)"));
    list->first();
    list->next();
    // An edit posted only to the list's cache (BRUNO becomes MUDOU) is pending when the delete is
    // tried on the first row, CARLA.
    list->edit();
    list->fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("MUDOU"));
    list->post();
    list->first();
    dialogs.queueAnswer(ui::Answer::Yes);
    // The refused delete rolls back and also drops the cached edit: the list shows CARLA and BRUNO
    // again, not MUDOU, and no update is pending.
    EXPECT_THROW(window->ExcluiRegistro(*list), Error);
    EXPECT_EQ(names(), (QStringList{"CARLA", "BRUNO"}));
    EXPECT_FALSE(list->updatesPending());
    EXPECT_FALSE(connection->inTransaction());
    QStringList listed;
    for (list->first(); !list->eof(); list->next()) listed << field("NOME");
    EXPECT_EQ(listed, (QStringList{"CARLA", "BRUNO"}));
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Deseja excluir registro?"));
}

TEST_F(DetailGridTest, EnterMovesToTheNextControlExceptInGridsAndMemos) {
    list->first();
    whileShown([&] {
        window->DBEdit1->setFocus();
        // In an edit, Enter moves the focus to the next control.
        QTest::keyClick(window->DBEdit1, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), window->DBEdit2);
        window->DBMemo1->setFocus();
        // In a memo, Enter stays in the memo.
        QTest::keyClick(window->DBMemo1, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), window->DBMemo1);
        window->DBGrid1->setFocus();
        window->DBGrid1->setSelectedIndex(2);
        // In a grid, Enter moves the selection and keeps the focus: from index 2 the selection
        // goes to 0.
        QTest::keyClick(window->DBGrid1, Qt::Key_Return);
        EXPECT_EQ(window->DBGrid1->selectedIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), window->DBGrid1);
    });
    window->AlteraRegistro(*list);
}

}  // namespace
