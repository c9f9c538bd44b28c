/*
 * Implements the record window: the constructor builds the tool bar buttons, a popup menu whose
 * items click them, a second menu without actions, and the translator. NovoRegistro,
 * AlteraRegistro and ConsultaRegistro point MainTable at the caller's query and show the window
 * modally; the first two put the row into a mode first and clean it up afterwards through
 * showAndEndEdit. When AlteraRegistro finds the user may not update, the next FormActivate saves
 * each lockable control's state into SavedObjects and locks it, and restoreSavedObjects later puts
 * those states back. Saving and deleting go through applyInTransaction, and FormClose asks before
 * unsaved changes are lost.
 */
#include "module/framework/windows/detail_window.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/i18n/window_translator.h"
#include "core/ui/db_edit.h"
#include "core/ui/db_grid.h"
#include "core/ui/dialogs.h"
#include "core/ui/field_link.h"
#include "core/ui/flat_tool_button.h"
#include "core/ui/popup_menu.h"
#include "module/framework/windows/permission_flags.h"
#include "module/patch_module/patch_module.h"
#include "module/session/data_module.h"
#include "module/session/database_routines.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QToolBar>

namespace nexor::patch {

namespace {
// Tags stored in TSavedObject::SavedClass; restoreSavedObjects compares only against kDataGrid and
// kDataControl, and restores buttons and menu items through their QAction or QWidget cast.
const QString kSpeedButton = QStringLiteral("TSpeedButton");
const QString kMenuItem = QStringLiteral("TMenuItem");
const QString kDataGrid = QStringLiteral("TDBGrid");
const QString kDataControl = QStringLiteral("TDBEdit");

bool canTakeFocus(const QWidget *widget) {
    return widget && widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

// The pieces Qt builds inside its own widgets (a tool bar's extension button, a tab bar's
// scroll buttons) have no component name: they are no control of the window.
bool isToolkitPart(const QObject *object) {
    return object->objectName().isEmpty() || object->objectName().startsWith(QLatin1String("qt_"));
}

bool hasReadOnly(const QWidget *control) { return control->metaObject()->indexOfProperty("readOnly") >= 0; }

// Walks the window's objects, parents before their children, each level in creation order.
// The insides of a data control belong to it and are not visited.
void forEachLockable(QObject *parent, const std::function<void(QObject *)> &visit) {
    // A data-bound child is still visited itself; only its own children are skipped.
    for (QObject *child : parent->children()) {
        visit(child);
        if (!dynamic_cast<ui::DataBound *>(child)) forEachLockable(child, visit);
    }
}

// A rollback that cannot hide the error that made it necessary.
void rollBackIfActive(db::Database &database) noexcept {
    try {
        if (database.inTransaction()) database.rollback();
    } catch (...) {
    }
}
} // namespace

TF_DetailGrid2::TF_DetailGrid2(ui::Application &application, QWidget *parent) : TF_Global_Form5(application, parent) {
    setFixedSize(535, 245);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // formKeyPress below turns a plain Return or Enter into a move to the next field.
    setKeyPreview(true);

    B_Novo = addButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Grava e insere um novo registro"),
                       &TF_DetailGrid2::B_NovoClick);
    B_Grava = addButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"), QStringLiteral("Grava e fecha a tela"),
                        &TF_DetailGrid2::B_GravaClick);
    B_Sair = addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
                       &TF_DetailGrid2::B_SairClick);

    PopupMenu1 = new ui::PopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    setPopupMenu(PopupMenu1);
    // Each item only clicks its button, so the menu and the tool bar share one path and one
    // enabled state.
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert),
                                guarded([this] { Novo1Click(); }));
    Grava1 = PopupMenu1->addItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S),
                                 guarded([this] { Grava1Click(); }));
    PopupMenu1->addSeparator();
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
                                guarded([this] { Sair1Click(); }));
    // The shortcuts belong to the menu items; the buttons just show them in their hints.
    for (auto [button, item] : {std::pair{B_Novo, Novo1}, {B_Grava, Grava1}, {B_Sair, Sair1}})
        button->setShortcutHint(item->shortcut());

    PopupMenu2 = new ui::PopupMenu(nullptr);
    // setParent with the menu's own window flags keeps it a popup; plain setParent would reset the
    // flags and make it a child widget of the form.
    PopupMenu2->setParent(this, PopupMenu2->windowFlags());
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 = PopupMenu2->addItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert), {});
    Modifica1 = PopupMenu2->addItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                                    QKeySequence(Qt::ALT | Qt::Key_Return), {});
    Exclui1 = PopupMenu2->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete), {});

    siLang1 = new i18n::WindowTranslator(this);
    siLang1->setObjectName(QStringLiteral("siLang1"));
    const QByteArray caption("text");
    siLang1->setTexts(QStringLiteral("Novo1"), caption, {QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New")});
    siLang1->setTexts(QStringLiteral("Sair1"), caption, {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
    siLang1->setTexts(QStringLiteral("Adiciona1"), caption,
                      {QStringLiteral("&Adiciona"), QStringLiteral("&Añade"), QStringLiteral("&Adds")});
    siLang1->setTexts(QStringLiteral("Exclui1"), caption,
                      {QStringLiteral("&Exclui"), QStringLiteral("&Borra"), QStringLiteral("&Delete")});
    // Without the data module the translator has no dispatcher.
    if (TDataModule_Library *dataModule = PatchModule::instance().DataModule_Library)
        siLang1->setDispatcher(dataModule->siLangDispatcher_Main);

    // FormShow is attached as the show handler; the read-only view detaches it and keeps it in
    // SavedObjects[0].
    setOnShow([this] { FormShow(); });
    setOnActivate([this] { FormActivate(); });
    setOnClose([this](ui::CloseAction &action) { FormClose(action); });
}

ui::FlatToolButton *TF_DetailGrid2::addButton(const QString &name, const QString &caption, const QString &hint,
                                              void (TF_DetailGrid2::*action)()) {
    auto *button = new ui::FlatToolButton(name, caption, hint, ToolBar1, 76, 26);
    ToolBar1->addWidget(button);
    // The action runs through guarded, like the menu items' actions.
    connect(button, &QToolButton::clicked, this, guarded([this, action] { (this->*action)(); }));
    return button;
}

void TF_DetailGrid2::FormCreate() {
    OnCommit = [](bool) {};
    SavedObjectsCount = 0;
}

void TF_DetailGrid2::readPermissions() {
    // Read again on each NovoRegistro and AlteraRegistro, so the flags are those of the moment the
    // window is entered.
    const PermissionFlags flags = PermissionFlags::read();
    NO_Insert = flags.NO_Insert;
    NO_Update = flags.NO_Update;
    NO_Delete = flags.NO_Delete;
}

void TF_DetailGrid2::restoreSavedObjects() {
    // Entry 0 always holds the show handler, entries 1 and on the locked objects; with a count of
    // 3, entry 0 reattaches the handler and entries 1 and 2 are put back.
    for (int i = 0; i < SavedObjectsCount; ++i) {
        const TSavedObject &saved = SavedObjects[std::size_t(i)];
        if (i == 0) {
            setOnShow(saved.OnShow);
            continue;
        }
        // The QPointer is null when the control was destroyed after it was saved.
        if (!saved.SavedObject) continue;
        if (saved.SavedClass == kDataGrid) {
            if (auto *grid = qobject_cast<ui::DbGrid *>(saved.SavedObject)) grid->setReadOnly(saved.ReadOnly);
        } else if (saved.SavedClass == kDataControl) {
            auto *control = qobject_cast<QWidget *>(saved.SavedObject);
            if (!control) continue;
            if (hasReadOnly(control))
                control->setProperty("readOnly", saved.ReadOnly);
            else
                control->setEnabled(saved.Enabled);
        } else if (auto *action = qobject_cast<QAction *>(saved.SavedObject)) {
            action->setEnabled(saved.Enabled);
        } else if (auto *widget = qobject_cast<QWidget *>(saved.SavedObject)) {
            widget->setEnabled(saved.Enabled);
        }
    }
    // With the count at 0, a second call restores nothing.
    SavedObjectsCount = 0;
}

void TF_DetailGrid2::endEdit() {
    if (!MainTable) return;
    // The unposted edit is cancelled first, so cancelUpdates below deals only with what reached
    // the cache.
    if (MainTable->state() == db::Query::State::Edit || MainTable->state() == db::Query::State::Insert) MainTable->cancel();
    // What was posted to the cache but never saved (a new row the database refused, left
    // without the question of a user who may not update) must not stay in the list, nor go
    // to the database with the next save.
    if (MainTable->isActive() && MainTable->cachedUpdates() && MainTable->updatesPending()) MainTable->cancelUpdates();
}

void TF_DetailGrid2::showAndEndEdit(const std::function<void()> &enter) {
    try {
        enter();
        showModal();
    } catch (...) {
        // The error that ended the showing is the one to tell.
        try {
            endEdit();
        } catch (...) {
        }
        throw;
    }
    endEdit();
}

void TF_DetailGrid2::startNew() {
    // A new row whose defaults cannot be drawn leaves the list as it was.
    try {
        Novo();
    } catch (...) {
        // Only a row still in insert state is cancelled; any other state is left alone.
        if (MainTable && MainTable->state() == db::Query::State::Insert) MainTable->cancel();
        throw;
    }
}

void TF_DetailGrid2::NovoRegistro(db::Query &MTable) {
    readPermissions();
    // A new-row showing never locks: controls locked by an earlier read-only view are unlocked
    // here, and SaveObjectsNow stays false.
    restoreSavedObjects();
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
    MainTable = &MTable;
    SaveObjectsNow = false;
    showAndEndEdit([this] { startNew(); });
}

void TF_DetailGrid2::AlteraRegistro(db::Query &MTable) {
    MainTable = &MTable;
    readPermissions();
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
    // A former read-only view left the show handler detached in entry 0; it is reattached so
    // FormShow runs for this showing as well.
    if (!onShow() && SavedObjectsCount > 0) setOnShow(SavedObjects[0].OnShow);
    // When the user may not update, the next FormActivate locks the window into a read-only view.
    SaveObjectsNow = NO_Update;
    showAndEndEdit([this] { Altera(); });
}

void TF_DetailGrid2::ConsultaRegistro(db::Query &MTable) {
    MainTable = &MTable;
    auto setEnabled = [&](bool on) {
        B_Grava->setEnabled(on);
        B_Novo->setEnabled(on);
        Grava1->setEnabled(on);
        Novo1->setEnabled(on);
    };
    setEnabled(false);
    // The guard enables the four again when showModal returns or throws; no endEdit follows a
    // consultation.
    const auto unlock = qScopeGuard([&] { setEnabled(true); });
    showModal();
}

void TF_DetailGrid2::ExcluiRegistro(db::Query &MTable) {
    // The default answer is No; only Yes deletes, and MainTable changes only then.
    if (ui::Dialogs::current().message(ui::MessageKind::Confirmation, QStringLiteral("Deseja excluir registro?"),
                                       {ui::Answer::Yes, ui::Answer::No}, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    MainTable = &MTable;
    applyInTransaction(true);
}

void TF_DetailGrid2::Novo() { MainTable->insert(); }

void TF_DetailGrid2::Altera() { MainTable->edit(); }

void TF_DetailGrid2::Cancela() { MainTable->cancelUpdates(); }

void TF_DetailGrid2::Grava() {
    // The focused edit's text and exit handler reach the row before it is posted.
    ExecutaOnExit();
    applyInTransaction(false);
}

void TF_DetailGrid2::applyInTransaction(bool deleting) {
    db::Query &table = *MainTable;
    db::Database &database = db::Database::byName(table.databaseName());
    // A transaction is started only when none is open; the commit below ends whichever one is
    // open.
    if (!database.inTransaction()) database.startTransaction();
    try {
        if (deleting)
            table.deleteRecord();
        else
            table.post();
        table.applyUpdates();
        OnCommit(deleting);
        if (database.inTransaction()) database.commit();
    } catch (...) {
        rollBackIfActive(database);
        // A failed save goes on editing what the user typed; a failed delete drops the cache.
        if (deleting)
            Cancela();
        else
            Altera();
        throw;
    }
    // The cache is cleared only after the database has committed, so a failure above still has the
    // changes for Altera or Cancela.
    table.commitUpdates();
}

void TF_DetailGrid2::ExecutaOnExit() {
    // The window's own focus: while a box above it (the close question) has the focus, or
    // until the window is active again, the application's is elsewhere.
    QPointer<ui::DbEdit> edit = qobject_cast<ui::DbEdit *>(focusWidget());
    ui::ExitHandler handler;
    if (edit) {
        handler = edit->onExit();
        // The exit handler is taken off the edit, so clearFocus below does not run it a second
        // time; it runs once, at the end.
        edit->setOnExit({});
    }
    // The guard gives the handler and the focus back also when updateRecord or the handler throws;
    // the QPointer check covers an edit destroyed meanwhile.
    const auto giveBack = qScopeGuard([&] {
        if (!edit) return;
        edit->setOnExit(handler);
        if (canTakeFocus(edit)) edit->setFocus(Qt::OtherFocusReason);
    });
    if (edit) {
        // Written here, so that a text the field refuses stops the save with its one error.
        edit->updateRecord();
        edit->clearFocus();
    }
    if (handler) handler();
}

void TF_DetailGrid2::FormShow() {
    // A window without a first field (or one that cannot take the focus) just opens.
    if (canTakeFocus(FirstTabField)) FirstTabField->setFocus();
}

void TF_DetailGrid2::FormActivate() {
    // Runs on every activation but acts only once after AlteraRegistro found NO_Update, since
    // SaveObjectsNow is cleared at the end.
    if (!SaveObjectsNow) return;
    // A view that follows another keeps the states saved before the first one locked them.
    restoreSavedObjects();
    raise();
    SavedObjects[0] = TSavedObject{};
    SavedObjects[0].OnShow = onShow();
    // The show handler is detached while locked; restoreSavedObjects or AlteraRegistro reattach
    // it.
    setOnShow({});
    SavedObjectsCount = 1;
    forEachLockable(this, [this](QObject *object) {
        // With 513 entries, the show handler and at most 512 objects are saved; any further object
        // stays unlocked and unsaved.
        if (std::size_t(SavedObjectsCount) >= SavedObjects.size()) return;
        TSavedObject saved;
        saved.SavedObject = object;
        if (auto *item = qobject_cast<QAction *>(object)) {
            // Sair1 stays usable so the view can still be closed; separators and actions whose
            // parent is no menu are left as they are.
            if (item == Sair1 || item->isSeparator() || !qobject_cast<QMenu *>(item->parent())) return;
            saved.SavedClass = kMenuItem;
            saved.Enabled = item->isEnabled();
            item->setEnabled(false);
        } else if (auto *grid = qobject_cast<ui::DbGrid *>(object)) {
            saved.SavedClass = kDataGrid;
            saved.ReadOnly = grid->isReadOnly();
            grid->setReadOnly(true);
        } else if (auto *control = qobject_cast<QWidget *>(object); control && dynamic_cast<ui::DataBound *>(control)) {
            if (qobject_cast<QLabel *>(control)) return;  // shows, takes nothing
            saved.SavedClass = kDataControl;
            saved.Enabled = control->isEnabled();
            saved.ReadOnly = control->property("readOnly").toBool();
            // An edit keeps showing its text; a box, list or group that cannot be read-only is
            // disabled instead.
            if (hasReadOnly(control))
                control->setProperty("readOnly", true);
            else
                control->setEnabled(false);
        } else if (auto *button = qobject_cast<QAbstractButton *>(object)) {
            // B_Sair and Qt's internal buttons stay enabled.
            if (button == B_Sair || isToolkitPart(button)) return;
            saved.SavedClass = kSpeedButton;
            saved.Enabled = button->isEnabled();
            button->setEnabled(false);
        } else {
            return;
        }
        // Only objects actually locked get an entry; the post-increment moves the count past it.
        SavedObjects[std::size_t(SavedObjectsCount++)] = saved;
    });
    SaveObjectsNow = false;
}

void TF_DetailGrid2::FormClose(ui::CloseAction &Action) {
    // Nothing is asked when there is no query, the user may not update, or the query keeps no
    // cache.
    if (!MainTable || NO_Update || !MainTable->cachedUpdates()) return;
    // What the focused control holds counts as a change too: it must not go unasked.
    if (MainTable->state() == db::Query::State::Edit || MainTable->state() == db::Query::State::Insert)
        emit MainTable->updateRecordRequested();
    // The question comes only when the cache holds updates or RegistroModificado reports a change.
    if (!MainTable->updatesPending() && !RegistroModificado(MainTable)) return;
    switch (ui::Dialogs::current().message(ui::MessageKind::Confirmation,
                                           QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                                           {ui::Answer::Yes, ui::Answer::No, ui::Answer::Cancel}, ui::Answer::Cancel)) {
    case ui::Answer::Yes:
        Grava();
        break;
    case ui::Answer::No:
        Cancela();
        break;
    // Cancel, the default, also covers a closed dialog; CloseAction::None keeps the window open.
    default:
        Action = ui::CloseAction::None;
        break;
    }
}

void TF_DetailGrid2::B_NovoClick() {
    // A failed save throws before startNew, so no new row is begun over unsaved changes.
    Grava();
    startNew();
    // The show handler runs again so the first field takes the focus; in a read-only view it is
    // detached and nothing runs.
    if (const auto show = onShow()) show();
}

void TF_DetailGrid2::B_GravaClick() {
    // The window closes only after Grava returned without an error.
    Grava();
    requestClose();
}

void TF_DetailGrid2::B_SairClick() { requestClose(); }

// QAbstractButton::click does nothing on a disabled button, so a menu item cannot bypass its
// button's state, for example in a read-only view.
void TF_DetailGrid2::Novo1Click() { B_Novo->click(); }
void TF_DetailGrid2::Grava1Click() { B_Grava->click(); }
void TF_DetailGrid2::Sair1Click() { B_Sair->click(); }

bool TF_DetailGrid2::formKeyPress(QKeyEvent *event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    // Alt+Return stays Modifica1's shortcut; returning false lets the key go on to the focused
    // control.
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
    return moveFocusOnEnter();
}

} // namespace nexor::patch
