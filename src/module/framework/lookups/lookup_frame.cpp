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

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setAutoFillBackground(true);
    m_toolBar->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; border-bottom: 1px solid "
                                           "palette(mid); spacing: 0px; padding: 2px; }"));
    m_okButton = new ui::FlatToolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(), m_toolBar);
    m_cancelButton = new ui::FlatToolButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(), m_toolBar);
    m_toolBar->addWidget(m_okButton);
    m_toolBar->addWidget(m_cancelButton);
    connect(m_okButton, &QToolButton::clicked, this, guarded([this] { okClicked(); }));
    connect(m_cancelButton, &QToolButton::clicked, this, guarded([this] { cancelClicked(); }));

    m_searchPanel = new QFrame(this);
    m_searchPanel->setObjectName(QStringLiteral("Panel1"));
    m_searchPanel->setFrameShape(QFrame::StyledPanel);

    m_dataGrid = new ui::DbGrid(this);
    m_dataGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_dataGrid->setDataSource(DataSource1);
    m_grid = m_dataGrid;
    QFont bold = m_dataGrid->horizontalHeader()->font();
    bold.setBold(true);
    m_dataGrid->horizontalHeader()->setFont(bold);
    // Each result shows its values on one line. The columns of a new statement are as wide as
    // what they show, the last one filling the grid; a search on the same statement keeps them
    // as they are (also as the user left them).
    m_dataGrid->setWordWrap(false);
    m_dataGrid->horizontalHeader()->setStretchLastSection(true);
    new ColumnWidthKeeper(*m_dataGrid);
    connect(m_dataGrid, &QAbstractItemView::doubleClicked, this, [this] { m_okButton->click(); });
    connect(m_dataGrid, &ui::DbGrid::titleClicked, this, [this](int column) { guard([&] { titleClicked(column); }); });

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_toolBar);
    m_layout->addWidget(m_searchPanel);
    m_layout->addWidget(m_dataGrid, 1);
}

void TF_PesquisaFrame::okClicked() { done(QDialog::Accepted); }

void TF_PesquisaFrame::cancelClicked() { done(QDialog::Rejected); }

void TF_PesquisaFrame::acceptSingleRow() {
    if (!Query->isActive() || Query->isEmpty()) return;
    Query->first();
    Query->next();
    if (!Query->eof()) {
        Query->first();
        return;
    }
    QMetaObject::invokeMethod(m_okButton, &QAbstractButton::click, Qt::QueuedConnection);
}

void TF_PesquisaFrame::replaceGrid(QWidget *grid) {
    if (!m_dataGrid) return;
    m_layout->replaceWidget(m_dataGrid, grid);
    delete m_dataGrid;
    m_dataGrid = nullptr;
    m_grid = grid;
    if (m_gridMenu) ui::PopupMenu::attach(grid, m_gridMenu);
}

void TF_PesquisaFrame::makePopupMenu1(const QString &pesquisarCaption, std::function<void()> search) {
    // The window owns the menu, so that it outlives a grid put in place of m_dataGrid.
    m_gridMenu = new ui::PopupMenu(nullptr);
    m_gridMenu->setParent(this, m_gridMenu->windowFlags());
    m_gridMenu->setObjectName(QStringLiteral("PopupMenu1"));
    ui::PopupMenu::attach(m_grid, m_gridMenu);
    m_searchItem = m_gridMenu->addItem(QStringLiteral("Pesquisar1"), pesquisarCaption, QKeySequence(Qt::Key_F3),
                                     std::move(search));
    m_gridMenu->addSeparator();
    m_okItem = m_gridMenu->addItem(QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return),
                              [this] { m_okButton->click(); });
    m_cancelItem = m_gridMenu->addItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                                   QKeySequence(Qt::Key_Escape), [this] { m_cancelButton->click(); });
}

QAction *TF_PesquisaFrame::makePopupMenu2(QWidget *owner, const QString &itemName, const QString &caption,
                                         std::function<void()> search) {
    m_wordMenu = new ui::PopupMenu(owner);
    m_wordMenu->setObjectName(QStringLiteral("PopupMenu2"));
    return m_wordMenu->addItem(itemName, caption, QKeySequence(Qt::Key_Return), [this, search = std::move(search)] {
        search();
        if (m_grid) m_grid->setFocus();
    });
}

void TF_PesquisaFrame::titleClicked(int) {}

} // namespace nexor::patch
