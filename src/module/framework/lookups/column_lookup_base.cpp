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
bool isRowId(const QString &name) { return name.toUpper() == QLatin1String("ROWID"); }
} // namespace

TF_PesquisaColunas::TF_PesquisaColunas(ui::Application &application, const Kind &kind, QWidget *parent, LookupBuild build)
    : TF_PesquisaFrame(application, parent, build), m_kind(kind) {
    if (kind.hidesRowId) Query->afterOpen = [this](db::Query &) { hideRowIdColumns(); };
}

void TF_PesquisaColunas::buildControls() {
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(m_kind.operators);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    auto radio = [this](const QString &name, const QString &caption) {
        auto *button = new QRadioButton(caption, Panel1);
        button->setObjectName(name);
        return button;
    };
    RadioMaiuscula = radio(QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"));
    RadioMinuscula = radio(QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"));
    RadioIdentico = radio(QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"));
    RadioMaiuscula->setChecked(true);

    setOnShow([this] {
        if (m_wordTakesFocus) {
            Word_Search->setFocus();
            Word_Search->selectAll();
        } else {
            DBGrid1->setFocus();
        }
    });
}

void TF_PesquisaColunas::addMenus(const QString &pesquisarCaption, QWidget *localizarOwner,
                                  const QString &localizarCaption, std::function<void()> runSearch) {
    makePopupMenu1(pesquisarCaption, runSearch);
    setPopupMenu(PopupMenu1);
    Localizar1 = makePopupMenu2(localizarOwner, QStringLiteral("Localizar1"), localizarCaption, runSearch);
}

CaseMode TF_PesquisaColunas::caseMode() const {
    if (RadioMinuscula->isChecked()) return CaseMode::Minuscula;
    if (RadioIdentico->isChecked()) return CaseMode::Identico;
    return CaseMode::Maiuscula;
}

void TF_PesquisaColunas::showSearchControls(bool on) { Panel1->setVisible(on); }

QVariant TF_PesquisaColunas::openWrapped(const QString &sql, int resultField, int defaultField, int defaultOperator,
                                         pgStyle style, const QString &orderField) {
    ensureBuilt();
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    Query->close();
    Query->setSql(wrappedStatement(sql, orderField));
    Query->open();

    const bool searchable = style == pgWordSearch;
    showSearchControls(searchable);
    Pesquisar1->setEnabled(searchable);
    m_wordTakesFocus = searchable;
    if (searchable) {
        ComboBox1->clear();
        int rowId = -1;
        for (const QString &name : Query->fieldNames()) {
            if (isRowId(name)) rowId = ComboBox1->count();
            ComboBox1->addItem(name);
        }
        ComboBox1->setCurrentIndex(defaultField - 1);
        if (rowId >= 0 && m_kind.hidesRowId) ComboBox1->removeItem(rowId);
        ComboBox2->setCurrentIndex(defaultOperator - 1);
    }

    if (showModal() != QDialog::Accepted) return {};
    if (!Query->isActive() || Query->isEmpty() || resultField < 1 || resultField > Query->fieldCount()) return {};
    return Query->field(resultField - 1).value();
}

void TF_PesquisaColunas::search() {
    {
        ui::WaitCursor wait;
        QStringList lines = Query->sql();
        replaceSearchLine(lines, searchLine(caseMode(), Word_Search->text(), ComboBox1->currentText(),
                                            ComboBox2->currentText()));
        Query->setSql(lines);
        Query->open();
    }
    if (m_kind.acceptsSingleRow) acceptSingleRow();
}

void TF_PesquisaColunas::titleClicked(int column) { DBGrid1TitleClick(column); }

void TF_PesquisaColunas::DBGrid1TitleClick(int column) {
    const QList<ui::GridColumn> &columns = DBGrid1->queryModel()->columns();
    if (column < 0 || column >= columns.size()) return;
    ui::WaitCursor wait;
    QStringList lines = Query->sql();
    replaceOrderBy(lines, columns[column].fieldName);
    Query->setSql(lines);
    Query->open();
}

void TF_PesquisaColunas::hideRowIdColumns() {
    const QList<ui::GridColumn> &columns = DBGrid1->queryModel()->columns();
    for (int c = 0; c < columns.size(); ++c)
        if (isRowId(columns[c].fieldName)) DBGrid1->setColumnHidden(c, true);
}

} // namespace nexor::patch
