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

const QColor kSelectedBackground(10, 36, 106);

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
        box.rect = QRect(i * side / 2, i * side / 2 + (ticks.size() == 1 ? side / 2 : 0), side, side);
        if (ticks.size() == 1) box.rect.moveLeft(side / 2);
        box.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
        widget.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, &widget);
        i += 2;
    }
    return QIcon(picture);
}

} // namespace

QVariantMap TParametrosPesquisa::toMap() const {
    return {{QStringLiteral("Sql"), Sql},
            {QStringLiteral("ResultField"), ResultField},
            {QStringLiteral("DefaultField"), DefaultField},
            {QStringLiteral("DefaultOperator"), DefaultOperator},
            {QStringLiteral("nomeCampoAtivo"), nomeCampoAtivo},
            {QStringLiteral("Style"), int(Style)},
            {QStringLiteral("utilizaMultiplasSelecao"), utilizaMultiplasSelecao}};
}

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

    UPD_Query = new db::UpdateSql(this);
    UPD_Query->setObjectName(QStringLiteral("UPD_Query"));
    Query->setCachedUpdates(true);
    Query->setUpdateObject(UPD_Query);
    LimparParametros();
    if (build == LookupBuild::Now) buildControls();
}

void TF_PesquisaGlobal5Report::buildControls() {
    cxGrid1 = new ui::ToolkitGrid(QStringLiteral("cxGrid1DBTableView1"), this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = cxGrid1->view();
    cxGrid1DBTableView1->setDataSource(DataSource1);
    cxGrid1DBTableView1->setCellColouring(
        [this](const QModelIndex &cell, bool selected, ui::CellColours &colours) { colourCell(cell, selected, colours); });
    connect(cxGrid1DBTableView1, &QAbstractItemView::doubleClicked, this,
            guarded([this] { cxGrid1DBTableView1DblClick(); }));
    replaceGrid(cxGrid1);

    Divider = ToolBar1->addSeparator();
    B_Localiza = new ui::FlatToolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                        QStringLiteral("Localiza um registro"), ToolBar1);
    B_Localiza->setEnabled(false);
    ToolBar1->addWidget(B_Localiza);
    connect(B_Localiza, &QToolButton::clicked, this, guarded([this] { B_LocalizaClick(); }));

    buildSearchPanel();
    buildSelectionPanel();
    buildMenus();
    setOnShow([this] { FormShow(); });
}

QStringList TF_PesquisaGlobal5Report::gridColumnNames() {
    QStringList names{QStringLiteral("grdColunSelecionado")};
    for (int i = 2; i <= 10; ++i) names << QStringLiteral("cxGrid1DBTableView1Column%1").arg(i);
    names << QStringLiteral("grdAtivo");
    return names;
}

