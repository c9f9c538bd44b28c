#pragma once

#include "core/ui/form.h"

class QFrame;
class QToolBar;
class QVBoxLayout;

namespace nexor::db {
class DataSource;
class Query;
}
namespace nexor::ui {
class DbGrid;
class FlatToolButton;
}

namespace nexor::patch {

// The frame of the lookup dialogs: a white tool bar with "&OK" and "&Cancela", a search panel
// under it, and a read-only grid over the dialog's query filling the rest. OK closes with
// Accepted, Cancel and the window's close box with Rejected; a double click on a row is OK.
// The caption is "Pesquisa " (with the blank).
class TF_PesquisaFrame : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaFrame(ui::Application &application, QWidget *parent = nullptr);

    db::Query *Query = nullptr;  // on "Data_Base"
    db::DataSource *DataSource1 = nullptr;

    QToolBar *ToolBar1 = nullptr;
    ui::FlatToolButton *B_OK = nullptr;
    ui::FlatToolButton *B_Cancela = nullptr;
    QFrame *Panel1 = nullptr;  // the search panel; the descendants fill it
    ui::DbGrid *DBGrid1 = nullptr;  // null once a descendant has put its own grid in its place

    void B_OKClick();
    void B_CancelaClick();

    // After a search: a result of exactly one row is accepted by a click on OK, posted so that
    // it also works while the window is being shown (its modal loop has not started yet); with
    // two rows or more the query goes back to its first row. An empty result stays as it is.
    void acceptSingleRow();

protected:
    // Puts grid in DBGrid1's place and destroys DBGrid1; the caller binds grid itself.
    void replaceGrid(QWidget *grid);
    // The column title clicked in DBGrid1; nothing by default.
    virtual void titleClicked(int column);

private:
    QVBoxLayout *m_layout = nullptr;
};

} // namespace nexor::patch
