#include "module/framework/lookups/lookup_frame.h"

#include "core/db/data_source.h"
#include "core/db/query.h"
#include "core/ui/db_grid.h"
#include "core/ui/flat_tool_button.h"
#include "core/ui/popup_menu.h"

#include <QFrame>
#include <QHeaderView>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace nexor::patch {

namespace {

// Each column as wide as its title and the values of the rows that fit on screen; measuring
// every fetched row's text (QTableView::resizeColumnsToContents) was most of the time of
// opening a lookup.
void fitColumnsToTheScreen(QTableView &grid) {
    const QAbstractItemModel *model = grid.model();
    const int rowHeight = std::max(1, grid.verticalHeader()->defaultSectionSize());
    const int rows = std::min(model->rowCount(), grid.viewport()->height() / rowHeight + 1);
    const int gridLine = grid.showGrid() ? 1 : 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (grid.isColumnHidden(column)) continue;
        int width = grid.horizontalHeader()->sectionSizeHint(column);
        for (int row = 0; row < rows; ++row)
            width = std::max(width, grid.sizeHintForIndex(model->index(row, column)).width() + gridLine);
        grid.setColumnWidth(column, width);
    }
}

// Keeps a grid's column widths while its query is searched again: the columns of a new
// statement are sized to what they show, those of the same statement keep the widths they
// had (also as the user left them). It lives with the grid, which owns it.
class ColumnWidthKeeper : public QObject {
public:
    explicit ColumnWidthKeeper(QTableView &grid) : QObject(&grid), m_grid(grid) {
        connect(grid.model(), &QAbstractItemModel::modelReset, this, [this] { placeColumns(); });
        connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
            if (column >= 0 && column < m_widths.size()) m_widths[column] = width;
        });
    }

private:
    void placeColumns() {
        QStringList titles;
        const QAbstractItemModel &model = *m_grid.model();
        for (int c = 0; c < model.columnCount(); ++c) titles << model.headerData(c, Qt::Horizontal).toString();
        // A closed query shows no columns: nothing to keep or size until it opens again.
        if (titles.isEmpty()) return;
        if (titles == m_titles) {
            const QList<int> kept = m_widths;
            for (int c = 0; c < kept.size(); ++c) m_grid.setColumnWidth(c, kept[c]);
            return;
        }
        m_titles = titles;
        m_widths = QList<int>(titles.size(), 0);
        for (int c = 0; c < titles.size(); ++c) m_widths[c] = m_grid.columnWidth(c);
        fitColumnsToTheScreen(m_grid);
    }

    QTableView &m_grid;
    QStringList m_titles;
    QList<int> m_widths;
};

} // namespace

TF_PesquisaFrame::TF_PesquisaFrame(ui::Application &application, QWidget *parent, LookupBuild build)
    : ui::Form(application, parent) {
    setWindowTitle(QStringLiteral("Pesquisa "));

    Query = new db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    DataSource1 = new db::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);

    if (build == LookupBuild::Now) buildFrame();
    else m_controlsPending = true;
}

void TF_PesquisaFrame::ensureBuilt() {
    if (!m_controlsPending) return;
    m_controlsPending = false;
    buildFrame();
    buildControls();
}

void TF_PesquisaFrame::showEvent(QShowEvent *event) {
    ensureBuilt();
    ui::Form::showEvent(event);
}

void TF_PesquisaFrame::buildFrame() {

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setAutoFillBackground(true);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; border-bottom: 1px solid "
                                           "palette(mid); spacing: 0px; padding: 2px; }"));
    B_OK = new ui::FlatToolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(), ToolBar1);
    B_Cancela = new ui::FlatToolButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(), ToolBar1);
    ToolBar1->addWidget(B_OK);
    ToolBar1->addWidget(B_Cancela);
    connect(B_OK, &QToolButton::clicked, this, guarded([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, guarded([this] { B_CancelaClick(); }));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);

    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DataSource1);
    m_grid = DBGrid1;
    QFont bold = DBGrid1->horizontalHeader()->font();
    bold.setBold(true);
    DBGrid1->horizontalHeader()->setFont(bold);
    // Each result shows its values on one line. The columns of a new statement are as wide as
    // what they show, the last one filling the grid; a search on the same statement keeps them
    // as they are (also as the user left them).
    DBGrid1->setWordWrap(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    new ColumnWidthKeeper(*DBGrid1);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_OK->click(); });
    connect(DBGrid1, &ui::DbGrid::titleClicked, this, [this](int column) { guard([&] { titleClicked(column); }); });

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(ToolBar1);
    m_layout->addWidget(Panel1);
    m_layout->addWidget(DBGrid1, 1);
}

void TF_PesquisaFrame::B_OKClick() { done(QDialog::Accepted); }

void TF_PesquisaFrame::B_CancelaClick() { done(QDialog::Rejected); }

void TF_PesquisaFrame::acceptSingleRow() {
    if (!Query->isActive() || Query->isEmpty()) return;
    Query->first();
    Query->next();
    if (!Query->eof()) {
        Query->first();
        return;
    }
    QMetaObject::invokeMethod(B_OK, &QAbstractButton::click, Qt::QueuedConnection);
}

void TF_PesquisaFrame::replaceGrid(QWidget *grid) {
    if (!DBGrid1) return;
    m_layout->replaceWidget(DBGrid1, grid);
    delete DBGrid1;
    DBGrid1 = nullptr;
    m_grid = grid;
    if (PopupMenu1) ui::PopupMenu::attach(grid, PopupMenu1);
}

void TF_PesquisaFrame::makePopupMenu1(const QString &pesquisarCaption, std::function<void()> search) {
    // The window owns the menu, so that it outlives a grid put in place of DBGrid1.
    PopupMenu1 = new ui::PopupMenu(nullptr);
    PopupMenu1->setParent(this, PopupMenu1->windowFlags());
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ui::PopupMenu::attach(m_grid, PopupMenu1);
    Pesquisar1 = PopupMenu1->addItem(QStringLiteral("Pesquisar1"), pesquisarCaption, QKeySequence(Qt::Key_F3),
                                     std::move(search));
    PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return),
                              [this] { B_OK->click(); });
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                                   QKeySequence(Qt::Key_Escape), [this] { B_Cancela->click(); });
}

QAction *TF_PesquisaFrame::makePopupMenu2(QWidget *owner, const QString &itemName, const QString &caption,
                                         std::function<void()> search) {
    PopupMenu2 = new ui::PopupMenu(owner);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    return PopupMenu2->addItem(itemName, caption, QKeySequence(Qt::Key_Return), [this, search = std::move(search)] {
        search();
        if (m_grid) m_grid->setFocus();
    });
}

void TF_PesquisaFrame::titleClicked(int) {}

} // namespace nexor::patch