void TF_PesquisaGlobal5Report::buildSearchPanel() {
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(searchOperators());
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    connect(Word_Search, &QLineEdit::textChanged, this, [this](const QString &text) { B_Localiza->setEnabled(!text.isEmpty()); });
    auto radio = [this](const char *name, const QString &caption) {
        auto *button = new QRadioButton(caption, Panel1);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    RadioMaiuscula = radio("RadioMaiuscula", QStringLiteral("&Maiúsculas"));
    RadioMinuscula = radio("RadioMinuscula", QStringLiteral("Mi&núsculas"));
    RadioIdentico = radio("RadioIdentico", QStringLiteral("&Idêntico"));
    RadioMaiuscula->setChecked(true);

    pnlAtivo = new QFrame(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    for (QCheckBox *box : {chkAtivos, chkInativos})
        connect(box, &QCheckBox::clicked, this, guarded([this] { B_LocalizaClick(); }));
    auto *situations = new QHBoxLayout(pnlAtivo);
    situations->setContentsMargins(0, 0, 0, 0);
    situations->addWidget(chkAtivos);
    situations->addWidget(chkInativos);
    situations->addStretch();

    auto *layout = new QGridLayout(Panel1);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(2);
    layout->addWidget(ComboBox1, 0, 0);
    layout->addWidget(ComboBox2, 0, 1);
    layout->addWidget(Word_Search, 0, 2);
    layout->addWidget(pnlAtivo, 1, 0, 2, 3, Qt::AlignTop);
    layout->addWidget(RadioMaiuscula, 0, 3);
    layout->addWidget(RadioMinuscula, 1, 3);
    layout->addWidget(RadioIdentico, 2, 3);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setColumnStretch(2, 4);
}

void TF_PesquisaGlobal5Report::buildSelectionPanel() {
    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto *layout = new QHBoxLayout(pnlMultiplasSelecao);
    layout->setContentsMargins(4, 3, 4, 3);
    auto button = [this, layout](const char *name, const QString &hint, std::initializer_list<bool> ticks,
                                 void (TF_PesquisaGlobal5Report::*handler)()) {
        auto *b = new QToolButton(pnlMultiplasSelecao);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setIcon(tickBoxesIcon(*b, ticks));
        b->setIconSize(QSize(26, 26));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, guarded([this, handler] { (this->*handler)(); }));
        layout->addWidget(b);
        return b;
    };
    b_SelecionarTodos = button("b_SelecionarTodos", QStringLiteral("Selecionar Todos"), {true, true},
                               &TF_PesquisaGlobal5Report::b_SelecionarTodosClick);
    b_DesmarcarTodos = button("b_DesmarcarTodos", QStringLiteral("Desmarcar Todos"), {false, false},
                              &TF_PesquisaGlobal5Report::b_DesmarcarTodosClick);
    b_InverterSelecao = button("b_InverterSelecao", QStringLiteral("Inverter Seleção"), {true, false},
                               &TF_PesquisaGlobal5Report::b_InverterSelecaoClick);
    layout->addStretch();
    static_cast<QVBoxLayout *>(this->layout())->addWidget(pnlMultiplasSelecao);
}

void TF_PesquisaGlobal5Report::buildMenus() {
    makePopupMenu1(QStringLiteral("&Localizar"), [this] { B_LocalizaClick(); });
    setPopupMenu(PopupMenu1);
    Localizar1 = makePopupMenu2(Word_Search, QStringLiteral("Localizar1"), QStringLiteral("Localizar"),
                                [this] { B_LocalizaClick(); });
}

void TF_PesquisaGlobal5Report::LimparParametros() { parametrosPesquisa = TParametrosPesquisa(); }

void TF_PesquisaGlobal5Report::PrepararSql() {
    Query->close();
    Query->setSql(PesquisaReportStatement::baseLines(parametrosPesquisa.Sql));
    Query->open();
}

QVariant TF_PesquisaGlobal5Report::Open() {
    std::optional<QStringList> chosen;
    try {
        ensureBuilt();
        TParametrosPesquisa &p = parametrosPesquisa;
        const bool multiSelect = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multiSelect);
        p.nomeCampoAtivo = PesquisaReportStatement::activeColumn(p.nomeCampoAtivo, p.Sql);
        pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
        PrepararSql();
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);

        const PesquisaReportColumns plan = PesquisaReportColumns::plan(Query->fieldNames(), p.nomeCampoAtivo, multiSelect);
        showGridColumns(plan, multiSelect);
        ComboBox1->clear();
        ComboBox1->addItems(plan.searchColumns);
        ComboBox1->setCurrentIndex(positionOf(p.DefaultField, "DefaultField") - 1);
        ComboBox2->setCurrentIndex(positionOf(p.DefaultOperator, "DefaultOperator") - 1);

        if (showModal() == QDialog::Accepted) {
            QStringList &values = chosen.emplace();
            addChosenValues(values, multiSelect, positionOf(p.ResultField, "ResultField"));
        }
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
    ui::ToolkitGridView &view = *cxGrid1DBTableView1;
    QList<ui::GridColumn> columns;
    for (int c = 0; c < PesquisaReportColumns::gridColumnCount; ++c) {
        ui::GridColumn column{.fieldName = plan.fieldOfGridColumn[std::size_t(c)]};
        if (c == PesquisaReportColumns::tickColumn) {
            column.caption = QStringLiteral(" ");  // no title over the ticks
            column.width = 41;
            column.checkBox = true;
            column.editable = true;
            column.visible = multiSelect;
        } else if (c == PesquisaReportColumns::activeColumn) {
            column.visible = false;
        } else {
            column.headerAlignment = Qt::AlignCenter;
            column.visible = !column.fieldName.isEmpty() && c < plan.firstHiddenColumn;
        }
        columns.append(column);
    }
    view.setColumns(columns);
    view.setColumnsShareWidth(!plan.fitToContent);
    if (!plan.fitToContent) return;
    for (int c = 1; c < PesquisaReportColumns::activeColumn; ++c)
        if (!view.isColumnHidden(c)) view.resizeColumnToContents(c);
    view.setColumnWidth(1, std::max(view.columnWidth(1), 50));
}

