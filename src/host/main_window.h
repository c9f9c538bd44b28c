#pragma once

#include <QMainWindow>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>

class QLabel;
class QMenu;

namespace nexor::erp {
class ErpSession;
}

namespace nexor::ui {
class Application;
}

namespace nexor::host {

class HostSession;
class ModuleLoader;
struct MainWindowOptions;

// The stand-in ERP's main window: its menus offer the features, its client area shows a
// clerk's view (the current company, the user, what each menu offers), its status bar the
// database file, the user and the current company with its name; "Ajuda > Sobre o módulo..."
// tells the database file, the module's file and its entries. Every menu action runs through
// the application's guard, so an error becomes an error box and never reaches Qt's event loop.
//
// Object names: menus "Menu" and actions "Action" followed by the letters and digits of their
// text without accents ("MenuArquivo", "ActionSair", "ActionSobreOModulo"); the status bar's
// labels "DatabaseLabel", "UserLabel" and "CompanyLabel"; the client area's text
// "SessionSummary".
class HostMainWindow : public QMainWindow {
    Q_OBJECT
public:
    HostMainWindow(ui::Application &application, const erp::ErpSession &session, QWidget *parent = nullptr);

    // Adds an action with the caption to the menu with that title (both with their "&"
    // mnemonics), made on first use after the menus already there; gives the action, named as
    // above.
    QAction *addFeature(const QString &menu, const QString &caption, std::function<void()> action);

    // Tells in the "about" box which module is loaded and which of its entries it has.
    void showModule(ModuleLoader &module);

signals:
    // The window was closed; the host ends then.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QMenu *menuTitled(const QString &title);
    void showSession(const erp::ErpSession &session);
    void updateSummary();
    // The "about" box: the database file, the module's file and its entries.
    void showAbout();

    ui::Application &m_application;
    QLabel *m_summary = nullptr;
    QMenu *m_helpMenu = nullptr;
    QString m_company;
    QString m_user;
    QString m_databaseFile;
    QString m_moduleLine;
    QStringList m_entries;
};

// The cheque-custody windows in the main window's menu "&Financeiro": "&Enviar Arquivo
// Cheques em Custódia" (TF_RemessaCustodiaCheque) and "Arquivo de &Retorno de Custódia de
// Cheque" (TF_RetornoCustodiaCheque), each shown modally on the host's session and module.
void addCustodyFeatures(HostMainWindow &window, ui::Application &application, HostSession &host);

// The payables-occurrence register in the main window's menu "&Financeiro": "Ocorrências
// &Pagar" shows it modally, "Ocorrências Pagar (&não modal)" beside the main window; both call
// the module's Ex_F_OcorrenciaPagar, so the register works on the host's session.
void addOccurrenceFeatures(HostMainWindow &window, HostSession &host);

// A demonstration of the module's column-search lookup in the main window's menu
// "&Financeiro": "Pesquisa de &Históricos (por coluna)" opens the module's F_PesquisaGlobal5,
// reached by name as no entry offers it, over the ERP's histories (ordered by description,
// searched by description with "Contendo"), and tells the code picked. The module must be loaded.
void addLookupDemoFeatures(HostMainWindow &window, HostSession &host);

// The host with its main window: opens the session, binds the module, shows the window and
// runs until it is closed; then closes the module and the session. Takes the arguments after
// the program's name; a usage mistake is told on err with the usage text (exit code 2).
// Needs the QApplication.
int runMainWindow(const QStringList &arguments, QTextStream &err);

// The session the main window works on, with the module loaded and bound to it. A failure is
// shown through the application's guard: without the session nothing is given; a module that
// fails to load or to bind still leaves the session (the window then opens without it).
std::unique_ptr<HostSession> openHostSession(ui::Application &application, const MainWindowOptions &options, QTextStream &err);

} // namespace nexor::host
