// The payables-occurrence register driven through the loaded module's Ex_F_OcorrenciaPagar on
// the demo database, as the host's user meets it: the clock check, the modal and non-modal
// windows, saving and deleting through the detail window, the on-line accounting refusal and
// the permission flags.

#include "occurrence_register_fixture.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/sqlite/functions/sql_functions.h"
#include "core/ui/application.h"
#include "core/ui/db_check_box.h"
#include "core/ui/db_combo_box.h"
#include "core/ui/db_edit.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace nexor;

namespace {

// The server's clock, off the local one by some seconds, for one test.
class ServerClockOffset {
public:
    // Installs a clock for the database's SQL functions that reads the local time shifted by the
    // given seconds; the destructor clears it again with an empty function.
    explicit ServerClockOffset(qint64 seconds) {
        db::sqlite::setDatabaseClock([seconds] { return QDateTime::currentDateTime().addSecs(seconds); });
    }
    ~ServerClockOffset() { db::sqlite::setDatabaseClock({}); }
};

// The clock check allows up to three hours either way: 3 h 1 min ahead is refused with a warning
// and the list window is never shown, while 2 h 59 min behind opens the register as usual.
TEST_F(OccurrenceRegisterTest, ModalOnlyWhenTheServerClockIsWithinThreeHours) {
    {
        ServerClockOffset clock(3 * 3600 + 60);
        // No script is set up: the refused entry returns after its warning.
        module->ocorrenciaPagar(true);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Data/hora do servidor é muito diferente do computador local.")});
        EXPECT_EQ(dialogs.shown().back().kind, ui::MessageKind::Warning);
        // The refused window is only scheduled for deletion; flushing those deletions lets
        // moduleWindow find none.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(moduleWindow(kList), nullptr) << "destroyed unshown";
    }
    dialogs.clear();
    // The inner block's destructor has already cleared the first clock; this one lasts to the end
    // of the test.
    ServerClockOffset clock(-(3 * 3600 - 60));
    ModalScript script;
    QString title;
    script.then(kList, [&](QWidget &list) {
        title = list.windowTitle();
        click(list, "B_Sair");
    });
    runModal(script);
    EXPECT_EQ(title, QStringLiteral("Ocorrências Pagar"));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(moduleWindow(kList), nullptr) << "destroyed after use";
}

// Non-modal calls skip the clock check even when the clock is a day off, and each call opens its
// own list window that stays after the call returns. Closing one destroys it together with its
// detail window, and neither close makes the application ask its event loop to end.
TEST_F(OccurrenceRegisterTest, NonModalWindowsLiveUntilClosedAndEndNothing) {
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    {
        ServerClockOffset clock(24 * 3600);
        // Called twice so the test can check that the second window is a separate one, placed away
        // from the first.
        module->ocorrenciaPagar(false);
        module->ocorrenciaPagar(false);
    }
    EXPECT_TRUE(dialogs.shown().empty()) << "no clock check";
    QList<QPointer<QWidget>> lists;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == kList && w->isVisible()) lists << w;
    ASSERT_EQ(lists.size(), 2);
    EXPECT_NE(lists[0]->pos(), lists[1]->pos()) << "the second opens offset, not over the first";
    // QPointer lets the test see the detail window being deleted when its list window is closed.
    QPointer<QWidget> detail = lists[0]->findChild<QWidget *>(kDetail);
    ASSERT_TRUE(detail);
    EXPECT_GT(child<QTableView>(*lists[0], "DBGrid1").model()->rowCount(), 0);

    lists[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lists[0].isNull()) << "destroyed when closed";
    EXPECT_TRUE(detail.isNull()) << "with its detail window";
    ASSERT_FALSE(lists[1].isNull());
    lists[1]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lists[1].isNull());
    // A zero count means closing the module's last window did not emit lastWindowClosed, which can
    // make the host's loop quit.
    EXPECT_EQ(lastWindowClosed.count(), 0) << "the host's loop is not asked to end";

    ModalScript script;  // the entry is still usable
    script.then(kList, [](QWidget &list) { click(list, "B_Sair"); });
    runModal(script);
}

