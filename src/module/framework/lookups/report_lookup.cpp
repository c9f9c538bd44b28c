/*
 * Implements the report lookup, a dialog whose grid can tick several rows and filter on an active
 * column. It opens with the settings in parametrosPesquisa and returns the chosen values as a
 * string list. Open makes the controls if they are pending, works out the active column and the
 * column plan, opens the base statement and runs the modal loop. FormShow then runs a first
 * search, and each findClicked rebuilds the statement from PesquisaReportStatement's base lines, a
 * search line and a situation line. Ticks are edits of the query's SEL field, and the parameters
 * are reset after every Open.
 */
#include "module/framework/lookups/report_lookup.h"

#include "core/db/query.h"
#include "core/db/update_sql.h"
#include "core/errors.h"
#include "core/ui/dialogs.h"
#include "core/ui/flat_tool_button.h"
#include "core/ui/query_table_model.h"
#include "core/ui/toolkit_grid.h"
#include "core/ui/toolkit_grid_view.h"
#include "core/ui/wait_cursor.h"
#include "module/framework/lookups/report_lookup_columns.h"
#include "module/framework/lookups/report_lookup_statement.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace nexor::patch {

namespace {

// Background of selected cells, drawn with white text in colourCell.
const QColor kSelectedBackground(10, 36, 106);

// Throws Error naming the parameter when the value is not an integer. For example, a DefaultField
// of "abc" throws, Open's catch takes it, and Open returns Null.
int positionOf(const QVariant &value, const char *what) {
    bool ok = false;
    const int position = value.toInt(&ok);
    if (!ok) throw Error(QStringLiteral("%1 não é um número inteiro").arg(QLatin1String(what)));
    return position;
}

// A picture of tick boxes, ticked or not, for the selection buttons.
QIcon tickBoxesIcon(const QWidget &widget, std::initializer_list<bool> ticks) {
    QStyleOptionButton box;
    box.initFrom(&widget);
    const int side = widget.style()->pixelMetric(QStyle::PM_IndicatorWidth, &box, &widget);
    QPixmap picture(side * 2, side * 2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    int i = 0;
    for (const bool ticked : ticks) {
        // Each box sits half a side further down and right per index, since i steps by 2. With
        // side 13 the two boxes land at (0,0) and (13,13) in a 26×26 picture.
        box.rect = QRect(i * side / 2, i * side / 2 + (ticks.size() == 1 ? side / 2 : 0), side, side);
        // A single box is centred at (side/2, side/2).
        if (ticks.size() == 1) box.rect.moveLeft(side / 2);
        box.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
        widget.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, &widget);
        i += 2;
    }
    return QIcon(picture);
}

} // namespace

// The keys match those that assign reads, so a map from toMap assigned back restores every field;
// Style goes in as an int.
QVariantMap TParametrosPesquisa::toMap() const {
    return {{QStringLiteral("Sql"), Sql},
            {QStringLiteral("ResultField"), ResultField},
            {QStringLiteral("DefaultField"), DefaultField},
            {QStringLiteral("DefaultOperator"), DefaultOperator},
            {QStringLiteral("nomeCampoAtivo"), nomeCampoAtivo},
            {QStringLiteral("Style"), int(Style)},
            {QStringLiteral("utilizaMultiplasSelecao"), utilizaMultiplasSelecao}};
}

// Keys that are not listed are ignored, and fields whose keys are absent keep their values.
void TParametrosPesquisa::assign(const QVariantMap &fields) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const QString &name = it.key();
        if (name == QLatin1String("Sql")) Sql = it.value().toString();
        else if (name == QLatin1String("ResultField")) ResultField = it.value();
        else if (name == QLatin1String("DefaultField")) DefaultField = it.value();
        else if (name == QLatin1String("DefaultOperator")) DefaultOperator = it.value();
        else if (name == QLatin1String("nomeCampoAtivo")) nomeCampoAtivo = it.value().toString();
        else if (name == QLatin1String("Style")) Style = it.value().toInt() == int(pgSingle) ? pgSingle : pgWordSearch;
        else if (name == QLatin1String("utilizaMultiplasSelecao")) utilizaMultiplasSelecao = it.value().toBool();
    }
}

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(ui::Application &application, QWidget *parent, LookupBuild build)
    : TF_PesquisaFrame(application, parent, build) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    resize(526, 380);
    setCentred(true);

    m_noUpdates = new db::UpdateSql(this);
    m_noUpdates->setObjectName(QStringLiteral("UPD_Query"));
    // The query uses cached updates with m_noUpdates as its update object; rowDoubleClicked and
    // setEveryTick edit and post SEL through it.
    Query->setCachedUpdates(true);
    Query->setUpdateObject(m_noUpdates);
    LimparParametros();
    if (build == LookupBuild::Now) buildControls();
}

