#pragma once

#include <QMainWindow>
#include <functional>

class QMenu;

namespace nexor::erp {
class ErpSession;
}

namespace nexor::ui {
class Application;
}

namespace nexor::host {

// The stand-in ERP's main window: its menus offer the features, its status bar shows the
// database file, the user and the current company. Every menu action runs through the
// application's guard, so an error becomes an error box and never reaches Qt's event loop.
//
// Object names: menus "Menu" and actions "Action" followed by the letters and digits of their
// text without accents ("MenuArquivo", "ActionSair"); the status bar's labels
// "DatabaseLabel", "UserLabel" and "CompanyLabel".
class HostMainWindow : public QMainWindow {
    Q_OBJECT
public:
    HostMainWindow(ui::Application &application, const erp::ErpSession &session, QWidget *parent = nullptr);

    // Adds an action with the caption to the menu with that title, made on first use after
    // the menus already there; gives the action, named as above.
    QAction *addFeature(const QString &menu, const QString &caption, std::function<void()> action);

signals:
    // The window was closed; the host ends then.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QMenu *menuTitled(const QString &title);
    void showSession(const erp::ErpSession &session);

    ui::Application &m_application;
};

} // namespace nexor::host
