/*
 * Tests the data-aware controls, bound through one DataSource to a cached-updates Query on a
 * two-row table. The controls show the current row and follow it. A user edit is written to the
 * field only on a real exit, meaning the focus goes to another control of the same window, or just
 * before a post. Exit, change, click and key-down handlers must run at set points. Before each
 * test the DataControls fixture builds and opens the query, binds the controls and shows the form
 * as the active window. Errors the handlers raise reach the application's error handler and are
 * collected in errors. Two parameterized suites repeat the checks over each editing control and
 * over each focus loss that is no exit.
 */
#include "core/db/data_source.h"
#include "core/db/db_fixture.h"
#include "core/errors.h"
#include "core/ui/application.h"
#include "core/ui/db_check_box.h"
#include "core/ui/db_combo_box.h"
#include "core/ui/db_edit.h"
#include "core/ui/db_memo.h"
#include "core/ui/db_radio_group.h"
#include "core/ui/db_text.h"
#include "core/ui/form.h"
#include "core/ui/popup_menu.h"
#include "core/ui/scripted_dialogs.h"
#include "support/event_wait.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

using namespace nexor::ui;
using nexor::db::Query;
using nexor::testing::eventually;

namespace {

// A window with one control of each data-aware kind on a row of occurrences, and a plain edit
// to take the focus to.
class DataControls : public DbFixture {
public:
    void SetUp() override {
        DbFixture::SetUp();
        // Row 1 holds OPERACAO 'C' and COMPLEMENTO '1', so the radio shows index 1 and the box is
        // ticked. Row 2 holds 'D' and '0', so the radio shows index 0 and the box is clear.
        exec({"CREATE TABLE OCORRENCIA (ID NUMBER(10) PRIMARY KEY, DESCRICAO VARCHAR2(40), TIPO VARCHAR2(20), "
              "OPERACAO VARCHAR2(1), COMPLEMENTO VARCHAR2(1), VALOR NUMBER(10), NOTA VARCHAR2(200))",
              "INSERT INTO OCORRENCIA VALUES (1, 'Juros', 'Data', 'C', '1', 5, 'primeira')",
              "INSERT INTO OCORRENCIA VALUES (2, 'Multa', 'Número', 'D', '0', 7, 'segunda')"});
        query.setSqlText("SELECT * FROM OCORRENCIA ORDER BY ID");
        // With cached updates on, the tests expect post() to succeed and leave the query in
        // Browse.
        query.setCachedUpdates(true);
        query.open();
        source.setDataSet(&query);

        bind(edit, "DESCRICAO");
        bind(value, "VALOR");
        bind(memo, "NOTA");
        bind(text, "DESCRICAO");
        // A field value that is not among these items shows no item, so the current index is -1.
        combo->setItems({"Data", "Número", "Caracter"});
        bind(combo, "TIPO");
        radio->setItems({"Débito", "Crédito"});
        // Values pair with items by position, so 'D' selects item 0 and 'C' selects item 1.
        radio->setValues({"D", "C"});
        radio->setColumns(2);
        bind(radio, "OPERACAO");
        check->setText("Complemento");
        bind(check, "COMPLEMENTO");
        auto *layout = new QVBoxLayout(&form);
        for (QWidget *control : std::initializer_list<QWidget *>{edit, value, memo, text, combo, radio, check, other})
            layout->addWidget(control);

        // Errors from handlers that run under the form's guard are collected here, so tests can
        // check what was reported.
        application.setErrorHandler([this](QObject *, const nexor::Error &error) { errors << error.message(); });
        form.show();
        QApplication::setActiveWindow(&form);
        // The focus tests need the form to be the active window. The ASSERT stops the test if the
        // form never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    void TearDown() override {
        query.close();
        DbFixture::TearDown();
    }

    template <class Control>
    void bind(Control *control, const char *field) {
        control->setDataSource(&source);
        control->setDataField(QString::fromLatin1(field));
    }

    // Reads what the query holds, not what a control shows. Tests compare the two to see whether a
    // write has happened.
    QString stored(const char *field) { return query.fieldByName(QString::fromLatin1(field)).asString(); }
    // TabFocusReason makes the move look like a user tabbing away.
    void leaveTo(QWidget *next) { next->setFocus(Qt::TabFocusReason); }

