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
    if (build == LookupBuild::Now) buildControls();
}

void TF_PesquisaGlobal2::buildControls() {
    TF_PesquisaColunas::buildControls();
    B_Pesquisa = new QPushButton(QStringLiteral("&Pesquisar"), Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setAutoDefault(false);
    connect(B_Pesquisa, &QPushButton::clicked, this, guarded([this] { B_PesquisaClick(); }));

    auto *cases = new QHBoxLayout;
    cases->addWidget(RadioMaiuscula);
    cases->addWidget(RadioMinuscula);
    cases->addWidget(RadioIdentico);
    cases->addStretch(1);
    auto *panelLayout = new QGridLayout(Panel1);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    panelLayout->addWidget(ComboBox1, 0, 0);
    panelLayout->addWidget(ComboBox2, 0, 1);
    panelLayout->addWidget(Word_Search, 0, 2);
    panelLayout->addWidget(B_Pesquisa, 0, 3);
    panelLayout->addLayout(cases, 1, 0, 1, 2);
    panelLayout->setColumnStretch(0, 2);
    panelLayout->setColumnStretch(1, 1);
    panelLayout->setColumnStretch(2, 3);

    addMenus(QStringLiteral("&Pesquisar"), Panel1, QStringLiteral("&Localizar"), [this] { B_PesquisaClick(); });
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, qint32 ResultField, qint32 DefaultField, qint32 DefaultOperator,
                                  pgStyle Style) {
    return openWrapped(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, int Style) {
    return openWrapped(SQL, ResultField, DefaultField, DefaultOperator, Style == pgWordSearch ? pgWordSearch : pgSingle,
                       QString());
}

void TF_PesquisaGlobal2::B_PesquisaClick() { search(); }

} // namespace nexor::patch
