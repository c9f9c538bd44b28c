/*
 * Builds the plain window base: a fixed 398 by 210 window with a white 37-pixel strip along the
 * top, and under it the client area, which fills the rest of the window. The strip stacks three
 * parts: a 5-pixel white band, the tool bar, which takes the height in between, and a sunken
 * 3-pixel line. Descendants append buttons to the tool bar through addToolButton and place their
 * own controls in the client area. moveFocusOnEnter is for a descendant's key handler, which uses
 * its result to know whether Enter was used up.
 */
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
// A frame of fixed height whose background is white. autoFillBackground is what makes Qt paint the
// palette's Window colour; without it the frame would show its parent's background.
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

TF_Global_Form5::TF_Global_Form5(ui::Application &application, const ModuleContext &context, QWidget *parent)
    : ui::Form(application, parent), m_context(context) {
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    // The base stays this size; TF_Single_Form5 lifts the limit again by resetting the minimum and
    // maximum sizes.
    setFixedSize(398, 210);
    setCentred(true);

    // The 37 pixels are shared out as 5 for the top band, 3 for the bevel and the remaining 29 for
    // the tool bar, which is enough for the 26-pixel buttons.
    m_toolBarStrip = whiteStrip(QStringLiteral("Panel_ToolBar"), 37, this);
    QFrame *topStrip = whiteStrip(QStringLiteral("Panel_TopToolBar"), 5, m_toolBarStrip);

    m_toolBar = new QToolBar(m_toolBarStrip);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setIconSize(QSize(12, 12));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setContentsMargins(0, 0, 0, 0);
    m_toolBar->layout()->setContentsMargins(0, 0, 0, 0);
    // The minimum button size in this style sheet matches the default width of 70 and height of 26
    // that addToolButton uses.
    m_toolBar->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; spacing: 0px; }"
                                           "QToolButton { min-width: 70px; min-height: 26px; }"));
    // A 1-pixel spacer is the first item on the bar, so every button added later sits to its
    // right.
    auto *separator = new QWidget(m_toolBar);
    separator->setObjectName(QStringLiteral("Panel_Separator_1"));
    separator->setFixedWidth(1);
    m_toolBar->addWidget(separator);

    auto *bevel = new QFrame(m_toolBarStrip);
    bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setFixedHeight(3);

    auto *stripLayout = new QVBoxLayout(m_toolBarStrip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    stripLayout->addWidget(topStrip);
    // Stretch 1 lets the tool bar take whatever height is left between the fixed band and the
    // bevel.
    stripLayout->addWidget(m_toolBar, 1);
    stripLayout->addWidget(bevel);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    auto *windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(0);
    windowLayout->addWidget(m_toolBarStrip);
    // Stretch 1 gives the client area all the height below the fixed-height strip.
    windowLayout->addWidget(m_client, 1);
}

// Each call appends to the end of the bar, so the order of the calls is the order of the buttons.
// The button always has a fixed height of 26 and the width given to it.
QToolButton *TF_Global_Form5::addToolButton(const QString &name, const QString &caption, const QString &hint,
                                             const QIcon &icon, Qt::ToolButtonStyle style, int width) {
    auto *button = new QToolButton(m_toolBar);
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
    m_toolBar->addWidget(button);
    return button;
}

// Key handlers use the result this way: true means the key was used up, false means it goes on to
// the control. In a grid the selection moves one column and wraps at the end: with 3 columns,
// going on from column 2 gives 2+1=3, which is not below 3, so it goes back to 0. A grid with no
// model has 0 columns and keeps its selection.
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
