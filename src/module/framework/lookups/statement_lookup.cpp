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
    if (build == LookupBuild::Now) buildControls();
}

void TF_PesquisaGlobal::buildControls() {
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto radio = [this](const QString &name, const QString &caption, const QString &hint) {
        auto *button = new QRadioButton(caption, Panel1);
        button->setObjectName(name);
        button->setToolTip(hint);
        return button;
    };
    RadioButton1 = radio(QStringLiteral("RadioButton1"), QStringLiteral("Conteúdo"),
                         QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2 = radio(QStringLiteral("RadioButton2"), QStringLiteral("Iniciado por"),
                         QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton3 = radio(QStringLiteral("RadioButton3"), QStringLiteral("Finalizado por"),
                         QStringLiteral("Considera o final do campo para executar a pesquisa"));
    RadioButton1->setChecked(true);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = new QPushButton(QStringLiteral("&Pesquisar"), Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setAutoDefault(false);
    connect(B_Pesquisa, &QPushButton::clicked, this, guarded([this] { B_PesquisaClick(); }));

    auto *modes = new QHBoxLayout;
    modes->addWidget(Label1);
    modes->addWidget(RadioButton1);
    modes->addWidget(RadioButton2);
    modes->addWidget(RadioButton3);
    modes->addStretch(1);
    auto *word = new QHBoxLayout;
    word->addWidget(Word_Search, 1);
    word->addWidget(B_Pesquisa);
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(6, 4, 6, 6);
    panelLayout->addLayout(modes);
    panelLayout->addLayout(word);

    makePopupMenu1(QStringLiteral("&Pesquisar"), [this] { B_Pesquisa->click(); });
    Pesquisar2 = makePopupMenu2(Panel1, QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"),
                                [this] { B_Pesquisa->click(); });

    setOnShow([this] { FormShow(); });
}

QString TF_PesquisaGlobal::wordSearchValue() const {
    const QString word = trimBlanks(asciiUpper(Word_Search->text()));
    if (RadioButton2->isChecked()) return word + u'%';
    if (RadioButton3->isChecked()) return u'%' + word;
    return u'%' + word + u'%';
}

void TF_PesquisaGlobal::fillWordSearch() { Query->paramByName(QStringLiteral("WordSearch")).setAsString(wordSearchValue()); }

void TF_PesquisaGlobal::FormShow() {
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) Word_Search->setFocus();
    else DBGrid1->setFocus();
    try {
        if (WordSearch) fillWordSearch();
        ui::WaitCursor wait;
        Query->close();
        Query->open();
    } catch (...) {
        // Reported; the window opens all the same, with an empty list.
        application().handleException(std::current_exception(), this);
    }
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    ui::WaitCursor wait;
    fillWordSearch();
    Query->close();
    Query->open();
}

QVariant TF_PesquisaGlobal::Open() {
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    ensureBuilt();
    if (showModal() != QDialog::Accepted) return {};
    QVariantList row;
    const bool hasRow = Query->isActive() && !Query->isEmpty();
    for (int c = 0; c < Query->fieldCount(); ++c) row << (hasRow ? Query->field(c).value() : QVariant());
    Results = row;
    return GetResults(ResultField);
}

QVariant TF_PesquisaGlobal::GetResults(qint32 index) const {
    if (index < 1 || index > Results.size()) return {};
    return Results[index - 1];
}

void TF_PesquisaGlobal::titleClicked(int column) { OrdenaPorTitulo(*DBGrid1, column); }

void TF_PesquisaGlobal::OrdenaPorTitulo(ui::DbGrid &grid, int column) {
    db::Query *query = grid.queryModel()->dataSource() ? grid.queryModel()->dataSource()->dataSet() : nullptr;
    const QList<ui::GridColumn> &columns = grid.queryModel()->columns();
    if (!query || column < 0 || column >= columns.size()) return;

    std::optional<ui::WaitCursor> wait(std::in_place);
    const QStringList statement = query->sql();
    const std::vector<db::Param> parameters(query->params().begin(), query->params().end());
    auto restoreParameters = [&] {
        for (const db::Param &saved : parameters)
            if (db::Param *param = query->params().find(saved.name()))
                if (saved.isBound()) param->setValue(saved.value(), saved.dataType());
    };

    query->setSql({orderedByTitle(query->sqlText(), columns[column].fieldName)});
    restoreParameters();
    try {
        query->close();
        query->open();
    } catch (const Error &) {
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
