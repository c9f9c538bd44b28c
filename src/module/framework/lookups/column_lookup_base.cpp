/*
 * Runs the column-search lookups. openWrapped builds the controls if needed, opens the wrapped
 * statement, fills the column and operator lists when searching is on, shows the dialog modally
 * and reads the result from the query's current row. search and titleClicked each rewrite one part
 * of the query's SQL, the search line or the ordering, and reopen it, fetching as many rows as the
 * grid shows. The Kind given at construction supplies the operators and decides whether ROWID
 * columns are hidden and single-row results accepted.
 */
#include "module/framework/lookups/column_lookup_base.h"

#include "core/db/query.h"
#include "core/ui/db_grid.h"
#include "core/ui/query_table_model.h"
#include "core/ui/wait_cursor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>

namespace nexor::patch {

namespace {
// Case-insensitive, so rowid and RowId also count.
bool isRowId(const QString &name) { return name.toUpper() == QLatin1String("ROWID"); }
} // namespace

TF_PesquisaColunas::TF_PesquisaColunas(ui::Application &application, const Kind &kind, QWidget *parent, LookupBuild build)
    : TF_PesquisaFrame(application, parent, build), m_kind(kind) {
    // Set once here, the hook hides ROWID columns after every open, including the reopenings by
    // search and ordering.
    if (kind.hidesRowId) Query->afterOpen = [this](db::Query &) { hideRowIdColumns(); };
}

// Creates the controls without a layout; a descendant places them. The upper-case option is the
// default.
void TF_PesquisaColunas::buildControls() {
    m_columnList = new QComboBox(m_searchPanel);
    m_columnList->setObjectName(QStringLiteral("ComboBox1"));
    m_operatorList = new QComboBox(m_searchPanel);
    m_operatorList->setObjectName(QStringLiteral("ComboBox2"));
    m_operatorList->addItems(m_kind.operators);
    m_word = new QLineEdit(m_searchPanel);
    m_word->setObjectName(QStringLiteral("Word_Search"));
    auto radio = [this](const QString &name, const QString &caption) {
        auto *button = new QRadioButton(caption, m_searchPanel);
        button->setObjectName(name);
        return button;
    };
    m_upperCase = radio(QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"));
    m_lowerCase = radio(QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"));
    m_asTyped = radio(QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"));
    m_upperCase->setChecked(true);

    setOnShow([this] {
        if (m_wordTakesFocus) {
            m_word->setFocus();
            m_word->selectAll();
        } else {
            m_dataGrid->setFocus();
        }
    });
}

void TF_PesquisaColunas::addMenus(const QString &pesquisarCaption, QWidget *localizarOwner,
                                  const QString &localizarCaption, std::function<void()> runSearch) {
    makePopupMenu1(pesquisarCaption, runSearch);
    setPopupMenu(m_gridMenu);
    m_findItem = makePopupMenu2(localizarOwner, QStringLiteral("Localizar1"), localizarCaption, runSearch);
}

CaseMode TF_PesquisaColunas::caseMode() const {
    if (m_lowerCase->isChecked()) return CaseMode::Minuscula;
    if (m_asTyped->isChecked()) return CaseMode::Identico;
    return CaseMode::Maiuscula;
}

void TF_PesquisaColunas::showSearchControls(bool on) { m_searchPanel->setVisible(on); }

QVariant TF_PesquisaColunas::openWrapped(const QString &sql, int resultField, int defaultField, int defaultOperator,
                                         pgStyle style, const QString &orderField) {
    ensureBuilt();
    // Closes the query on every way out, including an error thrown by open. The returned value is
    // read before this runs.
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    Query->close();
    Query->setSql(wrappedStatement(sql, orderField));
    Query->open();

    const bool searchable = style == pgWordSearch;
    showSearchControls(searchable);
    m_searchItem->setEnabled(searchable);
    m_wordTakesFocus = searchable;
    if (searchable) {
        m_columnList->clear();
        int rowId = -1;
        for (const QString &name : Query->fieldNames()) {
            if (isRowId(name)) rowId = m_columnList->count();
            m_columnList->addItem(name);
        }
        // The default is chosen before ROWID is removed, so DefaultField counts ROWID. With fields
        // ROWID, A, B and DefaultField 3, B is selected and stays selected after ROWID goes.
        m_columnList->setCurrentIndex(defaultField - 1);
        if (rowId >= 0 && m_kind.hidesRowId) m_columnList->removeItem(rowId);
        m_operatorList->setCurrentIndex(defaultOperator - 1);
    }

    if (showModal() != QDialog::Accepted) return {};
    // Null also when the query has closed, returned no rows, or ResultField is outside 1 to the
    // field count.
    if (!Query->isActive() || Query->isEmpty() || resultField < 1 || resultField > Query->fieldCount()) return {};
    return Query->field(resultField - 1).value();
}

void TF_PesquisaColunas::search() {
    {
        ui::WaitCursor wait;
        QStringList lines = Query->sql();
        replaceSearchLine(lines, searchLine(caseMode(), m_word->text(), m_columnList->currentText(),
                                            m_operatorList->currentText()));
        Query->setSql(lines);
        Query->setRowsAtOpen(m_dataGrid->rowsOnScreen());
        Query->open();
    }
    if (m_kind.acceptsSingleRow) acceptSingleRow();
}

void TF_PesquisaColunas::titleClicked(int column) {
    const QList<ui::GridColumn> &columns = m_dataGrid->queryModel()->columns();
    // A click outside the model's columns, such as a negative index, does nothing.
    if (column < 0 || column >= columns.size()) return;
    ui::WaitCursor wait;
    QStringList lines = Query->sql();
    replaceOrderBy(lines, columns[column].fieldName);
    Query->setSql(lines);
    Query->setRowsAtOpen(m_dataGrid->rowsOnScreen());
    Query->open();
}

void TF_PesquisaColunas::hideRowIdColumns() {
    const QList<ui::GridColumn> &columns = m_dataGrid->queryModel()->columns();
    for (int c = 0; c < columns.size(); ++c)
        if (isRowId(columns[c].fieldName)) m_dataGrid->setColumnHidden(c, true);
}

} // namespace nexor::patch
