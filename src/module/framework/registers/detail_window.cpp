#include "module/framework/registers/detail_window.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/i18n/window_translator.h"
#include "core/ui/db_edit.h"
#include "core/ui/db_grid.h"
#include "core/ui/dialogs.h"
#include "core/ui/field_link.h"
#include "core/ui/flat_tool_button.h"
#include "core/ui/popup_menu.h"
#include "module/framework/registers/permission_flags.h"
#include "module/session/data_module.h"
#include "module/session/database_routines.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolBar>
#include <vector>

namespace nexor::patch {

namespace {
bool canTakeFocus(const QWidget *widget) {
    return widget && widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

// A rollback that cannot hide the error that made it necessary.
void rollBackIfActive(db::Database &database) noexcept {
    try {
        if (database.inTransaction()) database.rollback();
    } catch (...) {
    }
}
} // namespace

// The read-only view of a user who may not update. It locks the window's controls by kind,
// holds what it changed and puts it back:
// - buttons and tool buttons anywhere in the window (its bars, the "..." of a lookup, a
//   descendant's own), but the exit button and the pieces Qt builds inside its own widgets;
// - the items of every menu of the window, but the exit item;
// - data grids, made read-only;
// - other data controls: an edit keeps showing its text and becomes read-only, a box, list
//   or group that cannot be read-only is disabled. Labels only show, and stay as they are.
// The insides of a data control belong to it: the control is locked as a whole.
class TF_DetailGrid2::ReadOnlyView {
public:
    ReadOnlyView(TF_DetailGrid2 &window, const QObject *exitButton, const QAction *exitItem)
        : m_window(window), m_exitButton(exitButton), m_exitItem(exitItem) {}

    bool isLocked() const { return m_locked; }

    // Locks the window and detaches its show handler. A view that follows another keeps the
    // states saved before the first one locked them.
    void lock() {
        restore();
        m_showHandler = m_window.onShow();
        m_window.setOnShow({});
        m_locked = true;
        for (QMenu *menu : m_window.findChildren<QMenu *>())
            for (QAction *item : menu->actions())
                if (item != m_exitItem && !item->isSeparator()) disable(item);
        for (QWidget *control : m_window.findChildren<QWidget *>()) {
            if (insideDataControl(control)) continue;
            if (auto *grid = qobject_cast<ui::DbGrid *>(control)) {
                m_saved.push_back({grid, Kind::Grid, grid->isEnabled(), grid->isReadOnly()});
                grid->setReadOnly(true);
            } else if (dynamic_cast<ui::DataBound *>(control)) {
                if (qobject_cast<QLabel *>(control)) continue;
                const bool readOnly = control->property("readOnly").toBool();
                m_saved.push_back({control, Kind::DataControl, control->isEnabled(), readOnly});
                if (hasReadOnly(control))
                    control->setProperty("readOnly", true);
                else
                    control->setEnabled(false);
            } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
                if (button != m_exitButton && !isToolkitPart(button)) disable(button);
            }
        }
    }

    // Gives the window its show handler back; the controls stay locked.
    void restoreShowHandler() {
        if (m_locked && !m_window.onShow()) m_window.setOnShow(m_showHandler);
    }

    // Puts back everything the lock changed, the last change first.
    void restore() {
        if (!m_locked) return;
        m_window.setOnShow(m_showHandler);
        for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
            if (!saved->object) continue;
            switch (saved->kind) {
            case Kind::Grid:
                static_cast<ui::DbGrid *>(saved->object.data())->setReadOnly(saved->readOnly);
                break;
            case Kind::DataControl: {
                auto *control = static_cast<QWidget *>(saved->object.data());
                if (hasReadOnly(control))
                    control->setProperty("readOnly", saved->readOnly);
                else
                    control->setEnabled(saved->enabled);
                break;
            }
            case Kind::Enabled:
                saved->object->setProperty("enabled", saved->enabled);
                break;
            }
        }
        m_saved.clear();
        m_showHandler = {};
        m_locked = false;
    }

private:
    enum class Kind { Enabled, Grid, DataControl };
    struct Saved {
        QPointer<QObject> object;
        Kind kind;
        bool enabled;
        bool readOnly;
    };

