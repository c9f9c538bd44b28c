/*
 * End-to-end tests of how the loaded module reports a failure thrown inside one of its event
 * handlers. SetUp opens the demo database, loads the module and hands it the session through
 * DBSync; each test then runs a handler through the module's Application::guard inside handle.
 * While guard blocks, a zero-interval timer polls for the active modal dialog. It records the
 * dialog's name, title, memo text and labels, lets the test inspect it, and closes it. The tests
 * then check which window appeared, what it showed or copied, and which database effects remained.
 */
#include "loaded_module.h"

#include "core/db/query.h"
#include "core/errors.h"
#include "core/ui/application.h"
#include "core/ui/scripted_dialogs.h"
#include "core/ui/toolkit_grid_footer.h"
#include "core/ui/toolkit_grid_view.h"
#include "support/erp_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace nexor;

namespace {

// What the user saw in a modal window of the module, read while it was open.
struct SeenWindow {
    QString name;
    QString title;
    // Text of the child named Memo1; left empty when the dialog has no such child.
    QString text;
    // Text of every QLabel under the dialog, in findChildren order.
    QStringList labels;
};

class ErrorReportingTest : public ErpFixture {
protected:
    void SetUp() override {
        useTestDeployment();
        session = &open(demoDatabase());
        module = std::make_unique<LoadedModule>();
        // DBSync runs before the application is read, so guard reports through the module's error
        // windows rather than a plain message.
        module->dbSync(session->handle());
        app = moduleApplication();
        ASSERT_NE(app, nullptr);
    }
    void TearDown() override {
        // The module is released through its destructor (LibExit, then unload) before the fixture
        // tears down the session it was handed.
        module.reset();
        ErpFixture::TearDown();
    }

    // Runs an event handler of a module window; every modal window it opens is read by
    // `look` and then closed as a user would.
    std::vector<SeenWindow> handle(const std::function<void()> &handler,
                                   const std::function<void(QDialog &)> &look = {}) {
        std::vector<SeenWindow> seen;
        std::function<void()> watch = [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // Ticks with no modal dialog open do nothing, so polling continues until one appears.
            if (!dialog) return;
            SeenWindow window{dialog->objectName(), dialog->windowTitle(), {}, {}};
            if (auto *memo = dialog->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))) window.text = memo->toPlainText();
            for (auto *label : dialog->findChildren<QLabel *>()) window.labels << label->text();
            seen.push_back(window);
            if (look) look(*dialog);
            // Closing ends the modal window so guard can return; without it the handler call would
            // never finish.
            dialog->close();
        };
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, watch);
        // A zero interval fires whenever the event loop is idle, including the nested loop a modal
        // window runs, so each dialog is read while it is still open.
        watcher.start(0);
        app->guard(nullptr, handler);
        watcher.stop();
        // Flushes deleteLater requests so windows the module disposed of are really destroyed
        // before a test checks for them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return seen;
    }

    // Builds a handler that throws nexor::Error with the message unchanged, so tests feed raw
    // texts such as ORA- prefixed ones straight to the reporting code.
    static std::function<void()> failWith(const QString &message) {
        return [message] { throw Error(message); };
    }

    // Inserts a payable occurrence flagged for accounting; the online-accounting test expects this
    // insert to make the module list one inconsistency.
    static void insertAccountedOccurrence() {
        db::Query q;
        q.setSqlText(QStringLiteral("INSERT INTO nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, "
                                    "contabilizar, id_historico) VALUES (900, 'Ocorrência bloqueada', 1, 1, 9)"));
        q.execSql();
    }

    // Rows currently in the accounting-inconsistency table; the tests expect zero once the module
    // has finished.
    int inconsistencies() {
        return scalar(*session, QStringLiteral("select count(*) from nexor_fis.inconsistencia_contabilizacao")).toInt();
    }

    erp::ErpSession *session = nullptr;
    std::unique_ptr<LoadedModule> module;
    ui::Application *app = nullptr;
};

// The darkest colour a control draws: its text's.
QColor darkestInk(QWidget &widget) {
    // Renders the widget off-screen and keeps the pixel with the lowest qGray; because the scan
    // starts from white, a blank widget yields white.
    const QImage image = widget.grab().toImage();
    QColor darkest = Qt::white;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < qGray(darkest.rgb())) darkest = image.pixelColor(x, y);
    return darkest;
}