    Application application;
    // The form is built on the application, so errors raised on it reach the handler installed in
    // SetUp. The controls below are created with the form as parent, so the form must be declared
    // before them.
    Form form{application};
    Query query;
    nexor::db::DataSource source;
    DbEdit *edit = new DbEdit(&form);
    DbEdit *value = new DbEdit(&form);
    DbMemo *memo = new DbMemo(&form);
    DbText *text = new DbText(&form);
    DbComboBox *combo = new DbComboBox(&form);
    DbRadioGroup *radio = new DbRadioGroup(&form);
    DbCheckBox *check = new DbCheckBox(&form);
    QLineEdit *other = new QLineEdit(&form);
    QStringList errors;
};

TEST_F(DataControls, ShowTheRowAndFollowIt) {
    EXPECT_EQ(edit->text(), "Juros");
    EXPECT_EQ(memo->toPlainText(), "primeira");
    EXPECT_EQ(text->text(), "Juros");
    EXPECT_EQ(combo->currentText(), "Data");
    EXPECT_EQ(radio->itemIndex(), 1);
    EXPECT_TRUE(check->isChecked());
    query.next();
    EXPECT_EQ(edit->text(), "Multa");
    EXPECT_EQ(combo->currentText(), "Número");
    EXPECT_EQ(radio->itemIndex(), 0);
    EXPECT_FALSE(check->isChecked());
    query.edit();
    query.fieldByName("TIPO").setAsString("Outro");
    EXPECT_EQ(combo->currentIndex(), -1) << "a text that is no item shows no item";
    query.fieldByName("DESCRICAO").setAsString("Mora");
    EXPECT_EQ(text->text(), "Mora");
    // Closing the query clears what the bound controls show: the edit becomes empty and the radio
    // shows no item.
    query.close();
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(radio->itemIndex(), -1);
}

// Each editing control: a user change, and what the field holds once it reaches it.
struct UserChange {
    const char *name;
    const char *field;
    // For the radio group, the focus goes to one of its buttons while the handlers belong to the
    // group, so the two are looked up separately.
    std::function<QWidget *(DataControls &)> control;  // where the user works
    std::function<EditHandlers *(DataControls &)> handlers;
    std::function<void(QWidget *)> change;
    // Each written value differs from what row 1 holds, so the check that nothing is written
    // before the exit is meaningful.
    const char *written;
};

class EditingControls : public DataControls, public ::testing::WithParamInterface<UserChange> {};

TEST_P(EditingControls, WriteTheUserChangeOnExitNeverBefore) {
    const UserChange &row = GetParam();
    QWidget *control = row.control(*this);
    int exits = 0;
    row.handlers(*this)->setOnExit([&] {
        ++exits;
        // Running the check inside the handler proves the field was written first.
        EXPECT_EQ(stored(row.field), row.written) << "the field is written before the exit handler runs";
    });
    query.edit();
    control->setFocus(Qt::TabFocusReason);
    row.change(control);
    EXPECT_NE(stored(row.field), row.written) << "written before the exit";
    leaveTo(other);
    EXPECT_EQ(stored(row.field), row.written);
    EXPECT_EQ(exits, 1);
}

TEST_P(EditingControls, WriteThePendingChangeBeforeThePost) {
    const UserChange &row = GetParam();
    QWidget *control = row.control(*this);
    query.edit();
    control->setFocus(Qt::TabFocusReason);
    row.change(control);
    query.post();
    EXPECT_EQ(query.state(), Query::State::Browse);
    EXPECT_EQ(stored(row.field), row.written);
}

// No edit() is called here. Moving away and back reloads row 1 into the controls and drops the
// user's change, so leaving afterwards writes nothing and the query stays in Browse.
TEST_P(EditingControls, DropThePendingChangeWhenTheRowChanges) {
    const UserChange &row = GetParam();
    QWidget *control = row.control(*this);
    control->setFocus(Qt::TabFocusReason);
    row.change(control);
    query.next();
    query.prior();
    leaveTo(other);
    EXPECT_EQ(query.state(), Query::State::Browse);
    EXPECT_NE(stored(row.field), row.written);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EditingControls,
    ::testing::Values(
        UserChange{"Edit", "DESCRICAO", [](DataControls &t) -> QWidget * { return t.edit; },
                   [](DataControls &t) -> EditHandlers * { return t.edit; },
                   [](QWidget *w) { QTest::keyClicks(w, "!"); }, "Juros!"},
        UserChange{"Memo", "NOTA", [](DataControls &t) -> QWidget * { return t.memo; },
                   [](DataControls &t) -> EditHandlers * { return t.memo; },
                   [](QWidget *w) {
                       // Ctrl+End puts the cursor after the last character, so the "!" appends:
                       // "primeira" becomes "primeira!".
                       QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
                       QTest::keyClicks(w, "!");
                   },
                   "primeira!"},
        UserChange{"ComboBox", "TIPO", [](DataControls &t) -> QWidget * { return t.combo; },
                   [](DataControls &t) -> EditHandlers * { return t.combo; },
                   [](QWidget *w) { QTest::keyClick(w, Qt::Key_Down); }, "Número"},
        UserChange{"RadioGroup", "OPERACAO", [](DataControls &t) -> QWidget * { return t.radio->button(1); },
                   [](DataControls &t) -> EditHandlers * { return t.radio; },
                   [](QWidget *w) { QTest::keyClick(w, Qt::Key_Left); }, "D"}),
    [](const ::testing::TestParamInfo<UserChange> &info) { return std::string(info.param.name); });

// A focus loss that is no exit: to a popup, to another window, to a modal box.
struct FocusLoss {
    const char *name;
    std::function<void(DataControls &)> cause;
};

class FocusLossWithoutExit : public DataControls, public ::testing::WithParamInterface<FocusLoss> {};

TEST_P(FocusLossWithoutExit, NeitherWritesNorRunsTheExitHandler) {
    int exits = 0;
    edit->setOnExit([&] { ++exits; });
    query.edit();
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, "!");
    // The cause must take the focus off the edit without counting as an exit.
    GetParam().cause(*this);
    EXPECT_EQ(stored("DESCRICAO"), "Juros");
    EXPECT_EQ(exits, 0);
    // Coming back and leaving for another control is the exit.
    QApplication::setActiveWindow(&form);
    edit->setFocus(Qt::OtherFocusReason);
    leaveTo(other);
    EXPECT_EQ(stored("DESCRICAO"), "Juros!");
    EXPECT_EQ(exits, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FocusLossWithoutExit,
    ::testing::Values(FocusLoss{"PopupMenu",
                                [](DataControls &t) {
                                    PopupMenu menu(t.edit);
                                    menu.addItem("Item1", "&Item", {}, {});
                                    menu.popup(t.edit->mapToGlobal(QPoint(2, 2)));
                                    // The focus loss is real only once the menu is visible, so the
                                    // test waits for that before closing it.
                                    ASSERT_TRUE(eventually([&] { return menu.isVisible(); })) << "the menu opens";
                                    menu.close();
                                }},
                      FocusLoss{"AnotherWindow",
                                [](DataControls &) {
                                    // The other window is local, so it is destroyed when the
                                    // lambda returns and the form can become active again.
                                    QWidget elsewhere;
                                    auto *field = new QLineEdit(&elsewhere);
                                    elsewhere.show();
                                    QApplication::setActiveWindow(&elsewhere);
                                    field->setFocus();
                                    ASSERT_TRUE(eventually([&] { return elsewhere.isActiveWindow(); }))
                                        << "the other window becomes active";
                                }},
                      FocusLoss{"ModalBox",
                                [](DataControls &t) {
                                    QDialog box(&t.form);
                                    auto *button = new QLineEdit(&box);
                                    box.setModal(true);
                                    box.show();
                                    button->setFocus(Qt::OtherFocusReason);
                                    // Hiding the modal box lets the form take the focus back later
                                    // in the test.
                                    box.hide();
                                }}),
    [](const ::testing::TestParamInfo<FocusLoss> &info) { return std::string(info.param.name); });

TEST_F(DataControls, AnExitHandlerCanBeDetachedAndPutBack) {
    int exits = 0;
    edit->setOnExit([&] { ++exits; });
    // onExit hands back the installed handler so it can be put back later. With no handler set,
    // the exit still happens but nothing counts it.
    const ExitHandler saved = edit->onExit();
    edit->setOnExit({});
    edit->setFocus(Qt::TabFocusReason);
    edit->clearFocus();  // code taking the focus away is an exit: the edit still writes
    EXPECT_EQ(exits, 0);
    edit->setOnExit(saved);
    edit->setFocus(Qt::TabFocusReason);
    edit->clearFocus();
    EXPECT_EQ(exits, 1);
}

// First part: End then "9" turns "5" into "59". The write succeeds, then the handler's throw
// reaches the error list. Second part: "abc" cannot go into the number field. One error is
// reported, the exit handler is skipped, the focus returns to the control and the change stays
// pending.
TEST_F(DataControls, AnExitHandlerErrorGoesToTheGuardAndAValueTheFieldRefusesKeepsTheFocus) {
    int exits = 0;
    value->setOnExit([&] {
        ++exits;
        throw nexor::Error("Valor recusado");
    });
    query.edit();
    value->setFocus(Qt::TabFocusReason);
    QTest::keyClick(value, Qt::Key_End);
    QTest::keyClicks(value, "9");
    leaveTo(other);
    EXPECT_EQ(errors, QStringList({"Valor recusado"}));
    EXPECT_EQ(stored("VALOR"), "59");

    errors.clear();
    value->setFocus(Qt::TabFocusReason);
    value->selectAll();
    QTest::keyClicks(value, "abc");
    leaveTo(other);
    EXPECT_EQ(errors.size(), 1) << "the field refuses text in a number column";
    EXPECT_EQ(exits, 1) << "no exit handler after a refused write";
    // Polled because the focus may come back only after more events are handled.
    EXPECT_TRUE(eventually([&] { return QApplication::focusWidget() == value; })) << "the refused control takes the focus back";
    EXPECT_TRUE(value->isModified()) << "the change stays pending";
}

// The pending text is written just before the post, and the field refuses it. post() throws, the
// query stays in Edit with VALOR still 5, and nothing reaches the error handler.
TEST_F(DataControls, AValueTheFieldRefusesStopsThePost) {
    query.edit();
    value->setFocus(Qt::TabFocusReason);
    value->selectAll();
    QTest::keyClicks(value, "abc");
    EXPECT_ANY_THROW(query.post());
    EXPECT_EQ(query.state(), Query::State::Edit);
    EXPECT_EQ(stored("VALOR"), "5");
    EXPECT_TRUE(errors.isEmpty()) << "the error belongs to whoever posts";
}

// The edit's exit handler puts the focus back and ends quietly with SilentAbort. Value must never
// receive an exit, and nothing must be reported as an error.
TEST_F(DataControls, AnExitHandlerThatTakesTheFocusBackLeavesTheNextControlUnvisited) {
    int valueExits = 0;
    edit->setOnExit([&] {
        edit->setFocus();
        throw nexor::SilentAbort();
    });
    value->setOnExit([&] { ++valueExits; });
    edit->setFocus(Qt::TabFocusReason);
    leaveTo(value);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(valueExits, 0);
    EXPECT_TRUE(errors.isEmpty());
}

// "Número/Data" shows the handler ran after the combo's text changed but before the field was
// written. Setting the field by code, cancelling and moving rows must not call it at all.
TEST_F(DataControls, TheDropDownChangeHandlerRunsOnlyWhenTheUserPicksBeforeTheFieldIsWritten) {
    QStringList seen;
    combo->setOnChange([&] { seen << combo->currentText() + "/" + stored("TIPO"); });
    query.edit();
    query.fieldByName("TIPO").setAsString("Caracter");
    query.cancel();
    query.next();
    EXPECT_TRUE(seen.isEmpty()) << "field and row changes are no pick";
    query.prior();
    query.edit();
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(seen, QStringList({"Número/Data"}));
}

// Moving focus and clicking between the buttons of one group changes only what is shown. The field
// gets "D" only when the focus leaves the whole group.
TEST_F(DataControls, MovingBetweenTheItemsOfARadioGroupIsNoExit) {
    int exits = 0;
    radio->setOnExit([&] { ++exits; });
    query.edit();
    radio->button(1)->setFocus(Qt::TabFocusReason);
    radio->button(0)->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(radio->button(0), Qt::LeftButton);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(stored("OPERACAO"), "C");
    leaveTo(other);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(stored("OPERACAO"), "D");
}

// Three items in two columns fill downward: items 0 and 1 go in the first column, and item 2
// starts the second column level with item 0.
TEST_F(DataControls, RadioItemsRunDownTheColumns) {
    radio->setItems({"A", "B", "C"});
    radio->setColumns(2);
    ASSERT_TRUE(eventually([&] { return radio->button(2)->isVisible(); })) << "the third item shows";
    // Forces the layout to set geometry now, so the positions below are final.
    radio->layout()->activate();
    EXPECT_EQ(radio->button(0)->x(), radio->button(1)->x());
    EXPECT_LT(radio->button(0)->y(), radio->button(1)->y());
    EXPECT_GT(radio->button(2)->x(), radio->button(0)->x());
    EXPECT_EQ(radio->button(2)->y(), radio->button(0)->y());
}

// Trace: a code untick gives "0/1", showing the display changed but the field did not. A repeat
// untick changes nothing. Two user clicks give "1/1" and then "0/0". Setting the field to "1" by
// code gives "1/1". The cancel restores '1', which is already shown, so there is no click. Moving
// to row 2 gives "0/0", for five clicks in all.
TEST_F(DataControls, TheCheckBoxClickHandlerRunsOnEveryDisplayedChange) {
    QStringList clicks;
    check->setOnClick([&] { clicks << QString("%1/%2").arg(check->isChecked()).arg(stored("COMPLEMENTO")); });
    query.edit();
    check->setChecked(false);  // by code: the display only
    EXPECT_EQ(clicks, QStringList({"0/1"}));
    check->setChecked(false);
    EXPECT_EQ(clicks.size(), 1) << "no change, no click";
    check->click();  // the user: the field too
    EXPECT_EQ(clicks.last(), "1/1");
    check->click();
    EXPECT_EQ(clicks.last(), "0/0");
    query.fieldByName("COMPLEMENTO").setAsString("1");  // the field changed by code
    EXPECT_EQ(clicks.last(), "1/1");
    query.cancel();
    query.next();  // another row
    EXPECT_EQ(clicks.last(), "0/0");
    EXPECT_EQ(clicks.size(), 5);
}

TEST_F(DataControls, CheckBoxHandlersMayReenterEachOtherWhileHidden) {
    // The window's chain: unticking the first unticks the second, whose handler looks at both.
    auto *second = new DbCheckBox(&form);
    second->setChecked(true);
    QStringList trail;
    second->setOnClick([&] { trail << QString("second %1 %2").arg(check->isChecked()).arg(second->isChecked()); });
    check->setOnClick([&] {
        trail << QString("first %1").arg(check->isChecked());
        if (!check->isChecked()) second->setChecked(false);
    });
    // With the window hidden, both handlers must still run, the first calling into the second.
    form.hide();
    query.edit();
    query.fieldByName("COMPLEMENTO").setAsString("0");
    EXPECT_EQ(trail, QStringList({"first 0", "second 0 0"}));
}

// The handler sees every key before the edit does. Accepting X consumes it, so typing "axb" leaves
// "ab".
TEST_F(DataControls, AKeyDownHandlerSeesTheKeyFirstAndMayConsumeIt) {
    QList<int> keys;
    edit->setOnKeyDown([&](QKeyEvent *event) {
        keys << event->key();
        if (event->key() == Qt::Key_X) event->accept();
    });
    edit->setFocus(Qt::TabFocusReason);
    edit->setText("");
    QTest::keyClicks(edit, "axb");
    EXPECT_EQ(keys, QList<int>({Qt::Key_A, Qt::Key_X, Qt::Key_B}));
    EXPECT_EQ(edit->text(), "ab");
}

} // namespace
