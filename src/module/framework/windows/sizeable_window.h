#pragma once

#include "module/framework/windows/plain_window.h"

class QAction;
class QMenu;
class QToolButton;

namespace nexor::patch {

// A sizeable window with a "&Sair" button and Esc to close. It sees keys before its
// controls: Enter moves to the next control, or to the next column in a plain data grid.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    TF_Single_Form5(ui::Application &application, const ModuleContext &context, QWidget *parent = nullptr);

    // Creation work; a descendant runs its base's first. Called once by createWindow().
    virtual void FormCreate();

protected:
    bool formKeyPress(QKeyEvent *event) override;

private:
    void exitClicked();
    void FormKeyPress(QKeyEvent *event, bool &handled);

    QToolButton *m_exitButton = nullptr;  // B_Sair
    QMenu *m_menu = nullptr;              // PopupMenu3
    QAction *m_exitItem = nullptr;        // Sair1
};

} // namespace nexor::patch