// A failing insert into empresa must give the F_Erro dialog with a non-empty memo and without the
// raw ORA-00001 code. Memo and OK-button text must be navy: blue above both red and green by more
// than 60, e.g. #000080 passes with 128 > 0 + 60, black fails.
TEST_F(ErrorReportingTest, ADatabaseErrorIsExplainedInTheErrorDialog) {
    QColor memoInk;
    QColor buttonInk;
    const auto seen = handle(
        [] {
            db::Query q;
            q.setSqlText(QStringLiteral("insert into nexor_fis.empresa (codigo_empresa, razao_social) values (1, 'Outra')"));
            q.execSql();
        },
        [&](QDialog &dialog) {
            memoInk = darkestInk(*dialog.findChild<QPlainTextEdit *>(QStringLiteral("Memo1")));
            buttonInk = darkestInk(*dialog.findChild<QToolButton *>(QStringLiteral("SpeedButton1")));
        });
    for (const QColor &ink : {memoInk, buttonInk}) {
        EXPECT_GT(ink.blue(), ink.red() + 60) << "navy, not black: " << ink.name().toStdString();
        EXPECT_GT(ink.blue(), ink.green() + 60) << ink.name().toStdString();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, QStringLiteral("F_Erro"));
    EXPECT_FALSE(seen[0].text.isEmpty());
    EXPECT_FALSE(seen[0].text.contains(QStringLiteral("ORA-00001"))) << seen[0].text.toStdString();
}

// Only the upper-case CTB_ONLINE marker is special; in lower case the ordinary F_Erro dialog shows
// the message with its ORA-20100: prefix stripped.
TEST_F(ErrorReportingTest, TheMarkerInLowerCaseIsAnOrdinaryError) {
    const auto seen = handle(failWith(QStringLiteral("ORA-20100: ctb_online: conta inexistente")));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, QStringLiteral("F_Erro"));
    EXPECT_EQ(seen[0].text, QStringLiteral("ctb_online: conta inexistente"));
}

// The copied text is the shown message and then the raw one, each under a header, joined by CRLF.
// A two-line shown message gets CRLF breaks while the technical text keeps its LF, and a null
// message still yields both headers with empty bodies.
TEST_F(ErrorReportingTest, CopyingGivesTheShownAndTheTechnicalTexts) {
    const struct {
        const char *title;
        QString raw;
        QString clipboard;
    } cases[] = {
        {"one line", QStringLiteral("ORA-20001: Valor inválido"),
         QStringLiteral("****** Mensagem Exibida ******\r\nValor inválido\r\n\r\n****** Mensagem Técnica ******\r\n"
                        "ORA-20001: Valor inválido\r\n")},
        {"two lines", QStringLiteral("ORA-20001: Primeira\nSegunda"),
         QStringLiteral("****** Mensagem Exibida ******\r\nPrimeira\r\nSegunda\r\n\r\n****** Mensagem Técnica ******\r\n"
                        "ORA-20001: Primeira\nSegunda\r\n")},
        {"converted to null", QString(),
         QStringLiteral("****** Mensagem Exibida ******\r\n\r\n\r\n****** Mensagem Técnica ******\r\n\r\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        QApplication::clipboard()->clear();
        handle(failWith(c.raw), [](QDialog &dialog) {
            dialog.findChild<QAction *>(QStringLiteral("Copiarinformaestcnicas1"))->trigger();
        });
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard);
    }
}

// Clicking SpeedButton1 must both hide the dialog and accept it.
TEST_F(ErrorReportingTest, TheOkButtonClosesTheDialog) {
    bool closedByButton = false;
    handle(failWith(QStringLiteral("Falha")), [&](QDialog &dialog) {
        dialog.findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->click();
        closedByButton = !dialog.isVisible() && dialog.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(closedByButton);
}

// The CTB_ONLINE failure opens the inconsistency window instead of F_Erro; its grid footer counts
// the rows, the table is emptied afterwards and the window is destroyed.
TEST_F(ErrorReportingTest, OnlineAccountingErrorListsTheInconsistencies) {
    QString total;
    const auto seen = handle(insertAccountedOccurrence, [&](QDialog &window) {
        auto *grid = window.findChild<ui::ToolkitGridView *>(QStringLiteral("cxGrid1DBTableView1"));
        if (grid) total = grid->footer()->text(0);
    });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, QStringLiteral("Inconsistências Contábeis"));
    EXPECT_EQ(total, QStringLiteral("Total:1"));
    EXPECT_EQ(inconsistencies(), 0) << "the zera block ran";
    EXPECT_EQ(moduleWindow(QStringLiteral("F_ProcessarContabilizacaoInconsistencia")), nullptr) << "released";
}

// With the marker but no inconsistency rows, no module window opens and nothing goes through the
// scripted dialogs.
TEST_F(ErrorReportingTest, TheMarkerWithoutInconsistenciesShowsNothing) {
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs scoped(dialogs);
    const auto seen = handle(failWith(QStringLiteral("ORA-20100: CTB_ONLINE: nada a listar")));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(inconsistencies(), 0);
}

// SilentAbort passes through guard with no window and no scripted message.
TEST_F(ErrorReportingTest, TheSilentAbortShowsNothing) {
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs scoped(dialogs);
    const auto seen = handle([] { throw SilentAbort(); });
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