// Saves new occurrence 11 (the demo data holds ten). The ticked complement box stores complemento
// 1 and, for a new row, atualiza_titulo 1. The three picks are stored as single-letter codes.
TEST_F(OccurrenceRegisterTest, NewOccurrenceIsSavedWithItsDerivedCodes) {
    ModalScript script;
    script.then(kList, [](QWidget &list) { click(list, "B_Novo"); });
    script.then(kDetail, [](QWidget &detail) {
        typeInto(child<ui::DbEdit>(detail, "DBEdit1"), QStringLiteral("Juros de mora"));
        child<ui::DbCheckBox>(detail, "DBCheckBox2").click();
        EXPECT_TRUE(child<ui::DbCheckBox>(detail, "DBCheckBox3").isChecked()) << "a new row with complement updates the title";
        pick(child<ui::DbComboBox>(detail, "DBComboBox1"), QStringLiteral("Número"));
        pick(child<ui::DbComboBox>(detail, "DBComboBox2"), QStringLiteral("Mora Diária"));
        pick(child<ui::DbComboBox>(detail, "DBComboBox3"), QStringLiteral("Somar"));
        click(detail, "B_Grava");
    });
    script.then(kList, [](QWidget &list) { click(list, "B_Sair"); });
    runModal(script);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join(u'\n').toStdString();
    // The accounting box was never ticked: the field keeps its empty value.
    EXPECT_EQ(occurrence(11), QStringList{QStringLiteral("Juros de mora\t1\tN\t1\tI\tA\t\t\t\t")});
}

