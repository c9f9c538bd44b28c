/*
 * Implements the single-row lookup. The search panel has three match-mode buttons, a word box and
 * a search button; searching fills :WordSearch from them and reopens Query. When the dialog is
 * confirmed, every field of the current row is copied into Results. FormShow runs on each show and
 * opens the query. The button and both menu items reopen it with a fresh pattern. A title click
 * reopens the query ordered by that column, and puts back the old statement and bound parameter
 * values if the database refuses it.
 */
#include "module/framework/lookups/statement_lookup.h"

#include "core/db/data_source.h"
#include "core/db/param.h"
#include "core/db/query.h"
#include "core/errors.h"
#include "core/text.h"
#include "core/ui/application.h"
#include "core/ui/db_grid.h"
#include "core/ui/dialogs.h"
#include "core/ui/flat_tool_button.h"
#include "core/ui/query_table_model.h"
#include "core/ui/wait_cursor.h"
#include "module/framework/lookups/title_ordering.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <optional>
#include <vector>

namespace nexor::patch {

TF_PesquisaGlobal::TF_PesquisaGlobal(ui::Application &application, QWidget *parent, LookupBuild build)
    : TF_PesquisaFrame(application, parent, build) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    resize(426, 336);
    setCentred(true);
    // With a deferred build, the controls are built later by ensureBuilt, which Open calls.
    if (build == LookupBuild::Now) buildControls();
}

