#include "module/framework/windows/plain_window.h"

#include "core/ui/db_grid.h"

#include <QApplication>
#include <QFrame>
#include <QLayout>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace nexor::patch {

namespace {
QFrame *whiteStrip(const QString &name, int height, QWidget *parent) {
    auto *strip = new QFrame(parent);
    strip->setObjectName(name);
    strip->setFixedHeight(height);
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, Qt::white);
    strip->setPalette(palette);
    return strip;
}
} // namespace

TF_Global_Form5::TF_Global_Form5(ui::Application &application, QWidget *parent) : ui::Form(application, parent) {
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFixedSize(398, 210);
    setCentred(true);

    Panel_ToolBar = whiteStrip(QStringLiteral("Panel_ToolBar"), 37, this);
    Panel_TopToolBar = whiteStrip(QStringLiteral("Panel_TopToolBar"), 5, Panel_ToolBar);

    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(12, 12));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    ToolBar1->layout()->setContentsMargins(0, 0, 0, 0);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; spacing: 0px; }"
                                           "QToolButton { min-width: 70px; min-height: 26px; }"));
    Panel_Separator_1 = new QWidget(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);

    auto *stripLayout = new QVBoxLayout(Panel_ToolBar);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    stripLayout->addWidget(Panel_TopToolBar);
    stripLayout->addWidget(ToolBar1, 1);
    stripLayout->addWidget(Bevel_Panel);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    auto *windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(0);
    windowLayout->addWidget(Panel_ToolBar);
    windowLayout->addWidget(m_client, 1);
}

QToolButton *TF_Global_Form5::addToolButton(const QString &name, const QString &caption, const QString &hint,
                                             const QIcon &icon, Qt::ToolButtonStyle style, int width) {
    auto *button = new QToolButton(ToolBar1);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setAutoRaise(true);
    button->setToolButtonStyle(style);
    button->setIconSize(QSize(12, 12));
    button->setFixedSize(width, 26);
    // Under its picture, the caption is small enough for both to share the 26 pixels of the button.
    button->setStyleSheet(style == Qt::ToolButtonTextUnderIcon
                              ? QStringLiteral("QToolButton { color: navy; font-weight: bold; font-size: 10px; "
                                               "padding: 0px; margin: 0px; }")
                              : QStringLiteral("QToolButton { color: navy; font-weight: bold; }"));
    ToolBar1->addWidget(button);
    return button;
}

bool TF_Global_Form5::moveFocusOnEnter() {
    QWidget *focused = QApplication::focusWidget();
    if (auto *grid = qobject_cast<ui::DbGrid *>(focused)) {
        const int columns = grid->model() ? grid->model()->columnCount() : 0;
        if (columns > 0) grid->setSelectedIndex(grid->selectedIndex() + 1 < columns ? grid->selectedIndex() + 1 : 0);
        return false;
    }
    if (qobject_cast<QPlainTextEdit *>(focused) || qobject_cast<QTextEdit *>(focused)) return false;
    focusNextChild();
    return true;
}

} // namespace nexor::patch