// Occurrence 4 stores history 3. Typing 109 makes the save fail and opens the inconsistency
// window. Afterwards the transaction is rolled back, the query stays in edit with 109 still typed,
// and the only question asked is the close question.
TEST_F(OccurrenceRegisterTest, BlockedHistoryRollsBackKeepsTheEditAndListsTheInconsistency) {
    ModalScript script;
    QString state;
    QString typedHistory;
    script.then(kList, [](QWidget &list) {
        goToOccurrence(list, 4);
        click(list, "B_Altera");
    });
    script.then(kDetail, [](QWidget &detail) {
        typeInto(child<ui::DbEdit>(detail, "DBEdit3"), QStringLiteral("109"));
        click(detail, "B_Grava");
    });
    // Closing the inconsistency list gives control back to the detail window, where the next step
    // runs.
    script.then(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"), [](QWidget &window) { window.close(); });
    script.then(kDetail, [&](QWidget &detail) {
        auto &query = child<db::Query>(*detail.parentWidget(), "Q_Ocorrencia_Pagar");
        state = query.state() == db::Query::State::Edit ? QStringLiteral("edit") : QStringLiteral("other");
        typedHistory = query.fieldByName(QStringLiteral("Histórico")).asString();
        dialogs.queueAnswer(ui::Answer::No);  // discard the change
        click(detail, "B_Sair");
    });
    script.then(kList, [](QWidget &list) { click(list, "B_Sair"); });
    runModal(script);
    EXPECT_EQ(state, QStringLiteral("edit"));
    EXPECT_EQ(typedHistory, QStringLiteral("109"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")});
    // Column 7 of the tab-joined row is id_historico, which is still 3.
    EXPECT_EQ(occurrence(4).value(0).section(u'\t', 7, 7), QStringLiteral("3")) << "rolled back";
    // No transaction is left open after the rollback.
    EXPECT_FALSE(session->database().inTransaction());
}

// A real box takes the focus from the window while it is shown, and the window gets it back
// only once it is active again: the save from the close question checks the typed history
// code all the same, and a refused code shows no description left from the code before it.
TEST_F(OccurrenceRegisterTest, TheCloseQuestionsSaveChecksTheTypedCodeAsGravaDoes) {
    QWidget box;  // stands in for the box on screen
    box.setObjectName(QStringLiteral("box"));
    // Every scripted message shows, activates and hides this widget. Each message therefore leaves
    // the detail window inactive, as a real box does.
    dialogs.onMessage = [&box](const ui::ScriptedDialogs::Shown &) {
        box.show();
        box.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        box.hide();
    };
    QString refusedDescription = QStringLiteral("(not refused)");
    ModalScript script;
    script.then(kList, [](QWidget &list) {
        goToOccurrence(list, 4);
        click(list, "B_Altera");
    });
    // Re-queues itself on zero timers until two messages are recorded: the close question and the
    // refusal of code 999. The refusal comes from a close that runs after B_Sair's click has
    // returned.
    std::function<void(QWidget &)> leave = [&](QWidget &detail) {
        if (dialogs.shown().size() < 2) {  // the delayed close has not run yet
            QTimer::singleShot(0, &detail, [&] { leave(detail); });
            return;
        }
        // An empty label shows that the refused code kept no description from the code stored
        // before it.
        refusedDescription = child<QLabel>(detail, "DBText3").text();
        dialogs.queueAnswer(ui::Answer::No);  // discard
        click(detail, "B_Sair");
    };
    script.then(kDetail, [&](QWidget &detail) {
        auto &history = child<ui::DbEdit>(detail, "DBEdit3");
        history.setFocus();
        typeInto(history, QStringLiteral("999"));
        // Yes answers the first close question, so the save runs and checks code 999.
        dialogs.queueAnswer(ui::Answer::Yes);  // save
        click(detail, "B_Sair");
        // The check runs after this step returns, so reading the result and leaving are left to
        // leave.
        QTimer::singleShot(0, &detail, [&] { leave(detail); });
    });
    script.then(kList, [](QWidget &list) { click(list, "B_Sair"); });
    runModal(script);
    dialogs.onMessage = {};
    // Three messages: the first close question, the refusal of 999, and the second close question,
    // which leave answers with No.
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                                            QStringLiteral("Histórico não cadastrado !"),
                                            QStringLiteral("Dados alterados. Deseja gravar o registro?")}));
    EXPECT_EQ(refusedDescription, QString());
    // Column 7, id_historico, keeps the stored 3.
    EXPECT_EQ(occurrence(4).value(0).section(u'\t', 7, 7), QStringLiteral("3")) << "the history as stored";
}

// Occurrence 8 cannot be deleted: the error window explains why without showing a raw ORA- code.
// The query's cached deletion is cancelled, so the list still shows all ten rows.
TEST_F(OccurrenceRegisterTest, DeletingAReferencedOccurrenceIsExplainedAndChangesNothing) {
    ModalScript script;
    QString explanation;
    bool pending = true;
    int rowsShown = 0;
    script.then(kList, [](QWidget &list) {
        goToOccurrence(list, 8);
        click(list, "B_Exclui");
    });
    // Queued before the run, for the question that B_Exclui asks first.
    dialogs.queueAnswer(ui::Answer::Yes);
    script.then(QStringLiteral("F_Erro"), [&](QWidget &error) {
        explanation = child<QPlainTextEdit>(error, "Memo1").toPlainText();
        error.close();
    });
    script.then(kList, [&](QWidget &list) {
        auto &query = child<db::Query>(list, "Q_Ocorrencia_Pagar");
        pending = query.updatesPending();
        rowsShown = child<QTableView>(list, "DBGrid1").model()->rowCount();
        click(list, "B_Sair");
    });
    runModal(script);
    EXPECT_FALSE(explanation.isEmpty());
    EXPECT_FALSE(explanation.contains(QStringLiteral("ORA-"))) << explanation.toStdString();
    EXPECT_FALSE(pending) << "the cache was cancelled";
    EXPECT_EQ(rowsShown, 10);
    // One row read back means occurrence 8 is still stored.
    EXPECT_EQ(occurrence(8).size(), 1) << "nothing deleted";
}

