#pragma once

#include "core/ui/form.h"
#include "module/framework/windows/plain_window.h"

#include <QPointer>
#include <QString>
#include <array>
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

// A control's state before the read-only view locked it; entry 0 holds the window's show
// handler instead.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    // "TSpeedButton" (any button), "TMenuItem", "TDBGrid" or "TDBEdit" (any other data control)
    QString SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;  // a grid's, or a data edit's
    std::function<void()> OnShow;
};
using TSavedObjects = std::array<TSavedObject, 513>;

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
    explicit TF_DetailGrid2(ui::Application &application, QWidget *parent = nullptr);

    // Creation work; a descendant runs its base's first. Called once by createWindow().
    virtual void FormCreate();

    // Each returns when the window has closed again.
    void NovoRegistro(db::Query &MTable);
    void AlteraRegistro(db::Query &MTable);
    void ConsultaRegistro(db::Query &MTable);
    // Asks, then deletes the current row unshown: committed, or rolled back with every cached
    // change cancelled.
    void ExcluiRegistro(db::Query &MTable);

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

    // Handlers. FormShow is the window's show handler, which the read-only view detaches.
    virtual void FormShow();
    void FormActivate();
    virtual void FormClose(ui::CloseAction &Action);
    void B_NovoClick();
    void B_GravaClick();
    virtual void B_SairClick();
    void Novo1Click();
    void Grava1Click();
    void Sair1Click();

    QPointer<db::Query> MainTable;
    QPointer<QWidget> FirstTabField;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    bool SaveObjectsNow = false;
    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    // Runs inside the transaction after the cached updates were applied: false after a
    // save, true after a delete.
    std::function<void(bool deleted)> OnCommit = [](bool) {};

    ui::FlatToolButton *B_Novo = nullptr;
    ui::FlatToolButton *B_Grava = nullptr;
    ui::FlatToolButton *B_Sair = nullptr;

    ui::PopupMenu *PopupMenu1 = nullptr;
    QAction *Novo1 = nullptr;
    QAction *Grava1 = nullptr;
    QAction *Sair1 = nullptr;
    // Offered to descendants for a detail grid; no action in the base.
    ui::PopupMenu *PopupMenu2 = nullptr;
    QAction *Adiciona1 = nullptr;
    QAction *Modifica1 = nullptr;
    QAction *Exclui1 = nullptr;

    i18n::WindowTranslator *siLang1 = nullptr;

protected:
    bool formKeyPress(QKeyEvent *event) override;

private:
    ui::FlatToolButton *addButton(const QString &name, const QString &caption, const QString &hint,
                                  void (TF_DetailGrid2::*action)());
    void readPermissions();
    void restoreSavedObjects();
    void lockForViewing();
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
};

} // namespace nexor::patch
