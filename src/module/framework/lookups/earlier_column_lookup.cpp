/*
 * Builds the earlier column-search dialog on the shared column lookup. The constructor gives the
 * base the "Contendo"-first operators, with ROWID listed and no single-row accept, and makes the
 * controls now or leaves them for first use. buildControls adds the search button and a grid
 * layout to the base's controls, then binds the menus so that the button, F3 and Enter all run
 * search. Both Open overloads go to openWrapped with no first ordering.
 */
#include "module/framework/lookups/earlier_column_lookup.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace nexor::patch {

TF_PesquisaGlobal2::TF_PesquisaGlobal2(ui::Application &application, QWidget *parent, LookupBuild build)
    : TF_PesquisaColunas(application, {searchOperatorsContendoFirst(), false, false}, parent, build) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    resize(705, 440);
    setCentred(true);
    // With LookupBuild::OnFirstUse the frame's ensureBuilt makes the controls later, through this
    // same virtual buildControls.
    if (build == LookupBuild::Now) buildControls();
}

void TF_PesquisaGlobal2::buildControls() {
    // The base makes the lists, the word box and the case radios first, since the layout below
    // places them.
    TF_PesquisaColunas::buildControls();
    m_searchButton = new QPushButton(QStringLiteral("&Pesquisar"), m_searchPanel);
    m_searchButton->setObjectName(QStringLiteral("B_Pesquisa"));
    // Not auto-default, so the button does not take Enter when focused; Enter in the panel runs
    // the m_wordMenu item bound in addMenus.
    m_searchButton->setAutoDefault(false);
    connect(m_searchButton, &QPushButton::clicked, this, guarded([this] { searchClicked(); }));

    auto *cases = new QHBoxLayout;
    cases->addWidget(m_upperCase);
    cases->addWidget(m_lowerCase);
    cases->addWidget(m_asTyped);
    cases->addStretch(1);
    auto *panelLayout = new QGridLayout(m_searchPanel);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    panelLayout->addWidget(m_columnList, 0, 0);
    panelLayout->addWidget(m_operatorList, 0, 1);
    panelLayout->addWidget(m_word, 0, 2);
    panelLayout->addWidget(m_searchButton, 0, 3);
    // The three case radios share row 1 under the column and operator lists, spanning those two
    // columns.
    panelLayout->addLayout(cases, 1, 0, 1, 2);
    panelLayout->setColumnStretch(0, 2);
    panelLayout->setColumnStretch(1, 1);
    panelLayout->setColumnStretch(2, 3);

    // The search panel owns the word menu, so Enter anywhere in it searches.
    addMenus(QStringLiteral("&Pesquisar"), m_searchPanel, QStringLiteral("&Localizar"), [this] { searchClicked(); });
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, qint32 ResultField, qint32 DefaultField, qint32 DefaultOperator,
                                  pgStyle Style) {
    return openWrapped(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, int Style) {
    // Any Style other than pgWordSearch (1) becomes pgSingle; for example, 5 opens the list
    // without the search panel.
    return openWrapped(SQL, ResultField, DefaultField, DefaultOperator, Style == pgWordSearch ? pgWordSearch : pgSingle,
                       QString());
}

void TF_PesquisaGlobal2::searchClicked() { search(); }

} // namespace nexor::patch
