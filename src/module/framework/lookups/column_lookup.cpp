/*
 * Completes the column-search lookup. On top of the base's search controls it adds a find button
 * and a divider to the tool bar and lays the controls out in the search panel. It routes the
 * button, the popup entries and both Open overloads to the base's openWrapped and search. The find
 * button is enabled only while the search word is not empty.
 */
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
    // buildControls is virtual, so calling it from this constructor rather than a base one runs
    // this class's override. Other build values leave the build to a later ensureBuilt.
    if (build == LookupBuild::Now) buildControls();
}

void TF_PesquisaGlobal5::buildControls() {
    TF_PesquisaColunas::buildControls();
    m_divider = new QFrame(m_toolBar);
    m_divider->setObjectName(QStringLiteral("Divider"));
    m_divider->setFrameShape(QFrame::VLine);
    m_divider->setFrameShadow(QFrame::Sunken);
    m_toolBar->addWidget(m_divider);
    m_findButton = new ui::FlatToolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                        QStringLiteral("Localiza um registro"), m_toolBar);
    m_findButton->setEnabled(false);
    m_toolBar->addWidget(m_findButton);
    connect(m_findButton, &QToolButton::clicked, this, guarded([this] { findClicked(); }));
    connect(m_word, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_findButton->setEnabled(!text.isEmpty()); });

    auto *cases = new QVBoxLayout;
    cases->setSpacing(0);
    cases->addWidget(m_upperCase);
    cases->addWidget(m_lowerCase);
    cases->addWidget(m_asTyped);
    auto *panelLayout = new QGridLayout(m_searchPanel);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    panelLayout->addWidget(m_columnList, 0, 0);
    panelLayout->addWidget(m_operatorList, 0, 1);
    panelLayout->addWidget(m_word, 1, 0, 1, 2);
    // The three case options stack in a third column spanning both rows. The column list gets more
    // width than the operator list, 3 to 2.
    panelLayout->addLayout(cases, 0, 2, 2, 1);
    panelLayout->setColumnStretch(0, 3);
    panelLayout->setColumnStretch(1, 2);

    addMenus(QStringLiteral("&Localizar"), m_word, QStringLiteral("Localizar"), [this] { findClicked(); });
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, qint32 ResultField, qint32 DefaultField, qint32 DefaultOperator,
                                  pgStyle Style, const QString &OrderField) {
    return openWrapped(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, int Style,
                                  const QString &OrderField) {
    // Any Style other than pgWordSearch, including out-of-range numbers, is treated as pgSingle.
    return openWrapped(SQL, ResultField, DefaultField, DefaultOperator, Style == pgWordSearch ? pgWordSearch : pgSingle,
                       OrderField);
}

void TF_PesquisaGlobal5::findClicked() { search(); }

void TF_PesquisaGlobal5::showSearchControls(bool on) {
    TF_PesquisaColunas::showSearchControls(on);
    // Widgets added to a QToolBar are shown and hidden through their actions. The divider and find
    // button are therefore matched by widget, and their actions toggled.
    for (QAction *action : m_toolBar->actions())
        if (m_toolBar->widgetForAction(action) == m_findButton || m_toolBar->widgetForAction(action) == m_divider)
            action->setVisible(on);
}

} // namespace nexor::patch
