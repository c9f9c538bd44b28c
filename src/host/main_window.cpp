/*
 * Builds and runs the host's main window. The constructor sets up the client-area summary, the
 * "&Arquivo" and help menus, and the status bar. Later features go through menuTitled, which
 * inserts new menus before help, and every addFeature and showModule call redraws the summary.
 * runMainWindow parses the options and opens the session and module through openHostSession. It
 * then adds the custody, occurrence and lookup features and shows the window; after the event loop
 * ends, it closes the module before the session goes.
 */
#include "host/main_window.h"

#include "core/errors.h"
#include "core/ui/application.h"
#include "core/ui/dialogs.h"
#include "core/ui/window_placement.h"
#include "erp/erp_session.h"
#include "host/command_line.h"
#include "host/host_session.h"
#include "host/custody_remittance_window.h"
#include "host/custody_return_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>

namespace nexor::host {

namespace {

// The entries of the module the host calls.
const char *const kModuleEntries[] = {"DBSync", "LibExit", "Ex_F_OcorrenciaPagar", "ex_remessa_custodia_cheque_bradesco",
                                      "ex_retorno_custodia_cheque_bradesco"};

// "Sai&r" gives "Sair", "Ocorrências a pagar..." gives "OcorrenciasAPagar".
QString objectNameOf(const QString &prefix, const QString &text) {
    QString name = prefix;
    bool wordStart = true;
    // NFD splits accented letters and the ASCII test drops their marks: "&Sobre o módulo..." gives
    // "SobreOModulo".
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (c.isLetterOrNumber() && c.unicode() < 0x80) {
            name += wordStart ? c.toUpper() : c;
            wordStart = false;
        }
    }
    return name;
}

// The lookahead removes an "&" only when a non-"&" follows: "Sai&r" gives "Sair", "a&&b" gives
// "a&b", and a trailing "&" stays.
QString withoutMnemonic(QString text) { return text.remove(QRegularExpression(QStringLiteral("&(?=[^&])"))); }

QLabel *statusLabel(const QString &objectName, const QString &text, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);  // a file or company name is shown as it is, never as markup
    label->setText(text);
    return label;
}

} // namespace

HostMainWindow::HostMainWindow(ui::Application &application, const erp::ErpSession &session, QWidget *parent)
    : QMainWindow(parent), m_application(application) {
    setObjectName(QStringLiteral("HostMainWindow"));
    setWindowTitle(QStringLiteral("Nexor - Sistemas Corporativos"));
    // The label exists before the first addFeature below, since addFeature redraws it through
    // updateSummary.
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("SessionSummary"));
    m_summary->setAlignment(Qt::AlignCenter);
    m_summary->setTextFormat(Qt::RichText);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary->setAutoFillBackground(true);
    QPalette white = m_summary->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_summary->setPalette(white);
    setCentralWidget(m_summary);
    resize(1024, 700);
    // m_helpMenu is still null here, so "&Arquivo" is appended and stays first.
    addFeature(QStringLiteral("&Arquivo"), QStringLiteral("Sai&r"), [this] { close(); });
    // Help stays the last menu: features add theirs before it.
    m_helpMenu = menuTitled(QStringLiteral("Aj&uda"));
    // menuTitled finds the help menu by its name "MenuAjuda" rather than making a second one.
    addFeature(QStringLiteral("Aj&uda"), QStringLiteral("&Sobre o módulo..."), [this] { showAbout(); });
    showSession(session);
}

void HostMainWindow::showAbout() {
    // The module line reads "não carregado" until showModule has run.
    QStringList lines{QStringLiteral("Nexor - Sistemas Corporativos"), QString(),
                      QStringLiteral("Banco de dados: %1").arg(m_databaseFile),
                      QStringLiteral("Módulo: %1").arg(m_moduleLine.isEmpty() ? QStringLiteral("não carregado") : m_moduleLine)};
    // The entries line appears only when at least one listed entry was found.
    if (!m_entries.isEmpty()) lines << QStringLiteral("Entradas: %1").arg(m_entries.join(QStringLiteral(", ")));
    ui::showInformation(lines.join(u'\n'));
}

QAction *HostMainWindow::addFeature(const QString &menu, const QString &caption, std::function<void()> action) {
    QAction *feature = menuTitled(menu)->addAction(caption);
    feature->setObjectName(objectNameOf(QStringLiteral("Action"), caption));
    connect(feature, &QAction::triggered, this, [this, action = std::move(action)] { m_application.guard(this, action); });
    // Every new action redraws the summary, so the client area lists it at once.
    updateSummary();
    return feature;
}