void TF_PesquisaGlobal5Report::buildControls() {
    m_tickGrid = new ui::ToolkitGrid(QStringLiteral("cxGrid1DBTableView1"), this);
    m_tickGrid->setObjectName(QStringLiteral("cxGrid1"));
    m_tickView = m_tickGrid->view();
    m_tickView->setDataSource(DataSource1);
    m_tickView->setCellColouring(
        [this](const QModelIndex &cell, bool selected, ui::CellColours &colours) { colourCell(cell, selected, colours); });
    connect(m_tickView, &QAbstractItemView::doubleClicked, this,
            guarded([this] { rowDoubleClicked(); }));
    // The tick grid replaces DBGrid1 before buildMenus, so makePopupMenu1 attaches the grid menu
    // to this grid; m_dataGrid is null from here on.
    replaceGrid(m_tickGrid);

    m_divider = m_toolBar->addSeparator();
    m_findButton = new ui::FlatToolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                        QStringLiteral("Localiza um registro"), m_toolBar);
    // Enabled only while the word box has text (see the textChanged hook). The check boxes and
    // FormShow still search with an empty word.
    m_findButton->setEnabled(false);
    m_toolBar->addWidget(m_findButton);
    connect(m_findButton, &QToolButton::clicked, this, guarded([this] { findClicked(); }));

    buildSearchPanel();
    buildSelectionPanel();
    buildMenus();
    // FormShow runs on every showing of the window.
    setOnShow([this] { FormShow(); });
}

// Eleven names: the tick column, nine numbered columns and the active column.
QStringList TF_PesquisaGlobal5Report::gridColumnNames() {
    QStringList names{QStringLiteral("grdColunSelecionado")};
    for (int i = 2; i <= 10; ++i) names << QStringLiteral("cxGrid1DBTableView1Column%1").arg(i);
    names << QStringLiteral("grdAtivo");
    return names;
}

