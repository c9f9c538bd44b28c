// The occurrence detail window's lookups and its page of permitted users, driven through the
// loaded module's Ex_F_OcorrenciaPagar on the demo database: F3 and the lookup buttons on
// the commitment and history codes, the users offered, added and deleted.

#include "occurrence_register_fixture.h"

#include "core/db/query.h"
#include "core/ui/db_check_box.h"
#include "core/ui/db_edit.h"
#include "core/ui/db_text.h"
#include "core/ui/page_control.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace nexor;

namespace {

const QString kLookup = QStringLiteral("F_PesquisaGlobal");

// The column of every row the grid lists (every row fetched), in the grid's order.
QStringList column(QTableView &grid, int index) {
    QAbstractItemModel &model = *grid.model();
    while (model.canFetchMore({})) model.fetchMore({});
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row) values << model.index(row, index).data().toString();
    return values;
}

QStringList sorted(QStringList values) {
    values.sort();
    return values;
}

// The user's word typed in the lookup and searched with Enter, which also puts the focus on
// the list.
void search(QWidget &lookup, const QString &word) {
    auto &box = child<QLineEdit>(lookup, "Word_Search");
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, word);
    QTest::keyClick(&box, Qt::Key_Return);
}

// The window's shortcuts are served to the focused control: the window becomes the active one
// again (a lookup closed over it may leave none active), and the control takes the focus.
void focusOn(QWidget &control) {
    control.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(control.window()));
    control.setFocus();
    ASSERT_TRUE(control.hasFocus());
}

// Puts the grid's cursor on the row whose first column reads text.
void selectRow(QTableView &grid, const QString &text) {
    const QStringList names = column(grid, 0);
    const int row = int(names.indexOf(text));
    ASSERT_GE(row, 0) << text.toStdString() << " not in " << names.join(u',').toStdString();
    grid.setCurrentIndex(grid.model()->index(row, 0));
}

QString fieldOf(QWidget &detail, const char *name) {
    return child<db::Query>(*detail.parentWidget(), "Q_Ocorrencia_Pagar").fieldByName(QString::fromUtf8(name)).asString();
}

class OccurrenceLookupTest : public OccurrenceRegisterTest {
protected:
    QStringList usersOf(int occurrence) {
        return rows(*session, QStringLiteral("SELECT usuario FROM nexor_fin.ocorrencia_pagar_usuario "
                                             "WHERE id_ocorrencia_pagar = %1 ORDER BY usuario")
                                  .arg(occurrence));
    }
};

// The descriptions are stored in upper case: the word typed in lower case finds them.
TEST_F(OccurrenceLookupTest, F3InTheHistoryCodeFindsTheInterestHistoryByALowerCaseWord) {
    ModalScript script;
    QStringList listedAtFirst;
    QStringList found;
    QString shownDescription;
    script.then(kList, [](QWidget &list) {
        goToOccurrence(list, 9);  // history 105
        click(list, "B_Altera");
    });
    script.then(kDetail, [](QWidget &detail) {
        auto &edit = child<ui::DbEdit>(detail, "DBEdit3");
        edit.setFocus();
        QTest::keyClick(&edit, Qt::Key_F3);
    });
    script.then(kLookup, [&](QWidget &lookup) {
        auto &grid = child<QTableView>(lookup, "DBGrid1");
        listedAtFirst = column(grid, 0);
        search(lookup, QStringLiteral("juros"));
        found = column(grid, 0);
        QTest::keyClick(&grid, Qt::Key_Return);  // OK on the row under the cursor
    });
    script.then(kDetail, [&](QWidget &detail) {
        shownDescription = child<ui::DbText>(detail, "DBText3").text();
        click(detail, "B_Grava");
    });
    script.then(kList, [](QWidget &list) { click(list, "B_Sair"); });
    runModal(script);
    EXPECT_EQ(listedAtFirst.size(), 10) << "every history, before a word is typed";
    EXPECT_EQ(found, QStringList{QStringLiteral("JUROS PAGOS")});
    EXPECT_EQ(shownDescription, QStringLiteral("JUROS PAGOS"));
    EXPECT_EQ(occurrence(9).value(0).section(u'\t', 7, 7), QStringLiteral("2")) << "saved with the history picked";
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join(u'\n').toStdString();
}

