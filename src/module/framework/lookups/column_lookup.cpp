#include "module/framework/lookups/column_lookup.h"

#include "core/ui/flat_tool_button.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace nexor::patch {

TF_PesquisaGlobal5::TF_PesquisaGlobal5(ui::Application &application, QWidget *parent, LookupBuild build)
    : TF_PesquisaColunas(application, {searchOperators(), true, true}, parent, build) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    resize(540, 438);
    move(192, 107);
    if (build == LookupBuild::Now) buildControls();
}

void TF_PesquisaGlobal5::buildControls() {
    TF_PesquisaColunas::buildControls();
    Divider = new QFrame(ToolBar1);
    Divider->setObjectName(QStringLiteral("Divider"));
    Divider->setFrameShape(QFrame::VLine);
    Divider->setFrameShadow(QFrame::Sunken);
    ToolBar1->addWidget(Divider);
    B_Localiza = new ui::FlatToolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                        QStringLiteral("Localiza um registro"), ToolBar1);
    B_Localiza->setEnabled(false);
    ToolBar1->addWidget(B_Localiza);
    connect(B_Localiza, &QToolButton::clicked, this, guarded([this] { B_LocalizaClick(); }));
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &text) { B_Localiza->setEnabled(!text.isEmpty()); });

    auto *cases = new QVBoxLayout;
    cases->setSpacing(0);
    cases->addWidget(RadioMaiuscula);
    cases->addWidget(RadioMinuscula);
    cases->addWidget(RadioIdentico);
    auto *panelLayout = new QGridLayout(Panel1);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    panelLayout->addWidget(ComboBox1, 0, 0);
    panelLayout->addWidget(ComboBox2, 0, 1);
    panelLayout->addWidget(Word_Search, 1, 0, 1, 2);
    panelLayout->addLayout(cases, 0, 2, 2, 1);
    panelLayout->setColumnStretch(0, 3);
    panelLayout->setColumnStretch(1, 2);

    addMenus(QStringLiteral("&Localizar"), Word_Search, QStringLiteral("Localizar"), [this] { B_LocalizaClick(); });
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, qint32 ResultField, qint32 DefaultField, qint32 DefaultOperator,
                                  pgStyle Style, const QString &OrderField) {
    return openWrapped(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, int Style,
                                  const QString &OrderField) {
    return openWrapped(SQL, ResultField, DefaultField, DefaultOperator, Style == pgWordSearch ? pgWordSearch : pgSingle,
                       OrderField);
}

void TF_PesquisaGlobal5::B_LocalizaClick() { search(); }

void TF_PesquisaGlobal5::showSearchControls(bool on) {
    TF_PesquisaColunas::showSearchControls(on);
    for (QAction *action : ToolBar1->actions())
        if (ToolBar1->widgetForAction(action) == B_Localiza || ToolBar1->widgetForAction(action) == Divider)
            action->setVisible(on);
}

} // namespace nexor::patch
