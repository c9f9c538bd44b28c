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
    explicit TF_Single_Form5(ui::Application &application, QWidget *parent = nullptr);

    // Creation work; a descendant runs its base's first. Called once by createWindow().
    virtual void FormCreate();

    void B_SairClick();
    void Sair1Click();

protected:
    bool formKeyPress(QKeyEvent *event) override;

    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Sair1 = nullptr;

private:
    void FormKeyPress(QKeyEvent *event, bool &handled);
};

} // namespace nexor::patch
