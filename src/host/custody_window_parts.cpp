/*
 * Provides the custody windows' shared exit tool bar and a process-wide file choice that remembers
 * the folder of the last file picked. chooseFile goes through the installed FileChooser when one
 * is set and through Qt's dialogs otherwise. setFileChooser swaps the chooser and hands back the
 * previous one for restoring.
 */
#include "host/custody_window_parts.h"

#include "core/ui/form.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <utility>

namespace nexor::host {

QToolButton *addExitToolBar(ui::Form &window, QBoxLayout &layout) {
    auto *toolBar = new QToolBar(&window);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setStyleSheet(QStringLiteral("QToolBar { background: white; border-bottom: 1px solid #a0a0a0; }"));
    auto *exit = new QToolButton(toolBar);
    exit->setObjectName(QStringLiteral("B_Sair"));
    exit->setText(QStringLiteral("&Sair"));
    exit->setToolTip(QStringLiteral("Fechar a tela"));
    exit->setIcon(window.style()->standardIcon(QStyle::SP_DialogCloseButton));
    exit->setIconSize(QSize(16, 16));
    exit->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    exit->setAutoRaise(true);
    exit->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }"));
    toolBar->addWidget(exit);
    // Clicks close the window through QDialog::close, which requires the Form to be a QDialog.
    QObject::connect(exit, &QToolButton::clicked, &window, &QDialog::close);
    // As the layout's menu bar, the tool bar sits above all of the layout's items.
    layout.setMenuBar(toolBar);
    return exit;
}

namespace {

QString askWithDialog(QWidget *parent, FileChoice choice, const QString &caption, const QString &start, const QString &filter) {
    // Every dialog also offers all files after the given filter.
    const QString filters = filter + QStringLiteral(";;Todos os arquivos (*)");
    return choice == FileChoice::Save ? QFileDialog::getSaveFileName(parent, caption, start, filters)
                                      : QFileDialog::getOpenFileName(parent, caption, start, filters);
}

FileChooser &installedChooser() {
    static FileChooser chooser;
    return chooser;
}

QString &lastFolder() {
    static QString folder;
    return folder;
}

} // namespace

// std::exchange installs the new chooser and returns the old one; an empty function makes
// chooseFile fall back to the dialogs.
FileChooser setFileChooser(FileChooser chooser) { return std::exchange(installedChooser(), std::move(chooser)); }

QString chooseFile(QWidget *parent, FileChoice choice, const QString &caption, const QString &current, const QString &filter) {
    const QString start = current.isEmpty() ? lastFolder() : current;
    const FileChooser &chooser = installedChooser();
    const QString chosen = chooser ? chooser(parent, choice, caption, start, filter) : askWithDialog(parent, choice, caption, start, filter);
    // A cancel (empty result) leaves the remembered folder as it was; otherwise /data/ret/A.RET
    // makes /data/ret the start of the next choice that has no current file.
    if (!chosen.isEmpty()) lastFolder() = QFileInfo(chosen).absolutePath();
    return chosen;
}

} // namespace nexor::host