void TF_PesquisaGlobal::buildControls() {
    m_wordLabel = new QLabel(QStringLiteral("Modo de Pesquisa:"), m_searchPanel);
    m_wordLabel->setObjectName(QStringLiteral("Label1"));
    auto radio = [this](const QString &name, const QString &caption, const QString &hint) {
        auto *button = new QRadioButton(caption, m_searchPanel);
        button->setObjectName(name);
        button->setToolTip(hint);
        return button;
    };
    m_containing = radio(QStringLiteral("RadioButton1"), QStringLiteral("Conteúdo"),
                         QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    m_startingWith = radio(QStringLiteral("RadioButton2"), QStringLiteral("Iniciado por"),
                         QStringLiteral("Considera o início do campo para executar a pesquisa"));
    m_endingWith = radio(QStringLiteral("RadioButton3"), QStringLiteral("Finalizado por"),
                         QStringLiteral("Considera o final do campo para executar a pesquisa"));
    // Containing is the starting mode, so the word is wrapped in % on both sides until another
    // mode is chosen.
    m_containing->setChecked(true);
    m_word = new QLineEdit(m_searchPanel);
    m_word->setObjectName(QStringLiteral("Word_Search"));
    m_searchButton = new QPushButton(QStringLiteral("&Pesquisar"), m_searchPanel);
    m_searchButton->setObjectName(QStringLiteral("B_Pesquisa"));
    m_searchButton->setAutoDefault(false);
    connect(m_searchButton, &QPushButton::clicked, this, guarded([this] { searchClicked(); }));

    auto *modes = new QHBoxLayout;
    modes->addWidget(m_wordLabel);
    modes->addWidget(m_containing);
    modes->addWidget(m_startingWith);
    modes->addWidget(m_endingWith);
    modes->addStretch(1);
    auto *word = new QHBoxLayout;
    word->addWidget(m_word, 1);
    word->addWidget(m_searchButton);
    auto *panelLayout = new QVBoxLayout(m_searchPanel);
    panelLayout->setContentsMargins(6, 4, 6, 6);
    panelLayout->addLayout(modes);
    panelLayout->addLayout(word);

    // Both menu items click the search button, so they run the same handler as the button.
    makePopupMenu1(QStringLiteral("&Pesquisar"), [this] { m_searchButton->click(); });
    m_panelSearchItem = makePopupMenu2(m_searchPanel, QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"),
                                [this] { m_searchButton->click(); });

    setOnShow([this] { FormShow(); });
}

QString TF_PesquisaGlobal::wordSearchValue() const {
    // Upper-casing comes before trimming. For example, " abc " gives "ABC%" when starting-with is
    // chosen, "%ABC" for ending-with and "%ABC%" for containing.
    const QString word = trimBlanks(asciiUpper(m_word->text()));
    if (m_startingWith->isChecked()) return word + u'%';
    if (m_endingWith->isChecked()) return u'%' + word;
    return u'%' + word + u'%';
}

void TF_PesquisaGlobal::fillWordSearch() { Query->paramByName(QStringLiteral("WordSearch")).setAsString(wordSearchValue()); }

void TF_PesquisaGlobal::FormShow() {
    m_searchItem->setEnabled(WordSearch);
    // The word is cleared on every show but the mode stays. The first query therefore runs with
    // "%%" in containing mode, which matches any non-null value.
    m_word->clear();
    m_searchPanel->setVisible(WordSearch);
    if (WordSearch) m_word->setFocus();
    else m_dataGrid->setFocus();
    try {
        if (WordSearch) fillWordSearch();
        ui::WaitCursor wait;
        // Closing first makes an already open query run again with the new parameter value.
        Query->close();
        Query->open();
    } catch (...) {
        // Reported; the window opens all the same, with an empty list.
        application().handleException(std::current_exception(), this);
    }
}

void TF_PesquisaGlobal::searchClicked() {
    ui::WaitCursor wait;
    fillWordSearch();
    Query->close();
    Query->open();
}

QVariant TF_PesquisaGlobal::Open() {
    // The guard closes Query on every way out: Cancel, OK or an exception.
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    ensureBuilt();
    if (showModal() != QDialog::Accepted) return {};
    QVariantList row;
    // An inactive or empty query still yields one Null per field, so Results keeps the statement's
    // width and GetResults gives Null.
    const bool hasRow = Query->isActive() && !Query->isEmpty();
    for (int c = 0; c < Query->fieldCount(); ++c) row << (hasRow ? Query->field(c).value() : QVariant());
    Results = row;
    return GetResults(ResultField);
}

QVariant TF_PesquisaGlobal::GetResults(qint32 index) const {
    // With three columns, index 3 reads Results[2], while 0 or 4 give Null.
    if (index < 1 || index > Results.size()) return {};
    return Results[index - 1];
}

void TF_PesquisaGlobal::titleClicked(int column) { OrdenaPorTitulo(*m_dataGrid, column); }

void TF_PesquisaGlobal::OrdenaPorTitulo(ui::DbGrid &grid, int column) {
    db::Query *query = grid.queryModel()->dataSource() ? grid.queryModel()->dataSource()->dataSet() : nullptr;
    const QList<ui::GridColumn> &columns = grid.queryModel()->columns();
    // Without a data source, or for a column outside the model's columns, the click changes
    // nothing.
    if (!query || column < 0 || column >= columns.size()) return;

    // The wait cursor is optional so it can be dropped while the error box shows and put back for
    // the reopen.
    std::optional<ui::WaitCursor> wait(std::in_place);
    const QStringList statement = query->sql();
    // The parameters are copied before setSql. After each setSql, restoreParameters sets, by name,
    // every saved value that was bound; unbound ones and names no longer present are skipped.
    const std::vector<db::Param> parameters(query->params().begin(), query->params().end());
    auto restoreParameters = [&] {
        for (const db::Param &saved : parameters)
            if (db::Param *param = query->params().find(saved.name()))
                if (saved.isBound()) param->setValue(saved.value(), saved.dataType());
    };

    // The new statement is the ordering of the full current text by the clicked column's field
    // name.
    query->setSql({orderedByTitle(query->sqlText(), columns[column].fieldName)});
    restoreParameters();
    try {
        query->close();
        query->open();
    } catch (const Error &) {
        // Only Error is caught here. The original statement and its values are reopened, then
        // SilentAbort is raised in place of the error.
        wait.reset();
        ui::showError(QStringLiteral("Erro no filtro!"));
        query->setSql(statement);
        restoreParameters();
        wait.emplace();
        query->close();
        query->open();
        throw SilentAbort();
    }
}

} // namespace nexor::patch