    void disable(QObject *control) {
        m_saved.push_back({control, Kind::Enabled, control->property("enabled").toBool(), false});
        control->setProperty("enabled", false);
    }

    static bool hasReadOnly(const QWidget *control) { return control->metaObject()->indexOfProperty("readOnly") >= 0; }

    // The pieces Qt builds inside its own widgets: a tool bar's extension button, a tab bar's
    // scroll buttons.
    static bool isToolkitPart(const QAbstractButton *button) {
        return button->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<QTabBar *>(button->parentWidget());
    }

    bool insideDataControl(const QWidget *control) const {
        for (const QObject *up = control->parent(); up && up != &m_window; up = up->parent())
            if (dynamic_cast<const ui::DataBound *>(up)) return true;
        return false;
    }

    TF_DetailGrid2 &m_window;
    const QObject *m_exitButton;
    const QAction *m_exitItem;
    bool m_locked = false;
    std::function<void()> m_showHandler;
    std::vector<Saved> m_saved;
};

TF_DetailGrid2::TF_DetailGrid2(ui::Application &application, const ModuleContext &context, QWidget *parent)
    : TF_Global_Form5(application, context, parent) {
    setFixedSize(535, 245);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setKeyPreview(true);

    m_newButton = addButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Grava e insere um novo registro"),
                            &TF_DetailGrid2::newClicked);
    m_saveButton = addButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"), QStringLiteral("Grava e fecha a tela"),
                             &TF_DetailGrid2::saveClicked);
    m_exitButton = addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
                             &TF_DetailGrid2::exitClicked);

    auto *menu = new ui::PopupMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    setPopupMenu(menu);
    m_newItem = menu->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert),
                              guarded([this] { m_newButton->click(); }));
    m_saveItem = menu->addItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S),
                               guarded([this] { m_saveButton->click(); }));
    menu->addSeparator();
    m_exitItem = menu->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
                               guarded([this] { m_exitButton->click(); }));
    for (auto [button, item] : {std::pair{m_newButton, m_newItem}, {m_saveButton, m_saveItem}, {m_exitButton, m_exitItem}})
        button->setShortcutHint(item->shortcut());

    // Offered to descendants for a detail grid; no action here.
    auto *detailMenu = new ui::PopupMenu(nullptr);
    detailMenu->setParent(this, detailMenu->windowFlags());
    detailMenu->setObjectName(QStringLiteral("PopupMenu2"));
    detailMenu->addItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert), {});
    detailMenu->addItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"), QKeySequence(Qt::ALT | Qt::Key_Return), {});
    detailMenu->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete), {});

    auto *translator = new i18n::WindowTranslator(this);
    translator->setObjectName(QStringLiteral("siLang1"));
    const QByteArray caption("text");
    translator->setTexts(QStringLiteral("Novo1"), caption, {QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New")});
    translator->setTexts(QStringLiteral("Sair1"), caption, {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
    translator->setTexts(QStringLiteral("Adiciona1"), caption,
                      {QStringLiteral("&Adiciona"), QStringLiteral("&Añade"), QStringLiteral("&Adds")});
    translator->setTexts(QStringLiteral("Exclui1"), caption,
                      {QStringLiteral("&Exclui"), QStringLiteral("&Borra"), QStringLiteral("&Delete")});
    if (TDataModule_Library *dataModule = context.DataModule_Library)
        translator->setDispatcher(dataModule->siLangDispatcher_Main);

    m_readOnlyView = std::make_unique<ReadOnlyView>(*this, m_exitButton, m_exitItem);

    setOnShow([this] { FormShow(); });
    setOnActivate([this] { FormActivate(); });
    setOnClose([this](ui::CloseAction &action) { FormClose(action); });
}

TF_DetailGrid2::~TF_DetailGrid2() = default;

ui::FlatToolButton *TF_DetailGrid2::addButton(const QString &name, const QString &caption, const QString &hint,
                                              void (TF_DetailGrid2::*action)()) {
    auto *button = new ui::FlatToolButton(name, caption, hint, toolBar(), 76, 26);
    toolBar()->addWidget(button);
    connect(button, &QToolButton::clicked, this, guarded([this, action] { (this->*action)(); }));
    return button;
}

void TF_DetailGrid2::FormCreate() {
    OnCommit = [](bool) {};
}

bool TF_DetailGrid2::isReadOnlyView() const { return SaveObjectsNow || m_readOnlyView->isLocked(); }

void TF_DetailGrid2::readPermissions() {
    const PermissionFlags flags = PermissionFlags::read();
    NO_Insert = flags.NO_Insert;
    NO_Update = flags.NO_Update;
    NO_Delete = flags.NO_Delete;
}

void TF_DetailGrid2::endEdit() {
    if (!MainTable) return;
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
        if (MainTable && MainTable->state() == db::Query::State::Insert) MainTable->cancel();
        throw;
    }
}

void TF_DetailGrid2::NovoRegistro(db::Query &MTable) {
    readPermissions();
    m_readOnlyView->restore();
    m_newButton->setEnabled(!NO_Insert);
    m_newItem->setEnabled(!NO_Insert);
    MainTable = &MTable;
    SaveObjectsNow = false;
    showAndEndEdit([this] { startNew(); });
}

void TF_DetailGrid2::AlteraRegistro(db::Query &MTable) {
    MainTable = &MTable;
    readPermissions();
    m_newButton->setEnabled(!NO_Insert);
    m_newItem->setEnabled(!NO_Insert);
    m_readOnlyView->restoreShowHandler();
    SaveObjectsNow = NO_Update;
    showAndEndEdit([this] { Altera(); });
}

void TF_DetailGrid2::ConsultaRegistro(db::Query &MTable) {
    MainTable = &MTable;
    auto setEnabled = [&](bool on) {
        m_saveButton->setEnabled(on);
        m_newButton->setEnabled(on);
        m_saveItem->setEnabled(on);
        m_newItem->setEnabled(on);
    };
    setEnabled(false);
    const auto unlock = qScopeGuard([&] { setEnabled(true); });
    showModal();
}

void TF_DetailGrid2::ExcluiRegistro(db::Query &MTable) {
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
    ExecutaOnExit();
    applyInTransaction(false);
}

void TF_DetailGrid2::applyInTransaction(bool deleting) {
    db::Query &table = *MainTable;
    db::Database &database = db::Database::byName(table.databaseName());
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
    table.commitUpdates();
}

void TF_DetailGrid2::ExecutaOnExit() {
    // The window's own focus: while a box above it (the close question) has the focus, or
    // until the window is active again, the application's is elsewhere.
    QPointer<ui::DbEdit> edit = qobject_cast<ui::DbEdit *>(focusWidget());
    ui::ExitHandler handler;
    if (edit) {
        handler = edit->onExit();
        edit->setOnExit({});
    }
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
    if (!SaveObjectsNow) return;
    raise();
    m_readOnlyView->lock();
    SaveObjectsNow = false;
}

void TF_DetailGrid2::FormClose(ui::CloseAction &Action) {
    if (!MainTable || NO_Update || !MainTable->cachedUpdates()) return;
    // What the focused control holds counts as a change too: it must not go unasked.
    if (MainTable->state() == db::Query::State::Edit || MainTable->state() == db::Query::State::Insert)
        emit MainTable->updateRecordRequested();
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
    default:
        Action = ui::CloseAction::None;
        break;
    }
}

void TF_DetailGrid2::newClicked() {
    Grava();
    startNew();
    if (const auto show = onShow()) show();
}

void TF_DetailGrid2::saveClicked() {
    Grava();
    requestClose();
}

void TF_DetailGrid2::exitClicked() { requestClose(); }

bool TF_DetailGrid2::formKeyPress(QKeyEvent *event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
    return moveFocusOnEnter();
}

} // namespace nexor::patch