void TF_PesquisaGlobal5Report::buildSearchPanel() {
    m_columnList = new QComboBox(m_searchPanel);
    m_columnList->setObjectName(QStringLiteral("ComboBox1"));
    m_operatorList = new QComboBox(m_searchPanel);
    m_operatorList->setObjectName(QStringLiteral("ComboBox2"));
    // Here the list starts with "Iniciado", so a DefaultOperator of 1 selects "Iniciado", not
    // "Contendo" as in the earlier dialog.
    m_operatorList->addItems(searchOperators());
    m_word = new QLineEdit(m_searchPanel);
    m_word->setObjectName(QStringLiteral("Word_Search"));
    connect(m_word, &QLineEdit::textChanged, this, [this](const QString &text) { m_findButton->setEnabled(!text.isEmpty()); });
    auto radio = [this](const char *name, const QString &caption) {
        auto *button = new QRadioButton(caption, m_searchPanel);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    m_upperCase = radio("RadioMaiuscula", QStringLiteral("&Maiúsculas"));
    m_lowerCase = radio("RadioMinuscula", QStringLiteral("Mi&núsculas"));
    m_asTyped = radio("RadioIdentico", QStringLiteral("&Idêntico"));
    m_upperCase->setChecked(true);

    m_situationPanel = new QFrame(m_searchPanel);
    m_situationPanel->setObjectName(QStringLiteral("pnlAtivo"));
    m_active = new QCheckBox(QStringLiteral("Ativos"), m_situationPanel);
    m_active->setObjectName(QStringLiteral("chkAtivos"));
    m_active->setChecked(true);
    m_inactive = new QCheckBox(QStringLiteral("Inativos"), m_situationPanel);
    m_inactive->setObjectName(QStringLiteral("chkInativos"));
    for (QCheckBox *box : {m_active, m_inactive})
        connect(box, &QCheckBox::clicked, this, guarded([this] { findClicked(); }));
    auto *situations = new QHBoxLayout(m_situationPanel);
    situations->setContentsMargins(0, 0, 0, 0);
    situations->addWidget(m_active);
    situations->addWidget(m_inactive);
    situations->addStretch();

    auto *layout = new QGridLayout(m_searchPanel);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(2);
    layout->addWidget(m_columnList, 0, 0);
    layout->addWidget(m_operatorList, 0, 1);
    layout->addWidget(m_word, 0, 2);
    // The situation boxes span rows 1–2 under the first three columns, while the case radios stack
    // in column 3.
    layout->addWidget(m_situationPanel, 1, 0, 2, 3, Qt::AlignTop);
    layout->addWidget(m_upperCase, 0, 3);
    layout->addWidget(m_lowerCase, 1, 3);
    layout->addWidget(m_asTyped, 2, 3);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setColumnStretch(2, 4);
}

void TF_PesquisaGlobal5Report::buildSelectionPanel() {
    m_selectionPanel = new QFrame(this);
    m_selectionPanel->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto *layout = new QHBoxLayout(m_selectionPanel);
    layout->setContentsMargins(4, 3, 4, 3);
    auto button = [this, layout](const char *name, const QString &hint, std::initializer_list<bool> ticks,
                                 void (TF_PesquisaGlobal5Report::*handler)()) {
        auto *b = new QToolButton(m_selectionPanel);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setIcon(tickBoxesIcon(*b, ticks));
        b->setIconSize(QSize(26, 26));
        b->setAutoRaise(true);
        // No focus, so a click leaves the focus on the grid or the word box.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, guarded([this, handler] { (this->*handler)(); }));
        layout->addWidget(b);
        return b;
    };
    m_selectAllButton = button("b_SelecionarTodos", QStringLiteral("Selecionar Todos"), {true, true},
                               &TF_PesquisaGlobal5Report::selectAll);
    m_clearAllButton = button("b_DesmarcarTodos", QStringLiteral("Desmarcar Todos"), {false, false},
                              &TF_PesquisaGlobal5Report::clearAll);
    m_invertButton = button("b_InverterSelecao", QStringLiteral("Inverter Seleção"), {true, false},
                               &TF_PesquisaGlobal5Report::invertSelection);
    layout->addStretch();
    // The panel goes below the grid, at the foot of the frame's vertical layout.
    static_cast<QVBoxLayout *>(this->layout())->addWidget(m_selectionPanel);
}

void TF_PesquisaGlobal5Report::buildMenus() {
    // The grid menu's search item is "&Localizar", and the same menu serves the whole window.
    makePopupMenu1(QStringLiteral("&Localizar"), [this] { findClicked(); });
    setPopupMenu(m_gridMenu);
    // Owned by the word box: Enter there finds, then the grid takes the focus.
    m_findItem = makePopupMenu2(m_word, QStringLiteral("Localizar1"), QStringLiteral("Localizar"),
                                [this] { findClicked(); });
}

void TF_PesquisaGlobal5Report::LimparParametros() { parametrosPesquisa = TParametrosPesquisa(); }

void TF_PesquisaGlobal5Report::PrepararSql() {
    Query->close();
    // Only the base lines, with no search or situation line, so the field names are known before
    // the columns are planned.
    Query->setSql(PesquisaReportStatement::baseLines(parametrosPesquisa.Sql));
    Query->open();
}

QVariant TF_PesquisaGlobal5Report::Open() {
    // Stays empty unless OK closes the dialog, so a cancel or a failure returns Null.
    std::optional<QStringList> chosen;
    try {
        ensureBuilt();
        TParametrosPesquisa &p = parametrosPesquisa;
        const bool multiSelect = p.utilizaMultiplasSelecao;
        m_selectionPanel->setVisible(multiSelect);
        // An empty result means there is no active column: the situation panel stays hidden and no
        // situation line is added.
        p.nomeCampoAtivo = PesquisaReportStatement::activeColumn(p.nomeCampoAtivo, p.Sql);
        m_situationPanel->setVisible(!p.nomeCampoAtivo.isEmpty());
        PrepararSql();
        m_searchPanel->setVisible(true);
        m_searchItem->setEnabled(true);

        const PesquisaReportColumns plan = PesquisaReportColumns::plan(Query->fieldNames(), p.nomeCampoAtivo, multiSelect);
        showGridColumns(plan, multiSelect);
        m_columnList->clear();
        m_columnList->addItems(plan.searchColumns);
        // DefaultField is 1-based: 1 selects index 0, and 0 gives -1, which leaves no item
        // selected.
        m_columnList->setCurrentIndex(positionOf(p.DefaultField, "DefaultField") - 1);
        m_operatorList->setCurrentIndex(positionOf(p.DefaultOperator, "DefaultOperator") - 1);

        // While the dialog shows, FormShow searches, and a single-row result may post a click on
        // OK before the modal loop starts.
        if (showModal() == QDialog::Accepted) {
            QStringList &values = chosen.emplace();
            addChosenValues(values, multiSelect, positionOf(p.ResultField, "ResultField"));
        }
        // Reset on success and failure alike, so a caller sets the parameters again before each
        // Open.
        LimparParametros();
        Query->close();
    } catch (...) {
        // Failures here are not reported: the caller gets what there is. The query stays for
        // the next call to close.
        LimparParametros();
    }
    return chosen ? QVariant(*chosen) : QVariant();
}

void TF_PesquisaGlobal5Report::showGridColumns(const PesquisaReportColumns &plan, bool multiSelect) {
    ui::ToolkitGridView &view = *m_tickView;
    QList<ui::GridColumn> columns;
    for (int c = 0; c < PesquisaReportColumns::gridColumnCount; ++c) {
        ui::GridColumn column{.fieldName = plan.fieldOfGridColumn[std::size_t(c)]};
        // The tick column is an editable check box, shown only for multiple selection.
        if (c == PesquisaReportColumns::tickColumn) {
            column.caption = QStringLiteral(" ");  // no title over the ticks
            column.width = 41;
            column.checkBox = true;
            column.editable = true;
            column.visible = multiSelect;
        } else if (c == PesquisaReportColumns::activeColumn) {
            // Always hidden; it only feeds colourCell.
            column.visible = false;
        } else {
            column.headerAlignment = Qt::AlignCenter;
            // Shown only with a field and before the plan's first hidden column.
            column.visible = !column.fieldName.isEmpty() && c < plan.firstHiddenColumn;
        }
        columns.append(column);
    }
    view.setColumns(columns);
    view.setColumnsShareWidth(!plan.fitToContent);
    // Without fitting, the columns share the grid's width; with it, each visible column between
    // the tick and active columns is sized to its content, and column 1 is at least 50 px wide.
    if (!plan.fitToContent) return;
    for (int c = 1; c < PesquisaReportColumns::activeColumn; ++c)
        if (!view.isColumnHidden(c)) view.resizeColumnToContents(c);
    view.setColumnWidth(1, std::max(view.columnWidth(1), 50));
}

void TF_PesquisaGlobal5Report::FormShow() {
    m_word->setFocus();
    m_word->selectAll();
    // Each showing resets the filter to active rows only before the first search.
    m_inactive->setChecked(false);
    m_active->setChecked(true);
    guard([this] { findClicked(); });
}

CaseMode TF_PesquisaGlobal5Report::caseMode() const {
    if (m_lowerCase->isChecked()) return CaseMode::Minuscula;
    if (m_asTyped->isChecked()) return CaseMode::Identico;
    return CaseMode::Maiuscula;
}

// Reads the flag that Open sets, so the answer does not depend on whether the window is on screen
// yet.
bool TF_PesquisaGlobal5Report::filtersSituation() const { return !m_situationPanel->isHidden(); }

void TF_PesquisaGlobal5Report::findClicked() {
    std::optional<QString> situation;
    if (filtersSituation()) {
        situation = PesquisaReportStatement::activeFilterLine(parametrosPesquisa.nomeCampoAtivo, m_active->isChecked(),
                                                              m_inactive->isChecked());
        // With no filter line, a message is shown and the query is left as it was.
        if (!situation) {
            ui::showInformation(PesquisaReportStatement::noSituationMessage());
            return;
        }
    }
    {
        ui::WaitCursor wait;
        // Starting from the base lines every time keeps earlier search and situation lines from
        // piling up; the situation line goes last.
        QStringList lines = PesquisaReportStatement::baseLines(parametrosPesquisa.Sql);
        replaceSearchLine(lines, searchLine(caseMode(), m_word->text(), m_columnList->currentText(),
                                            m_operatorList->currentText()));
        if (situation) lines << *situation;
        Query->close();
        Query->setSql(lines);
        Query->open();
    }
    // Runs after the wait cursor's scope: one row is accepted, and with more rows the query
    // returns to its first row.
    acceptSingleRow();
}

void TF_PesquisaGlobal5Report::rowDoubleClicked() {
    if (!Query->isActive() || Query->isEmpty()) return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        // In multiple selection the double-clicked row is ticked before OK, so addChosenValues can
        // count it.
        Query->edit();
        Query->fieldByName(QStringLiteral("SEL")).setAsInteger(1);
        Query->post();
    }
    m_okButton->click();
}

