#pragma once

#include "core/ui/form.h"
#include "module/framework/windows/module_context.h"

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
    TF_Global_Form5(ui::Application &application, const ModuleContext &context, QWidget *parent = nullptr);

    // The area below the tool-bar strip, for the descendants' controls.
    QWidget *clientArea() const { return m_client; }

protected:
    const ModuleContext &context() const { return m_context; }

    // A tool-bar button in the module's style: bold navy caption under (or beside) its picture.
    QToolButton *addToolButton(const QString &name, const QString &caption, const QString &hint, const QIcon &icon,
                               Qt::ToolButtonStyle style = Qt::ToolButtonTextUnderIcon, int width = 70);

    // Enter as the module's windows take it: a data grid moves to its next column (the key
    // goes on to the grid), a memo keeps it for a new line, any other control hands the focus
    // to the next one. True when the key was used up.
    bool moveFocusOnEnter();

    // The tool bar of the strip (ToolBar1), for the descendants' buttons.
    QToolBar *toolBar() const { return m_toolBar; }

private:
    const ModuleContext &m_context;
    QFrame *m_toolBarStrip = nullptr;  // Panel_ToolBar
    QToolBar *m_toolBar = nullptr;     // ToolBar1
    QWidget *m_client = nullptr;
};

} // namespace nexor::patch
