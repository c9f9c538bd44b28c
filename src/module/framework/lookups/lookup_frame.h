#pragma once

#include "core/ui/form.h"

#include <functional>

class QAction;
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
class PopupMenu;
}

namespace nexor::patch {

// The frame of the lookup dialogs: a white tool bar with "&OK" and "&Cancela", a search panel
// under it, and a read-only grid over the dialog's query filling the rest. OK closes with
// Accepted, Cancel and the window's close box with Rejected; a double click on a row is OK.
// The caption is "Pesquisa " (with the blank).
// When a lookup makes its controls: as it is made, or when it is first shown or opened (the
// module's single instances, which a session may never open).
enum class LookupBuild { Now, OnFirstUse };

class TF_PesquisaFrame : public ui::Form {
    Q_OBJECT
public:
    // Query and DataSource1 are made at once whatever build says.
    explicit TF_PesquisaFrame(ui::Application &application, QWidget *parent = nullptr, LookupBuild build = LookupBuild::Now);

    // Makes the controls when they are still to be made; showing the dialog does it too.
    void ensureBuilt();

    db::Query *Query = nullptr;  // on "Data_Base"
    db::DataSource *DataSource1 = nullptr;

    // After a search: a result of exactly one row is accepted by a click on OK, posted so that
    // it also works while the window is being shown (its modal loop has not started yet); with
    // two rows or more the query goes back to its first row. An empty result stays as it is.
    void acceptSingleRow();

protected:
    // A descendant built on first use makes its own controls here, after the frame's.
    virtual void buildControls() {}
    void showEvent(QShowEvent *event) override;

    // Puts grid in m_dataGrid's place and destroys m_dataGrid; the caller binds grid itself.
    void replaceGrid(QWidget *grid);
    // m_gridMenu, attached to the grid; its search item has the caption given and runs search.
    void makePopupMenu1(const QString &pesquisarCaption, std::function<void()> search);
    // m_wordMenu, attached to owner, with its one item; gives the item.
    QAction *makePopupMenu2(QWidget *owner, const QString &itemName, const QString &caption,
                            std::function<void()> search);
    // The column title clicked in m_dataGrid; nothing by default.
    virtual void titleClicked(int column);

    QToolBar *m_toolBar = nullptr;              // ToolBar1
    ui::FlatToolButton *m_okButton = nullptr;   // B_OK
    ui::FlatToolButton *m_cancelButton = nullptr;  // B_Cancela
    QFrame *m_searchPanel = nullptr;            // Panel1, the search panel; the descendants fill it
    ui::DbGrid *m_dataGrid = nullptr;           // DBGrid1; null once a descendant has put its own grid in its place

    // The menu of the grid (and, as a descendant decides, of the window): search (F3), OK
    // (Enter) and Cancel (Esc). Made by makePopupMenu1.
    ui::PopupMenu *m_gridMenu = nullptr;        // PopupMenu1
    QAction *m_searchItem = nullptr;            // Pesquisar1
    QAction *m_okItem = nullptr;                // OK1
    QAction *m_cancelItem = nullptr;            // Cancela1
    // The menu of the word box or of the search panel: Enter searches, then the grid takes
    // the focus. Made by makePopupMenu2.
    ui::PopupMenu *m_wordMenu = nullptr;        // PopupMenu2

private:
    void okClicked();
    void cancelClicked();

    void buildFrame();

    bool m_controlsPending = false;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_grid = nullptr;
};

} // namespace nexor::patch
