#pragma once

#include "core/ui/form.h"
#include "module/framework/windows/plain_window.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <functional>

class QAction;

namespace nexor::db {
class Query;
}
namespace nexor::i18n {
class WindowTranslator;
}
namespace nexor::ui {
class FlatToolButton;
class PopupMenu;
}

namespace nexor::patch {

// The base of the ERP's record windows. It has no query of its own: a list window hands it
// its query, and the data controls of the descendant edit that query's current row in place.
// It is always shown modally, for a new row, for change (or as a read-only view when the
// user may not update), or for consultation; it also deletes the current row unshown.
// Saving posts the row and applies the query's cached updates inside a transaction.
//
// A descendant sets FirstTabField in its FormShow, after which it runs the base's, and
// gives its window its size with setFixedSize.
class TF_DetailGrid2 : public TF_Global_Form5 {
    Q_OBJECT
public:
    TF_DetailGrid2(ui::Application &application, const ModuleContext &context, QWidget *parent = nullptr);
    ~TF_DetailGrid2() override;

    // Creation work; a descendant runs its base's first. Called once by createWindow().
    virtual void FormCreate();

    // Each returns when the window has closed again.
    void NovoRegistro(db::Query &MTable);
    void AlteraRegistro(db::Query &MTable);
    void ConsultaRegistro(db::Query &MTable);
    // Asks, then deletes the current row unshown: committed, or rolled back with every cached
    // change cancelled.
    void ExcluiRegistro(db::Query &MTable);

    // The list's query whose current row the window edits.
    QPointer<db::Query> MainTable;
    // Runs inside the transaction after the cached updates were applied: false after a
    // save, true after a delete.
    std::function<void(bool deleted)> OnCommit = [](bool) {};

protected:
    virtual void Novo();  // MainTable enters insert state
    void Altera();        // MainTable enters edit state (insert on an empty query)
    // Runs the focused edit's exit check, then posts and applies inside a transaction. On
    // failure the transaction is rolled back and the row returns to edit state, its changes
    // kept in the cache.
    virtual void Grava();
    void Cancela();  // drops every cached change of MainTable, the unposted edit too
    // Runs the exit handler of the focused data edit as if it had been left; the focus
    // returns to the edit, also when the handler fails.
    void ExecutaOnExit();

    // The window's show handler, which the read-only view detaches, and its close handler.
    virtual void FormShow();
    virtual void FormClose(ui::CloseAction &Action);
    // "&Sair": asks the window to close.
    virtual void exitClicked();

    // The control that takes the focus when the window is shown; a descendant sets it in
    // its FormShow before running the base's.
    void setFirstTabField(QWidget *field) { FirstTabField = field; }
    // What the user may not do, as read when the window was last opened for a new row or a
    // change.
    bool mayNotUpdate() const { return NO_Update; }
    // Whether the window shows its row to a user who may not change it.
    bool isReadOnlyView() const;

    bool formKeyPress(QKeyEvent *event) override;

private:
    ui::FlatToolButton *addButton(const QString &name, const QString &caption, const QString &hint,
                                  void (TF_DetailGrid2::*action)());
    void FormActivate();
    void newClicked();
    void saveClicked();
    class ReadOnlyView;

    void readPermissions();
    // After a showing: an unposted edit is cancelled, and so is anything left unsaved in
    // the cache.
    void endEdit();
    // Puts the row into its mode (enter), shows the window modally, and ends the edit after,
    // also when entering or showing fails.
    void showAndEndEdit(const std::function<void()> &enter);
    // Novo, and on failure no half-made row.
    void startNew();
    // Posts (or deletes) MainTable's current row and applies the cached updates in a
    // transaction, running OnCommit before the commit.
    void applyInTransaction(bool deleting);

    QPointer<QWidget> FirstTabField;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Set by AlteraRegistro for a user who may not update: the window locks itself when it
    // is next activated.
    bool SaveObjectsNow = false;
    std::unique_ptr<ReadOnlyView> m_readOnlyView;

    ui::FlatToolButton *m_newButton = nullptr;   // B_Novo
    ui::FlatToolButton *m_saveButton = nullptr;  // B_Grava
    ui::FlatToolButton *m_exitButton = nullptr;  // B_Sair
    QAction *m_newItem = nullptr;                // Novo1
    QAction *m_saveItem = nullptr;               // Grava1
    QAction *m_exitItem = nullptr;               // Sair1
};

} // namespace nexor::patch