void TF_PesquisaGlobal5Report::FormShow() {
    Word_Search->setFocus();
    Word_Search->selectAll();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    guard([this] { B_LocalizaClick(); });
}

CaseMode TF_PesquisaGlobal5Report::caseMode() const {
    if (RadioMinuscula->isChecked()) return CaseMode::Minuscula;
    if (RadioIdentico->isChecked()) return CaseMode::Identico;
    return CaseMode::Maiuscula;
}

bool TF_PesquisaGlobal5Report::filtersSituation() const { return !pnlAtivo->isHidden(); }

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    std::optional<QString> situation;
    if (filtersSituation()) {
        situation = PesquisaReportStatement::activeFilterLine(parametrosPesquisa.nomeCampoAtivo, chkAtivos->isChecked(),
                                                              chkInativos->isChecked());
        if (!situation) {
            ui::showInformation(PesquisaReportStatement::noSituationMessage());
            return;
        }
    }
    {
        ui::WaitCursor wait;
        QStringList lines = PesquisaReportStatement::baseLines(parametrosPesquisa.Sql);
        replaceSearchLine(lines, searchLine(caseMode(), Word_Search->text(), ComboBox1->currentText(),
                                            ComboBox2->currentText()));
        if (situation) lines << *situation;
        Query->close();
        Query->setSql(lines);
        Query->open();
    }
    acceptSingleRow();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick() {
    if (!Query->isActive() || Query->isEmpty()) return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query->edit();
        Query->fieldByName(QStringLiteral("SEL")).setAsInteger(1);
        Query->post();
    }
    B_OK->click();
}

void TF_PesquisaGlobal5Report::setEveryTick(const std::function<int(qint64 tick)> &newTick) {
    if (!Query->isActive() || Query->isEmpty()) return;
    ui::QueryTableModel &rows = *cxGrid1DBTableView1->queryModel();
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

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() {
    setEveryTick([](qint64) { return 1; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() {
    setEveryTick([](qint64) { return 0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() {
    setEveryTick([](qint64 tick) { return tick != 0 ? 0 : 1; });
}

void TF_PesquisaGlobal5Report::addChosenValues(QStringList &values, bool multiSelect, int resultField) {
    if (!Query->isActive() || Query->isEmpty()) return;
    const int column = (multiSelect ? resultField + 1 : resultField) - 1;
    if (column < 0 || column >= Query->fieldCount())
        throw Error(QStringLiteral("A coluna %1 não existe no resultado").arg(column + 1));
    const db::Field &value = Query->field(column);
    if (multiSelect) {
        Query->first();
        if (Query->recordCount() > 1) {
            const db::Field &sel = Query->fieldByName(QStringLiteral("SEL"));
            for (; !Query->eof(); Query->next())
                if (sel.asInteger() == 1) values << value.asString();
            return;
        }
    }
    values << value.asString();
}

void TF_PesquisaGlobal5Report::colourCell(const QModelIndex &cell, bool selected, ui::CellColours &colours) const {
    if (selected) {
        colours = {Qt::white, kSelectedBackground};
        return;
    }
    const bool active = !filtersSituation() ||
                        cxGrid1DBTableView1->queryModel()->displayText(cell.row(), PesquisaReportColumns::activeColumn) ==
                            QLatin1String("1");
    colours.text = active ? QColor(Qt::black) : QColor(255, 0, 0);
}

} // namespace nexor::patch
