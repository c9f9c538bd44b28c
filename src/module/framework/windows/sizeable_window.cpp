#include "module/framework/windows/sizeable_window.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace nexor::patch {

TF_Single_Form5::TF_Single_Form5(ui::Application &application, QWidget *parent) : TF_Global_Form5(application, parent) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(398, 210);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setKeyPreview(true);

    B_Sair = addToolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
                           style()->standardIcon(QStyle::SP_DialogCloseButton));
    B_Sair->setFixedSize(65, 26);
    connect(B_Sair, &QToolButton::clicked, this, guarded([this] { B_SairClick(); }));

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1);
    connect(Sair1, &QAction::triggered, this, guarded([this] { Sair1Click(); }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu3->popup(mapToGlobal(at)); });
}


void TF_Single_Form5::FormCreate() { QApplication::processEvents(); }

void TF_Single_Form5::B_SairClick() { close(); }

void TF_Single_Form5::Sair1Click() { B_Sair->click(); }

bool TF_Single_Form5::formKeyPress(QKeyEvent *event) {
    bool handled = false;
    FormKeyPress(event, handled);
    return handled;
}

void TF_Single_Form5::FormKeyPress(QKeyEvent *event, bool &handled) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return;
    handled = moveFocusOnEnter();
}

} // namespace nexor::patch
