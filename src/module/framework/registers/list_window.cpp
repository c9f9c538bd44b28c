/*
 * Runs a list window over a query, with a toolbar and a popup menu whose items click its buttons,
 * permissions read on show, filtering, ordering by a clicked title, printing the grid and
 * refreshing one row. FormShow must run first: it picks the filter query (MainTable by default),
 * snapshots its statement into SQL_INICIAL_Filtro and opens MainTable. Both filter and
 * AtualizaValueFields build on that snapshot, so each filter starts from the unfiltered statement
 * rather than stacking on the last one. The last criterion, order and hidden extra condition are
 * kept in members and fed to the next filter dialog.
 */
#include "module/framework/registers/list_window.h"

#include "core/db/data_source.h"
#include "core/db/query.h"
#include "core/db/update_sql.h"
#include "core/report/static_text.h"
#include "core/ui/db_grid.h"
#include "core/ui/flat_tool_button.h"
#include "core/ui/popup_menu.h"
#include "core/ui/query_table_model.h"
#include "core/ui/toolkit_grid_banded_view.h"
#include "core/ui/toolkit_grid_view.h"
#include "core/ui/wait_cursor.h"
#include "module/framework/filter/filter_window.h"
#include "module/framework/registers/permission_flags.h"
#include "module/framework/listings/plain_grid_listing.h"
#include "module/framework/listings/grid_listing.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QToolBar>
#include <memory>

namespace nexor::patch {

namespace {
// TituloSql cuts the statement at this marker, so whatever ORDER BY it appended before is replaced
// rather than repeated.
const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");
const QString kAscending = QStringLiteral(" ASC /* ORDER ASC */");
const QString kDescending = QStringLiteral(" DESC /* ORDER DESC */");

// A field name as a quoted SQL identifier.
QString quotedIdentifier(QString name) { return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"'; }
} // namespace

TF_EntryGrid2::TF_EntryGrid2(ui::Application &application, const ModuleContext &context, QWidget *parent)
    : TF_Global_Form5(application, context, parent) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(630, 341);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setKeyPreview(true);

    m_newButton = addButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Cria um novo registro"),
                            &TF_EntryGrid2::newClicked);
    m_changeButton = addButton(QStringLiteral("B_Altera"), QStringLiteral("&Altera"),
                               QStringLiteral("Altera o registro corrente"), &TF_EntryGrid2::changeClicked);
    m_deleteButton = addButton(QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"),
                               QStringLiteral("Exclui o registro corrente"), &TF_EntryGrid2::deleteClicked);
    toolBar()->addSeparator();
    ui::FlatToolButton *filterButton = addButton(QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"),
                                                 QStringLiteral("Filtra os dados"), &TF_EntryGrid2::filterClicked);
    m_printButton = addButton(QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprime relatório de conferência"), &TF_EntryGrid2::printClicked);
    // Printing stays off until a descendant calls setPrintable(true).
    m_printButton->setEnabled(false);
    toolBar()->addSeparator();
    ui::FlatToolButton *exitButton =
        addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"), &TF_EntryGrid2::exitClicked);

    auto *menu = new ui::PopupMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    setPopupMenu(menu);
    // Each item clicks its button, so that a button that is off takes its item along.
    auto item = [this, menu](const QString &name, const QString &caption, const QKeySequence &shortcut,
                             ui::FlatToolButton *button) {
        QAction *action = menu->addItem(name, caption, shortcut, guarded([button] { button->click(); }));
        // The button's hint shows the shortcut of the menu item that clicks it.
        button->setShortcutHint(action->shortcut());
        return action;
    };
    m_newItem = item(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert), m_newButton);
    m_changeItem = item(QStringLiteral("Altera1"), QStringLiteral("&Altera"), QKeySequence(Qt::ALT | Qt::Key_Return), m_changeButton);
    m_deleteItem = item(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete), m_deleteButton);
    menu->addSeparator();
    item(QStringLiteral("Filtro1"), QStringLiteral("&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F), filterButton);
    item(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P), m_printButton);
    menu->addSeparator();
    item(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::ALT | Qt::Key_F4), exitButton);
    menu->addSeparator();
    // No action is defined for it in the module.
    menu->addItem(QStringLiteral("Permisses1"), QStringLiteral("Permissões"), QKeySequence(), {});

    setOnShow([this] { FormShow(); });
}

TF_EntryGrid2::~TF_EntryGrid2() { FormDestroy(); }

ui::FlatToolButton *TF_EntryGrid2::addButton(const QString &name, const QString &caption, const QString &hint,
                                             void (TF_EntryGrid2::*action)()) {
    auto *button = new ui::FlatToolButton(name, caption, hint, toolBar());
    toolBar()->addWidget(button);
    connect(button, &QToolButton::clicked, this, guarded([this, action] { (this->*action)(); }));
    return button;
}

