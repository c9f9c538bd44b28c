/*
 * Turns the plain base into a sizeable window with a "&Sair" button, an Esc shortcut and a
 * right-click menu whose only item closes the window. The menu item and its Esc shortcut click the
 * button, so every way of leaving runs through exitClicked. With key preview on, formKeyPress sees
 * a key before the focused control does, and passes only Enter keys on to moveFocusOnEnter.
 */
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

TF_Single_Form5::TF_Single_Form5(ui::Application &application, const ModuleContext &context, QWidget *parent)
    : TF_Global_Form5(application, context, parent) {
    // Lifts the fixed size the base constructor set, so the window can be resized.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(398, 210);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setKeyPreview(true);

    m_exitButton = addToolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
                           style()->standardIcon(QStyle::SP_DialogCloseButton));
    // This button is narrower than the default width of 70 that addToolButton gives.
    m_exitButton->setFixedSize(65, 26);
    connect(m_exitButton, &QToolButton::clicked, this, guarded([this] { exitClicked(); }));

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu3"));
    m_exitItem = m_menu->addAction(QStringLiteral("&Sair"));
    m_exitItem->setObjectName(QStringLiteral("Sair1"));
    m_exitItem->setShortcut(QKeySequence(Qt::Key_Escape));
    m_exitItem->setShortcutContext(Qt::WindowShortcut);
    // The action is added to the window itself, so Esc works while the menu is closed;
    // WindowShortcut limits the shortcut to this window.
    addAction(m_exitItem);
    // The item clicks the button rather than closing the window itself, so the Esc key and the
    // button share one path.
    connect(m_exitItem, &QAction::triggered, this, guarded([this] { m_exitButton->click(); }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(mapToGlobal(at)); });
}


// Runs the events still pending before the descendants' creation work goes on.
void TF_Single_Form5::FormCreate() { QApplication::processEvents(); }

void TF_Single_Form5::exitClicked() { close(); }

bool TF_Single_Form5::formKeyPress(QKeyEvent *event) {
    bool handled = false;
    FormKeyPress(event, handled);
    return handled;
}

void TF_Single_Form5::FormKeyPress(QKeyEvent *event, bool &handled) {
    // Only Return and keypad Enter are looked at; for any other key handled stays false and the
    // key reaches the control.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return;
    handled = moveFocusOnEnter();
}

} // namespace nexor::patch