// Leaving an occurrence that uses user permission without a user: Sair refuses at once, the
// delayed close asks the save question and refuses again; the window stays until the box is
// unticked and that is saved too (the row was saved meanwhile).
TEST_F(OccurrenceRegisterTest, UserPermissionWithoutAUserKeepsTheDetailWindowOpen) {
    const QString refusal = QStringLiteral("Atenção! Não é permitido gravar uma instrução que \"Utiliza Permissão Usuário\" "
                                           "sem informar um usuário. Por favor, verifique!");
    const QString question = QStringLiteral("Dados alterados. Deseja gravar o registro?");
    // Answers in the order the messages come: Ok to the first refusal, Yes to the close question
    // (saving the ticked row), Ok to the second refusal, and Yes to the last close question, which
    // saves the box unticked.
    for (ui::Answer answer : {ui::Answer::Ok, ui::Answer::Yes, ui::Answer::Ok, ui::Answer::Yes}) dialogs.queueAnswer(answer);
    auto storedPermission = [this] {
        return scalar(*session, QStringLiteral("select utiliza_permissao_usuario from nexor_fin.ocorrencia_pagar "
                                               "where id_ocorrencia_pagar = 2")).toInt();
    };
    QStringList seenBeforeLeaving;
    int savedMeanwhile = -1;
    ModalScript script;
    // Both clicks are in one step. Altera's modal detail window runs its loop inside the first
    // click, so Sair runs only after that window has closed.
    script.then(kList, [](QWidget &list) {
        goToOccurrence(list, 2);
        click(list, "B_Altera");
        click(list, "B_Sair");
    });
    script.then(kDetail, [](QWidget &detail) {
        // With the box ticked and no user listed, Sair is refused at once.
        child<ui::DbCheckBox>(detail, "cbUtilizaPermissaoUsuario").click();
        click(detail, "B_Sair");
    });
    std::function<void(QWidget &)> leave = [&](QWidget &detail) {
        // Waits for three messages: the refusal, the close question and the second refusal.
        if (dialogs.shown().size() < 3) {  // the delayed close has not run yet
            QTimer::singleShot(0, &detail, [&] { leave(detail); });
            return;
        }
        seenBeforeLeaving = dialogs.texts();
        // Reading the stored flag here shows that the Yes answer already saved the ticked box.
        savedMeanwhile = storedPermission();
        // Unticking and leaving brings the fourth message, the close question, whose queued Yes
        // saves the flag back to 0.
        child<ui::DbCheckBox>(detail, "cbUtilizaPermissaoUsuario").click();
        click(detail, "B_Sair");
    };
    // Queued as the second detail step, because the window stays open after the refusals.
    script.then(kDetail, leave);
    runModal(script);
    EXPECT_EQ(seenBeforeLeaving, (QStringList{refusal, question, refusal}));
    EXPECT_EQ(savedMeanwhile, 1) << "saved by the answer Yes before the second refusal";
    EXPECT_EQ(dialogs.texts().mid(3), QStringList{question});
    EXPECT_EQ(storedPermission(), 0);
}

// CONSULTA may insert but not update, so leaving the detail window asks nothing: a new
// occurrence the database refused (it has no description) goes with the window and leaves no
// row behind in the list.
TEST_F(OccurrenceRegisterTest, ARefusedNewOccurrenceLeftWithEscLeavesNoRowInTheList) {
    // Restarts the fixture as CONSULTA: this TearDown drops the module set up for NEXOR, and the
    // test framework runs TearDown again at the end.
    TearDown();
    start(QStringLiteral("CONSULTA"));
    ModalScript script;
    int rowsShown = -1;
    bool pending = true;
    script.then(kList, [](QWidget &list) { click(list, "B_Novo"); });
    // Saving with no description makes the database refuse the row, which opens the error window.
    script.then(kDetail, [](QWidget &detail) { click(detail, "B_Grava"); });
    script.then(QStringLiteral("F_Erro"), [](QWidget &error) { error.close(); });
    // Esc leaves the window without the save question, since this user may not update.
    script.then(kDetail, [](QWidget &detail) { QTest::keyClick(&detail, Qt::Key_Escape); });
    script.then(kList, [&](QWidget &list) {
        rowsShown = child<QTableView>(list, "DBGrid1").model()->rowCount();
        pending = child<db::Query>(list, "Q_Ocorrencia_Pagar").updatesPending();
        click(list, "B_Sair");
    });
    runModal(script);
    // Ten rows: the refused new row is gone from the list, and no change is left pending.
    EXPECT_EQ(rowsShown, 10);
    EXPECT_FALSE(pending);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(occurrence(11).isEmpty());
}

