/*
 * Tests HostMainWindow over a NEXOR session on a fresh database holding one company, with message
 * boxes answered by ScriptedDialogs so tests read their texts. SetUp shows the window and waits
 * until it is exposed before any test looks at menus or labels. The tests cover the first menus
 * and labels, the about box with and without the fake module, the exit action, and added features
 * whose throws become error boxes.
 */
#include "host/main_window.h"
#include "host/module_loader.h"

#include "core/db/query.h"
#include "core/errors.h"
#include "core/ui/application.h"
#include "core/ui/scripted_dialogs.h"
#include "erp/erp_session.h"
#include "host_fixture.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <stdexcept>

namespace {

using nexor::host::HostMainWindow;

class HostMainWindowTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // The session opens on the copy HostFixture::SetUp made at path. The company inserted here
        // is what CompanyLabel shows as "1 - name".
        session = std::make_unique<nexor::erp::ErpSession>(path, QStringLiteral("NEXOR"));
        session->query(QStringLiteral("INSERT INTO nexor_fis.empresa (codigo_empresa, razao_social) VALUES (1, '%1')").arg(companyName))
            ->execSql();
        window = std::make_unique<HostMainWindow>(application, *session);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QStringList menuTitles() const {
        QStringList titles;
        for (const QAction *menu : window->menuBar()->actions()) titles << menu->text();
        return titles;
    }
    static inline const QString companyName = QStringLiteral("Indústria de Testes Ltda");

    // Finds a label anywhere among the window's children by its object name.
    QString label(const char *name) const { return window->findChild<QLabel *>(QLatin1String(name))->text(); }

    // Dialogs are installed before the application and window are built, and the window, declared
    // last, is destroyed first, before the session it was given.
    nexor::ui::ScriptedDialogs dialogs;
    nexor::ui::ScopedDialogs installed{dialogs};
    nexor::ui::Application application;
    std::unique_ptr<nexor::erp::ErpSession> session;
    std::unique_ptr<HostMainWindow> window;
};

TEST_F(HostMainWindowTest, ShowsTheSessionAndOffersOnlyExitAndAboutAtFirst) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Nexor - Sistemas Corporativos"));
    EXPECT_EQ(menuTitles(), (QStringList{QStringLiteral("&Arquivo"), QStringLiteral("Aj&uda")}));
    // Before any feature is added, Help holds only the about action and File only the exit action.
    const auto *help = window->findChild<QMenu *>(QStringLiteral("MenuAjuda"));
    ASSERT_TRUE(help);
    ASSERT_EQ(help->actions().size(), 1);
    EXPECT_EQ(help->actions().front()->objectName(), QStringLiteral("ActionSobreOModulo"));
    const auto *file = window->findChild<QMenu *>(QStringLiteral("MenuArquivo"));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->actions().size(), 1);
    EXPECT_EQ(file->actions().front()->objectName(), QStringLiteral("ActionSair"));
    EXPECT_EQ(file->actions().front()->text(), QStringLiteral("Sai&r"));
    EXPECT_EQ(label("DatabaseLabel"), QStringLiteral("Banco de dados: %1").arg(path));
    EXPECT_EQ(label("UserLabel"), QStringLiteral("Usuário: NEXOR"));
    EXPECT_EQ(label("CompanyLabel"), QStringLiteral("Empresa: 1 - %1").arg(companyName));
}