// The commitments offered are the active financial ones; with the unified chart of accounts
// only those that are accounts taking entries. Cancel leaves the code as it was.
TEST_F(OccurrenceLookupTest, TheCommitmentButtonOffersTheValidCommitments) {
    const struct {
        int unifiedChart;
        QStringList codes;
    } cases[] = {
        {0, {"21101", "32101", "42", "42101", "42102", "42103"}},
        {1, {"21101", "32101", "42101", "42102", "42103"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unifiedChart);
        exec(*session, QStringLiteral("UPDATE nexor.config_nexor SET plano_contas_unificado = %1").arg(c.unifiedChart));
        ModalScript script;
        QStringList offered;
        QString afterCancel = QStringLiteral("unset");
        QStringList picked;
        script.then(kList, [](QWidget &list) {
            goToOccurrence(list, 4);  // commitment 32101
            click(list, "B_Altera");
        });
        script.then(kDetail, [](QWidget &detail) { click(detail, "SpeedButton1"); });
        script.then(kLookup, [&](QWidget &lookup) {
            offered = sorted(column(child<QTableView>(lookup, "DBGrid1"), 1));
            click(lookup, "B_Cancela");
        });
        script.then(kDetail, [&](QWidget &detail) {
            afterCancel = fieldOf(detail, "Empenho");
            click(detail, "SpeedButton1");
        });
        script.then(kLookup, [](QWidget &lookup) {
            search(lookup, QStringLiteral("multas"));
            click(lookup, "B_OK");
        });
        script.then(kDetail, [&](QWidget &detail) {
            picked = {fieldOf(detail, "Empenho"), fieldOf(detail, "Descrição Empenho")};
            dialogs.queueAnswer(ui::Answer::No);  // discard the change
            click(detail, "B_Sair");
        });
        script.then(kList, [](QWidget &list) { click(list, "B_Sair"); });
        runModal(script);
        EXPECT_EQ(offered, c.codes);
        EXPECT_EQ(afterCancel, QStringLiteral("32101"));
        EXPECT_EQ(picked, QStringList({QStringLiteral("42103"), QStringLiteral("MULTAS POR ATRASO")}));
        dialogs.clear();
    }
}

// A new occurrence is saved before its first user is listed; the lookup then offers the
// holders of the ERP's user role not yet listed. Ins in the list adds another.
TEST_F(OccurrenceLookupTest, AddingUsersSavesANewOccurrenceFirst) {
    ModalScript script;
    QStringList storedWhenLookingUp;
    QStringList offeredFirst;
    QStringList offeredThen;
    QStringList listed;
    script.then(kList, [](QWidget &list) { click(list, "B_Novo"); });
    script.then(kDetail, [](QWidget &detail) {
        typeInto(child<ui::DbEdit>(detail, "DBEdit1"), QStringLiteral("Pagamento restrito"));
        child<ui::DbCheckBox>(detail, "cbUtilizaPermissaoUsuario").click();
        child<QPushButton>(detail, "btnAdiciona").click();
    });
    script.then(kLookup, [&](QWidget &lookup) {
        storedWhenLookingUp = rows(*session, QStringLiteral("SELECT descricao, utiliza_permissao_usuario FROM "
                                                            "nexor_fin.ocorrencia_pagar WHERE id_ocorrencia_pagar = 11"));
        auto &grid = child<QTableView>(lookup, "DBGrid1");
        offeredFirst = sorted(column(grid, 0));
        selectRow(grid, QStringLiteral("OPERADOR"));
        click(lookup, "B_OK");
    });
    script.then(kDetail, [](QWidget &detail) {
        child<ui::PageControl>(detail, "pgAbas").showPage(QStringLiteral("tbsUsuario"));
        auto &grid = child<QTableView>(detail, "grdPermissaoUsuario");
        focusOn(grid);
        QTest::keyClick(&grid, Qt::Key_Insert);
    });
    script.then(kLookup, [&](QWidget &lookup) {
        offeredThen = sorted(column(child<QTableView>(lookup, "DBGrid1"), 0));
        search(lookup, QStringLiteral("cons"));
        click(lookup, "B_OK");
    });
    script.then(kDetail, [&](QWidget &detail) {
        listed = sorted(column(child<QTableView>(detail, "grdPermissaoUsuario"), 0));
        click(detail, "B_Sair");
    });
    script.then(kList, [](QWidget &list) { click(list, "B_Sair"); });
    runModal(script);
    EXPECT_EQ(storedWhenLookingUp, QStringList{QStringLiteral("Pagamento restrito\t1")});
    EXPECT_EQ(offeredFirst, QStringList({QStringLiteral("CONSULTA"), QStringLiteral("NEXOR"), QStringLiteral("OPERADOR")}))
        << "RELATORIOS does not hold the role";
    EXPECT_EQ(offeredThen, QStringList({QStringLiteral("CONSULTA"), QStringLiteral("NEXOR")}));
    EXPECT_EQ(listed, QStringList({QStringLiteral("CONSULTA"), QStringLiteral("OPERADOR")}));
    EXPECT_EQ(usersOf(11), listed);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join(u'\n').toStdString();
}

// An occurrence that cannot be saved (it has no description) gets no user: the save's error
// is shown, no lookup opens, and nothing reaches the database.
TEST_F(OccurrenceLookupTest, AFailedSaveListsNobody) {
    ModalScript script;
    QString state;
    script.then(kList, [](QWidget &list) { click(list, "B_Novo"); });
    script.then(kDetail, [](QWidget &detail) {
        child<ui::DbCheckBox>(detail, "cbUtilizaPermissaoUsuario").click();
        child<QPushButton>(detail, "btnAdiciona").click();
    });
    script.then(QStringLiteral("F_Erro"), [](QWidget &error) { error.close(); });
    script.then(kDetail, [&](QWidget &detail) {
        auto &query = child<db::Query>(*detail.parentWidget(), "Q_Ocorrencia_Pagar");
        state = query.state() == db::Query::State::Edit ? QStringLiteral("edit") : QStringLiteral("other");
        child<ui::DbCheckBox>(detail, "cbUtilizaPermissaoUsuario").click();
        dialogs.queueAnswer(ui::Answer::No);  // discard the new row
        click(detail, "B_Sair");
    });
    script.then(kList, [](QWidget &list) { click(list, "B_Sair"); });
    runModal(script);
    EXPECT_FALSE(script.seen().contains(kLookup)) << script.seen().join(u' ').toStdString();
    EXPECT_EQ(state, QStringLiteral("edit")) << "back to change what was typed";
    EXPECT_TRUE(occurrence(11).isEmpty());
    EXPECT_EQ(scalar(*session, QStringLiteral("SELECT COUNT(*) FROM nexor_fin.ocorrencia_pagar_usuario")).toInt(), 1);
}

// Deleting asks first; No keeps the user. Ctrl+Del in the list deletes too.
TEST_F(OccurrenceLookupTest, DeletingAUserAsksFirst) {
    exec(*session, QStringLiteral("INSERT INTO nexor_fin.ocorrencia_pagar_usuario VALUES (50, 'CONSULTA', 8)"));
    ModalScript script;
    QStringList listedAfterNo;
    QStringList listedAfterYes;
    script.then(kList, [](QWidget &list) {
        goToOccurrence(list, 8);  // restricted to OPERADOR, and now CONSULTA
        click(list, "B_Altera");
    });
    script.then(kDetail, [&](QWidget &detail) {
        child<ui::PageControl>(detail, "pgAbas").showPage(QStringLiteral("tbsUsuario"));
        auto &grid = child<QTableView>(detail, "grdPermissaoUsuario");
        dialogs.queueAnswer(ui::Answer::No);
        child<QPushButton>(detail, "btnExclui").click();
        listedAfterNo = column(grid, 0);
        selectRow(grid, QStringLiteral("OPERADOR"));
        focusOn(grid);
        dialogs.queueAnswer(ui::Answer::Yes);
        QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
        listedAfterYes = column(grid, 0);
        click(detail, "B_Sair");
    });
    script.then(kList, [](QWidget &list) { click(list, "B_Sair"); });
    runModal(script);
    EXPECT_EQ(dialogs.texts(), QStringList({QStringLiteral("Deseja excluir registro?"), QStringLiteral("Deseja excluir registro?")}));
    EXPECT_EQ(dialogs.shown().front().kind, ui::MessageKind::Confirmation);
    EXPECT_EQ(sorted(listedAfterNo), QStringList({QStringLiteral("CONSULTA"), QStringLiteral("OPERADOR")}));
    EXPECT_EQ(listedAfterYes, QStringList{QStringLiteral("CONSULTA")});
    EXPECT_EQ(usersOf(8), QStringList{QStringLiteral("CONSULTA")});
}

} // namespace
