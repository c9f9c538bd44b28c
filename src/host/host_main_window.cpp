/*
 * Builds the main window: a blank client area, an "Arquivo" menu holding Sair, and three
 * status-bar labels filled from the session. addFeature finds or makes a menu through menuTitled,
 * which looks menus up by an object name derived from their title, and wraps each action in the
 * application's guard. closeEvent emits closed only when the close went through.
 */
#include "host/host_main_window.h"

#include "core/ui/application.h"
#include "erp/erp_session.h"
#include "host/current_company.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

namespace nexor::host {

namespace {

// "Sai&r" gives "Sair", "Ocorrências a pagar..." gives "OcorrenciasAPagar".
QString objectNameOf(const QString &prefix, const QString &text) {
    QString name = prefix;
    bool wordStart = true;
    // NFD splits an accented letter into its base letter and a combining mark; the mark is no
    // letter or digit and is dropped. Trace: "Ocorrências a pagar..." gives "Ocorrencias", "A",
    // "Pagar", and the dots go.
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (c.isLetterOrNumber() && c.unicode() < 0x80) {
            // Only the first character of each word is upper-cased; the rest keeps its case, and
            // "&" is skipped without starting a word.
            name += wordStart ? c.toUpper() : c;
            wordStart = false;
        }
    }
    return name;
}

QLabel *statusLabel(const QString &objectName, const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

} // namespace

HostMainWindow::HostMainWindow(ui::Application &application, const erp::ErpSession &session, QWidget *parent)
    : QMainWindow(parent), m_application(application) {
    setObjectName(QStringLiteral("HostMainWindow"));
    setWindowTitle(QStringLiteral("Nexor - Sistemas Corporativos"));
    setCentralWidget(new QWidget(this));
    resize(1024, 700);
    addFeature(QStringLiteral("Arquivo"), QStringLiteral("Sai&r"), [this] { close(); });
    showSession(session);
}

QAction *HostMainWindow::addFeature(const QString &menu, const QString &caption, std::function<void()> action) {
    QAction *feature = menuTitled(menu)->addAction(caption);
    feature->setObjectName(objectNameOf(QStringLiteral("Action"), caption));
    // The action is moved into the lambda; each trigger runs it through the guard with this window
    // as parent.
    connect(feature, &QAction::triggered, this, [this, action = std::move(action)] { m_application.guard(this, action); });
    return feature;
}

void HostMainWindow::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    // closed is emitted only for an accepted close, so a refused close leaves the host running.
    if (event->isAccepted()) emit closed();
}

QMenu *HostMainWindow::menuTitled(const QString &title) {
    const QString name = objectNameOf(QStringLiteral("Menu"), title);
    // Only direct children are searched. Titles that differ only in accents, case of later letters
    // or "&" give the same name and share one menu.
    if (auto *menu = menuBar()->findChild<QMenu *>(name, Qt::FindDirectChildrenOnly)) return menu;
    QMenu *menu = menuBar()->addMenu(title);
    menu->setObjectName(name);
    return menu;
}

void HostMainWindow::showSession(const erp::ErpSession &session) {
    statusBar()->addWidget(statusLabel(QStringLiteral("DatabaseLabel"), QStringLiteral("Banco de dados: %1").arg(session.path()), this));
    statusBar()->addWidget(statusLabel(QStringLiteral("UserLabel"), QStringLiteral("Usuário: %1").arg(session.user()), this));
    statusBar()->addWidget(
        statusLabel(QStringLiteral("CompanyLabel"), QStringLiteral("Empresa: %1").arg(currentCompany(session)), this));
}

} // namespace nexor::host
