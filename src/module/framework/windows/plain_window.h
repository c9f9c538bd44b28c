#pragma once

#include "core/ui/form.h"

class QFrame;
class QIcon;
class QToolBar;
class QToolButton;
class QWidget;

namespace nexor::patch {

// The plain window base: a white tool-bar strip along the top, under which descendants
// place their content. Fixed size and border until a descendant makes it sizeable.
class TF_Global_Form5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Global_Form5(ui::Application &application, QWidget *parent = nullptr);

    // The area below the tool-bar strip, for the descendants' controls.
    QWidget *clientArea() const { return m_client; }

protected:
    // A tool-bar button in the module's style: bold navy caption under (or beside) its picture.
    QToolButton *addToolButton(const QString &name, const QString &caption, const QString &hint, const QIcon &icon,
                               Qt::ToolButtonStyle style = Qt::ToolButtonTextUnderIcon, int width = 70);

    // Enter as the module's windows take it: a data grid moves to its next column (the key
    // goes on to the grid), a memo keeps it for a new line, any other control hands the focus
    // to the next one. True when the key was used up.
    bool moveFocusOnEnter();

    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QWidget *Panel_Separator_1 = nullptr;

private:
    QWidget *m_client = nullptr;
};

} // namespace nexor::patch