// The client area is a clerk's: the company, the user and what the menus offer. The
// database file, the module and its entries are told by the "about" box.
TEST_F(HostMainWindowTest, TheClientAreaShowsTheClerksViewAndAboutTheModule) {
    // Clears the scripted dialogs, triggers the about action and returns the box's text; exactly
    // one box must appear each time.
    auto about = [this] {
        dialogs.clear();
        window->findChild<QAction *>(QStringLiteral("ActionSobreOModulo"))->trigger();
        EXPECT_EQ(dialogs.shown().size(), 1u);
        return dialogs.texts().join(u'\n');
    };
    const QString summary = label("SessionSummary");
    for (const QString &expected : {QStringLiteral("NEXOR"), QStringLiteral("1 - %1").arg(companyName)})
        EXPECT_TRUE(summary.contains(expected.toHtmlEscaped())) << expected.toStdString() << "\n" << summary.toStdString();
    // The user and the company are compared HTML-escaped, as the summary holds them, and the
    // database file name must be absent.
    EXPECT_FALSE(summary.contains(QFileInfo(path).fileName())) << "no file names for the clerk";
    const QString aboutAlone = about();
    // Before a module is shown, the about box gives the absolute database path and says that no
    // module is loaded.
    for (const QString &expected : {QFileInfo(path).absoluteFilePath(), QStringLiteral("não carregado")})
        EXPECT_TRUE(aboutAlone.contains(expected)) << expected.toStdString() << "\n" << aboutAlone.toStdString();

    nexor::host::ModuleLoader module(QStringLiteral(NEXOR_FAKE_MODULE));
    module.load();
    window->addFeature(QStringLiteral("&Financeiro"), QStringLiteral("&Remessa"), [] {});
    window->showModule(module);
    const QString withModule = about();
    // The about box names the module path with "(carregado)" and lists the module's four exported
    // entries.
    EXPECT_TRUE(withModule.contains(QStringLiteral("%1 (carregado)").arg(QStringLiteral(NEXOR_FAKE_MODULE)))) << withModule.toStdString();
    EXPECT_TRUE(withModule.contains(
        QStringLiteral("DBSync, LibExit, ex_remessa_custodia_cheque_bradesco, ex_retorno_custodia_cheque_bradesco")))
        << withModule.toStdString();
    // Ex_F_OcorrenciaPagar is absent because the fake module exports no such entry.
    EXPECT_FALSE(withModule.contains(QStringLiteral("Ex_F_OcorrenciaPagar"))) << "the fake module has no occurrence register";
    const QString offers = label("SessionSummary");
    EXPECT_TRUE(offers.contains(QStringLiteral("Financeiro:"))) << offers.toStdString();
    EXPECT_TRUE(offers.contains(QStringLiteral("Remessa"))) << offers.toStdString();
    // The summary lists features by menu and caption, without their ampersands, and leaves the
    // module path out.
    EXPECT_FALSE(offers.contains(QStringLiteral(NEXOR_FAKE_MODULE))) << offers.toStdString();
    module.close();
}

TEST_F(HostMainWindowTest, ExitClosesTheWindow) {
    // The spy counts emissions of closed, so the exit action must both hide the window and emit
    // the signal exactly once.
    QSignalSpy closed(window.get(), &HostMainWindow::closed);
    window->findChild<QAction *>(QStringLiteral("ActionSair"))->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed.count(), 1);
}

// Features go into their menu, after the menus already there; whatever they throw becomes an
// error box (the silent abort none) and the window stays.
TEST_F(HostMainWindowTest, FeaturesRunThroughTheGuard) {
    // Each action ends differently: nexor::Error and std::runtime_error each give one box with
    // their message, while SilentAbort and a normal return give none.
    const struct {
        QString caption;
        QString objectName;
        std::function<void()> action;
        QStringList boxes;
    } cases[] = {
        {QStringLiteral("Ocorrências a &pagar..."), QStringLiteral("ActionOcorrenciasAPagar"),
         [] { throw nexor::Error(QStringLiteral("Sem permissão")); }, {QStringLiteral("Sem permissão")}},
        {QStringLiteral("Remessa"), QStringLiteral("ActionRemessa"), [] { throw std::runtime_error("falhou"); }, {QStringLiteral("falhou")}},
        {QStringLiteral("Retorno"), QStringLiteral("ActionRetorno"), [] { throw nexor::SilentAbort(); }, {}},
        {QStringLiteral("Nada"), QStringLiteral("ActionNada"), [] {}, {}},
    };
    // All four go into one &Financeiro menu, made by the first addFeature, which sits between
    // Arquivo and Ajuda.
    for (const auto &c : cases) window->addFeature(QStringLiteral("&Financeiro"), c.caption, c.action);
    EXPECT_EQ(menuTitles(), (QStringList{QStringLiteral("&Arquivo"), QStringLiteral("&Financeiro"), QStringLiteral("Aj&uda")}))
        << "help stays last";
    const auto *finance = window->findChild<QMenu *>(QStringLiteral("MenuFinanceiro"));
    ASSERT_TRUE(finance);
    ASSERT_EQ(finance->actions().size(), qsizetype(std::size(cases)));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.objectName.toStdString());
        dialogs.clear();
        // The object names come from the captions: ampersands, accents and punctuation are
        // dropped, words are capitalised and prefixed with Action. For example, "Ocorrências a
        // &pagar..." becomes ActionOcorrenciasAPagar, just as "&Financeiro" gives MenuFinanceiro.
        QAction *feature = finance->findChild<QAction *>(c.objectName);
        ASSERT_TRUE(feature);
        EXPECT_EQ(feature->text(), c.caption);
        feature->trigger();
        EXPECT_EQ(dialogs.texts(), c.boxes);
        // The window is still visible after every case, so the guard caught each throw instead of
        // letting it close the window.
        EXPECT_TRUE(window->isVisible());
    }
}

} // namespace