void TF_EntryGrid2::FormCreate() {}

void TF_EntryGrid2::FormShow() {
    // The filter query defaults to MainTable; its statement at this moment is the base that every
    // later filter and row refresh builds on.
    if (!MainTableFiltro) MainTableFiltro = MainTable;
    if (MainTableFiltro) SQL_INICIAL_Filtro = MainTableFiltro->sqlText();
    // The window paints before the database is asked.
    QApplication::processEvents();

    const PermissionFlags flags = PermissionFlags::read();
    NO_Insert = flags.NO_Insert;
    NO_Update = flags.NO_Update;
    NO_Delete = flags.NO_Delete;
    m_newButton->setEnabled(!NO_Insert);
    // Under NO_Update the change button stays enabled and is relabelled "&Visualiza".
    m_changeButton->setText(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    m_deleteButton->setEnabled(!NO_Delete);
    m_newItem->setEnabled(m_newButton->isEnabled());
    m_changeItem->setEnabled(m_changeButton->isEnabled());
    m_deleteItem->setEnabled(m_deleteButton->isEnabled());

    // MainTable opens only after the permissions are read and the window has painted.
    if (MainTable) MainTable->open();
}

void TF_EntryGrid2::FormDestroy() {
    if (MainTable) MainTable->close();
}

bool TF_EntryGrid2::formKeyPress(QKeyEvent *event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    // Alt+Enter belongs to the menu; Ctrl+Enter is a line feed, not Enter.
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
    // Enter moves the focus to the next control and is consumed.
    focusNextChild();
    return true;
}

void TF_EntryGrid2::SetMaintableFiltro(db::Query *Query) { MainTableFiltro = Query; }

// The visible filter reuses the last hidden extra condition; AplicaFiltro runs the builder hidden
// with the condition it is given.
void TF_EntryGrid2::filterClicked() { filter(ULTIMA_CONDICAO_EXTRA, false); }

void TF_EntryGrid2::AplicaFiltro(const QString &Condicao) { filter(Condicao, true); }

void TF_EntryGrid2::filter(const QString &extraCondition, bool hidden) {
    if (!MainTableFiltro) return;
    db::Query &target = *MainTableFiltro;
    const QString oldText = target.sqlText();

    auto builder = std::make_unique<TF_FiltroGlobal>(application(), context());
    // The builder starts from the unfiltered base statement and the last criterion and order, so
    // the dialog reopens with the previous choices.
    builder->SQL_MAINTABLE = SQL_INICIAL_Filtro;
    builder->setCriterion(ULTIMO_CRITERIO_Filtro);
    builder->CONDICAO_EXTRA = extraCondition;
    builder->setOrderCommaText(ULTIMO_ORDER_BY_Filtro);
    const QString newText = builder->Filtro(target, hidden);
    const int parameterCount = builder->ParametersCount;
    // Parameters, criterion, order and extra condition are taken out of the builder before it is
    // destroyed below.
    const std::vector<TF_FiltroGlobal::ParameterValue> parameters = std::exchange(builder->ParametersValues, {});
    builder->ParametersCount = 0;
    const QString criteria = builder->criterion();
    const QString order = builder->orderCommaText();
    const QString usedExtraCondition = builder->CONDICAO_EXTRA;
    builder.reset();

    // A statement equal to the current one, ignoring case, leaves the query untouched and keeps
    // the remembered criterion and order unchanged.
    if (newText.toLower() == oldText.toLower()) return;
    ULTIMO_CRITERIO_Filtro = criteria;
    ULTIMO_ORDER_BY_Filtro = order;
    // Only a hidden filter records its extra condition; the visible one never stores back what the
    // builder did with it.
    if (hidden) ULTIMA_CONDICAO_EXTRA = usedExtraCondition;

    ui::WaitCursor wait;
    target.clearSql();
    target.addSql(newText);
    // Binds values by name: at most ParametersCount of them, and never more than the builder
    // returned.
    for (int i = 0; i < parameterCount && std::size_t(i) < parameters.size(); ++i)
        target.paramByName(parameters[std::size_t(i)].name)
            .setValue(parameters[std::size_t(i)].value, parameters[std::size_t(i)].dataType);
    target.open();
}

// Reorders and reopens Q. When Q is the filter query of the entry grid that owns it, the clicked
// field becomes the remembered order, without a direction, so the next filter keeps it.
void TF_EntryGrid2::OnCliqueTitulo(db::Query &Q, const QString &F) {
    ui::WaitCursor wait;
    Q.setSqlText(TituloSql(Q.sqlText(), F));
    Q.open();
    auto *owner = qobject_cast<TF_EntryGrid2 *>(Q.parent());
    if (owner && owner->MainTableFiltro == &Q) owner->ULTIMO_ORDER_BY_Filtro = quotedIdentifier(F);
}

QString TF_EntryGrid2::TituloSql(const QString &S, const QString &F) {
    const QString QF = quotedIdentifier(F);
    const QString direction = S.contains(QStringLiteral("ORDER BY ") + QF + kAscending) ? kDescending : kAscending;
    const qsizetype marker = S.indexOf(kOrderByMarker);
    QString text = marker >= 0 ? S.left(marker) : QStringLiteral("SELECT * FROM (") + S + QStringLiteral(") X");
    // A line break before the marker keeps a trailing line comment of S from swallowing it.
    if (!text.endsWith(u'\n') && !text.endsWith(u'\r')) text += QStringLiteral("\r\n");
    return text + kOrderByMarker + QStringLiteral("\r\n") + QStringLiteral("ORDER BY ") + QF + direction;
}

// The base statement becomes a sub-select in the first line; the second line compares the key
// column, inserted as given, with :pChaveUnica.
QStringList TF_EntryGrid2::LinhaAtualSql(const QString &sqlInicial, const QString &pChaveUnica) {
    return {QStringLiteral("SELECT * FROM ( ") + sqlInicial + QStringLiteral(" )"), QStringLiteral(" WHERE ") + pChaveUnica + QStringLiteral(" = :pChaveUnica")};
}

QString TF_EntryGrid2::AtualizacaoInofensivaSql() { return QStringLiteral("UPDATE DUAL SET DUMMY = DUMMY"); }

// A model without a data source, or a column out of range, does nothing.
void TF_EntryGrid2::OnCliqueTitulo(const ui::QueryTableModel &model, int column) {
    db::Query *query = model.dataSource() ? model.dataSource()->dataSet() : nullptr;
    if (!query || column < 0 || column >= model.columns().size()) return;
    OnCliqueTitulo(*query, model.columns()[column].fieldName);
}

void TF_EntryGrid2::bindTitleClick(ui::DbGrid *grid) {
    connect(grid, &ui::DbGrid::titleClicked, this,
            [this, grid](int column) { guard([&] { OnCliqueTitulo(*grid->queryModel(), column); }); });
}

// A DbGrid takes precedence over the toolkit views, and the table view over the banded one; with
// none of them nothing is printed.
void TF_EntryGrid2::printClicked() {
    const QString title = QStringLiteral("Listagem ") + windowTitle();
    if (Grid) {
        TF_Listagem listing;
        listing.CriaRelatorio(*Grid);
        listing.QRLabel1->setText(title);
        showListing(listing);
    } else if (cxGridTV || cxGridBandTV) {
        TF_Listagem5 listing;
        if (cxGridTV)
            listing.CriaRelatorio(*cxGridTV);
        else
            listing.CriaRelatorio(*cxGridBandTV);
        listing.QRLabel1->setText(title);
        showListing(listing);
    }
}

void TF_EntryGrid2::showListing(ReportTemplate &listing) { listing.Preview(); }

void TF_EntryGrid2::exitClicked() { requestClose(); }

void TF_EntryGrid2::changeCurrentRow() {
    if (m_changeButton->isEnabled()) m_changeButton->click();
}

void TF_EntryGrid2::setPrintable(bool on) { m_printButton->setEnabled(on); }

// Re-reads the current row by its key through the base statement and writes its values into
// MainTable's cache. They are applied and committed while the modify statement is swapped for
// AtualizacaoInofensivaSql(); restoreModify puts the original back on every way out.
void TF_EntryGrid2::AtualizaValueFields(const QString &pChaveUnica) {
    if (!MainTable) return;
    db::Query &table = *MainTable;
    db::UpdateSql *update = table.updateObject();
    const QStringList modifySql = update ? update->modifySql() : QStringList();
    const auto restoreModify = qScopeGuard([&] {
        if (update) update->setModifySql(modifySql);
    });

    db::Query row;
    row.setSql(LinhaAtualSql(SQL_INICIAL_Filtro, pChaveUnica));
    // The base statement's parameters come first, in the list query's order.
    for (int i = 0; i < row.params().count(); ++i) {
        db::Param &param = row.params()[i];
        if (param.name().compare(QStringLiteral("pChaveUnica"), Qt::CaseInsensitive) == 0) {
            const db::Field &key = table.fieldByName(pChaveUnica);
            param.setValue(key.value(), key.dataType());
        } else if (i < table.params().count()) {
            param.setValue(table.params()[i].value(), table.params()[i].dataType());
        }
    }
    row.open();
    // When no row is found, MainTable is left out of edit state and unchanged.
    if (row.isEmpty()) return;

    if (update) update->setModifySql({AtualizacaoInofensivaSql()});
    table.edit();
    // Fields are copied by position, pairing the wrapped base's columns with MainTable's.
    for (int i = 0; i < row.fieldCount() && i < table.fieldCount(); ++i) table.field(i).setValue(row.field(i).value());
    table.applyUpdates();
    table.commitUpdates();
}

} // namespace nexor::patch