void HostMainWindow::showModule(ModuleLoader &module) {
    m_moduleLine = module.isLoaded() ? QStringLiteral("%1 (carregado)").arg(module.fileName())
                                     : QStringLiteral("%1 (não carregado)").arg(module.fileName());
    m_entries.clear();
    // Only the names in kModuleEntries are probed, and in that order; other entries of the module
    // are never listed.
    for (const char *entry : kModuleEntries)
        if (module.hasEntry(entry)) m_entries << QString::fromLatin1(entry);
    updateSummary();
}

void HostMainWindow::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

QMenu *HostMainWindow::menuTitled(const QString &title) {
    const QString name = objectNameOf(QStringLiteral("Menu"), title);
    // Titles such as "&Financeiro", used by three functions below, resolve to one menu through
    // this lookup.
    if (auto *menu = menuBar()->findChild<QMenu *>(name, Qt::FindDirectChildrenOnly)) return menu;
    auto *menu = new QMenu(title, menuBar());
    menu->setObjectName(name);
    // New menus go before the help menu's action, keeping help last however many features are
    // added.
    if (m_helpMenu)
        menuBar()->insertMenu(m_helpMenu->menuAction(), menu);
    else
        menuBar()->addMenu(menu);
    return menu;
}

void HostMainWindow::showSession(const erp::ErpSession &session) {
    const int company = currentCompany(session);
    const QString name = companyName(session, company);
    // Company 1 with a name gives "1 - name"; with no name found, just "1".
    const QString companyText = name.isEmpty() ? QString::number(company) : QStringLiteral("%1 - %2").arg(company).arg(name);
    // The status bar and the about box both use location(), not a raw path.
    statusBar()->addWidget(statusLabel(QStringLiteral("DatabaseLabel"), QStringLiteral("Banco de dados: %1").arg(session.location()), this));
    statusBar()->addWidget(statusLabel(QStringLiteral("UserLabel"), QStringLiteral("Usuário: %1").arg(session.user()), this));
    statusBar()->addWidget(statusLabel(QStringLiteral("CompanyLabel"), QStringLiteral("Empresa: %1").arg(companyText), this));
    m_company = companyText;
    m_user = session.user();
    m_databaseFile = session.location();
    updateSummary();
}

// What a clerk looks for: for whom and as whom the system runs, and what its menus offer. The
// module's file and entries are in the "about" box of the help menu.
void HostMainWindow::updateSummary() {
    // Returns early if the label does not exist yet.
    if (!m_summary) return;
    QString offers;
    for (const QAction *menuAction : menuBar()->actions()) {
        const QMenu *menu = menuAction->menu();
        // The help menu and "MenuArquivo" are left out; only feature menus appear in the clerk's
        // view.
        if (!menu || menu == m_helpMenu || menu->objectName() == QLatin1String("MenuArquivo")) continue;
        QStringList items;
        for (const QAction *feature : menu->actions())
            if (!feature->isSeparator()) items << withoutMnemonic(feature->text()).toHtmlEscaped();
        // A menu holding only separators is left out of the table.
        if (items.isEmpty()) continue;
        offers += QStringLiteral("<tr><td align=\"right\" valign=\"top\"><b>%1:</b></td><td>%2</td></tr>")
                      .arg(withoutMnemonic(menuAction->text()).toHtmlEscaped(), items.join(QStringLiteral("<br>")));
    }
    // With no feature menus the view says "Nenhuma função disponível." instead of an empty table.
    const QString menus = offers.isEmpty()
                              ? QStringLiteral("<p>Nenhuma função disponível.</p>")
                              : QStringLiteral("<p style=\"color: gray\">Nos menus:</p><table align=\"center\" cellspacing=\"6\">%1</table>").arg(offers);
    m_summary->setText(QStringLiteral("<h1 style=\"color: navy\">%1</h1><p>Usuário: <b>%2</b></p>%3")
                           .arg(m_company.toHtmlEscaped(), m_user.toHtmlEscaped(), menus));
}

void addCustodyFeatures(HostMainWindow &window, ui::Application &application, HostSession &host) {
    const QString menu = QStringLiteral("&Financeiro");
    // The lambdas hold references; runMainWindow keeps the application and host alive longer than
    // the window and its actions.
    window.addFeature(menu, QStringLiteral("&Enviar Arquivo Cheques em Custódia"), [&window, &application, &host] {
        // The form lives on the stack and is destroyed as soon as its modal run ends.
        TF_RemessaCustodiaCheque form(application, host.session(), host.module(), &window);
        form.showModal();
    });
    window.addFeature(menu, QStringLiteral("Arquivo de &Retorno de Custódia de Cheque"), [&window, &application, &host] {
        TF_RetornoCustodiaCheque form(application, host.session(), host.module(), &window);
        form.showModal();
    });
}