void TF_PesquisaGlobal5Report::setEveryTick(const std::function<int(qint64 tick)> &newTick) {
    if (!Query->isActive() || Query->isEmpty()) return;
    ui::QueryTableModel &rows = *m_tickView->queryModel();
    // Every row is fetched first, so the rows not yet on screen are changed too; the current row
    // is restored at the end.
    rows.fetchAll();
    const int current = rows.currentRow();
    for (int row = 0; row < rows.rowCount(); ++row) {
        rows.setCurrentRow(row);
        Query->edit();
        db::Field &sel = Query->fieldByName(QStringLiteral("SEL"));
        sel.setAsInteger(newTick(sel.asInteger()));
        Query->post();
    }
    rows.setCurrentRow(current);
}

void TF_PesquisaGlobal5Report::selectAll() {
    setEveryTick([](qint64) { return 1; });
}

void TF_PesquisaGlobal5Report::clearAll() {
    setEveryTick([](qint64) { return 0; });
}

void TF_PesquisaGlobal5Report::invertSelection() {
    // Any non-zero tick becomes 0 and 0 becomes 1; for example, 2 becomes 0.
    setEveryTick([](qint64 tick) { return tick != 0 ? 0 : 1; });
}

void TF_PesquisaGlobal5Report::addChosenValues(QStringList &values, bool multiSelect, int resultField) {
    if (!Query->isActive() || Query->isEmpty()) return;
    // In multiple selection the first column is SEL, so ResultField shifts one place: ResultField
    // 1 reads index 1 with ticks and index 0 without.
    const int column = (multiSelect ? resultField + 1 : resultField) - 1;
    if (column < 0 || column >= Query->fieldCount())
        throw Error(QStringLiteral("A coluna %1 não existe no resultado").arg(column + 1));
    const db::Field &value = Query->field(column);
    if (multiSelect) {
        Query->first();
        // With one row, its value is returned whether it is ticked or not. With more rows, only
        // rows whose SEL is exactly 1 count, and the loop leaves the query at its end.
        if (Query->recordCount() > 1) {
            const db::Field &sel = Query->fieldByName(QStringLiteral("SEL"));
            for (; !Query->eof(); Query->next())
                if (sel.asInteger() == 1) values << value.asString();
            return;
        }
    }
    // Single selection takes the current row's value.
    values << value.asString();
}

void TF_PesquisaGlobal5Report::colourCell(const QModelIndex &cell, bool selected, ui::CellColours &colours) const {
    if (selected) {
        colours = {Qt::white, kSelectedBackground};
        return;
    }
    // With the situation filter on, a row whose active column does not read "1" is drawn red;
    // without the filter every row is black.
    const bool active = !filtersSituation() ||
                        m_tickView->queryModel()->displayText(cell.row(), PesquisaReportColumns::activeColumn) ==
                            QLatin1String("1");
    colours.text = active ? QColor(Qt::black) : QColor(255, 0, 0);
}

} // namespace nexor::patch