// Each user gets a newly loaded module. The list window's Alter caption and the enabled state of
// insert and delete are checked. For the view-only user, the detail window of occurrence 4 is
// opened to check that nothing in it can change data.
TEST_F(OccurrenceRegisterTest, PermissionFlagsOfTheUser) {
    const struct {
        const char *user;
        const char *alterCaption;
        bool mayInsert;
        bool mayDelete;
        bool viewOnly;  // Alter opens the read-only view
    } cases[] = {
        {"NEXOR", "&Altera", true, true, false},
        {"CONSULTA", "&Visualiza", true, true, true},
        {"OPERADOR", "&Altera", false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        TearDown();
        start(QString::fromLatin1(c.user));
        // Read before the run and compared after it, to show that the view changed nothing.
        const QStringList storedBefore = occurrence(4);
        ModalScript script;
        script.then(kList, [&](QWidget &list) {
            EXPECT_EQ(child<QToolButton>(list, "B_Altera").text(), QString::fromLatin1(c.alterCaption));
            EXPECT_EQ(child<QToolButton>(list, "B_Novo").isEnabled(), c.mayInsert);
            EXPECT_EQ(child<QAction>(list, "Novo1").isEnabled(), c.mayInsert);
            EXPECT_EQ(child<QToolButton>(list, "B_Exclui").isEnabled(), c.mayDelete);
            EXPECT_EQ(child<QAction>(list, "Exclui1").isEnabled(), c.mayDelete);
            if (c.viewOnly) {
                goToOccurrence(list, 4);  // accounted: its lookups are offered to those who may change it
                click(list, "B_Altera");
            }
            click(list, "B_Sair");
        });
        // Only the view-only case adds a detail step. In the other cases the list step alone
        // finishes the script.
        if (c.viewOnly)
            script.then(kDetail, [](QWidget &detail) {
                auto &description = child<ui::DbEdit>(detail, "DBEdit1");
                const QString stored = description.text();
                typeInto(description, QStringLiteral("Apenas olhando"));
                // The edit refuses the typed keys, so its text stays the stored description.
                EXPECT_EQ(description.text(), stored) << "no typing taken";
                for (const char *lookup : {"SpeedButton1", "SpeedButton2"})
                    EXPECT_FALSE(child<QToolButton>(detail, lookup).isEnabled()) << lookup;
                EXPECT_FALSE(child<ui::DbCheckBox>(detail, "DBCheckBox5").isEnabled());
                EXPECT_FALSE(child<QToolButton>(detail, "B_Grava").isEnabled());
                EXPECT_FALSE(child<QToolButton>(detail, "B_Novo").isEnabled());
                EXPECT_TRUE(child<QAction>(detail, "Sair1").isEnabled());
                click(detail, "B_Sair");
            });
        runModal(script);
        EXPECT_TRUE(dialogs.shown().empty()) << "nothing asked on leaving the view";
        // Occurrence 1's stored description reads the same under every user.
        EXPECT_EQ(occurrence(1).value(0).section(u'\t', 0, 0), QStringLiteral("Aviso de cobrança recebido"));
        EXPECT_EQ(occurrence(4), storedBefore);
    }
}

} // namespace