void addOccurrenceFeatures(HostMainWindow &window, HostSession &host) {
    const QString menu = QStringLiteral("&Financeiro");
    // The flag is passed on as the entry's second argument: 1 from the modal item, 0 from the
    // other.
    auto open = [&host](unsigned char modal) {
        ModuleLoader &module = host.module();
        // The entry is looked up at each click, so it reflects the module loaded at that moment.
        const auto entry = module.entry<patch::OcorrenciaPagarEntry>("Ex_F_OcorrenciaPagar");
        module.call([entry, modal] { entry(nullptr, modal); });
    };
    window.addFeature(menu, QStringLiteral("Ocorrências &Pagar"), [open] { open(1); });
    window.addFeature(menu, QStringLiteral("Ocorrências Pagar (&não modal)"), [open] { open(0); });
}

void addLookupDemoFeatures(HostMainWindow &window, HostSession &host) {
    window.addFeature(QStringLiteral("&Financeiro"), QStringLiteral("Pesquisa de &Históricos (por coluna)"), [&host] {
        QWidget *lookup = nullptr;
        // Searches the top-level widgets by object name; if several match, the last one found is
        // used.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("F_PesquisaGlobal5")) lookup = w;
        if (!lookup) throw Error(QStringLiteral("O módulo não oferece a pesquisa por coluna."));
        QVariant picked;
        // DirectConnection makes the call synchronous, so picked is filled before call returns.
        host.module().call([&] {
            // Result "Código", search "Descrição" with "Contendo", the search panel shown.
            const bool invoked = QMetaObject::invokeMethod(
                lookup, "Open", Qt::DirectConnection, Q_RETURN_ARG(QVariant, picked),
                Q_ARG(QString, QStringLiteral("select descricao \"Descrição\", codigo_historico \"Código\" from nexor_fis.historico")),
                Q_ARG(int, 2), Q_ARG(int, 1), Q_ARG(int, 3), Q_ARG(int, 1), Q_ARG(QString, QStringLiteral("Descrição")));
            // invokeMethod gives false when no matching invokable Open exists on the widget.
            if (!invoked) throw Error(QStringLiteral("O módulo não oferece a pesquisa por coluna."));
        });
        // A null result shows no box.
        if (!picked.isNull()) ui::showInformation(QStringLiteral("Histórico escolhido: %1").arg(picked.toString()));
    });
}

std::unique_ptr<HostSession> openHostSession(ui::Application &application, const MainWindowOptions &options, QTextStream &err) {
    std::unique_ptr<HostSession> host;
    // Two separate guards: a failed session leaves host null, while a failed start keeps the
    // session so the window still opens.
    application.guard(nullptr, [&] {
        host = std::make_unique<HostSession>(databasePath(options.database, err), options.user, options.language);
    });
    if (host) application.guard(nullptr, [&] { host->start(); });
    return host;
}

int runMainWindow(const QStringList &arguments, QTextStream &err) {
    MainWindowOptions options;
    try {
        options = parseMainWindowOptions(arguments);
    } catch (const UsageError &e) {
        err << e.message() << '\n' << usageText() << Qt::flush;
        return kUsageFailure;
    }
    ui::Application application;
    const std::unique_ptr<HostSession> host = openHostSession(application, options, err);
    // Without a session the error was already shown by the guard, and the exit code is 1.
    if (!host) return kFailure;
    int exitCode = kFailure;
    {
        // The window lives in an inner scope, so it is destroyed before the host, which outlives
        // every action that references it.
        HostMainWindow window(application, host->session());
        addCustodyFeatures(window, application, *host);
        addOccurrenceFeatures(window, *host);
        addLookupDemoFeatures(window, *host);
        window.showModule(host->module());
        // Closing the window ends the event loop, so exec returns.
        QObject::connect(&window, &HostMainWindow::closed, qApp, &QCoreApplication::quit);
        ui::centreOnScreen(window);
        window.show();
        exitCode = QApplication::exec();
        // Closing the module runs under the guard: a failure is shown, but the event loop's exit
        // code is still returned.
        application.guard(nullptr, [&] { host->closeModule(); });
    }
    return exitCode;
}

} // namespace nexor::host
