#pragma once

#include "module/framework/lookups/column_lookup_base.h"

class QPushButton;

namespace nexor::patch {

// The earlier column-search lookup: one instance, F_PesquisaGlobal2. Its search button
// "&Pesquisar" sits on the search panel and is always enabled; Enter anywhere in the panel
// searches; a ROWID column is listed and shown like any other; a search only reopens the list.
class TF_PesquisaGlobal2 : public TF_PesquisaColunas {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(ui::Application &application, QWidget *parent = nullptr, LookupBuild build = LookupBuild::Now);

    // As TF_PesquisaGlobal5::Open without a first ordering; DefaultOperator counts in
    // "Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>".
    QVariant Open(const QString &SQL, qint32 ResultField, qint32 DefaultField, qint32 DefaultOperator, pgStyle Style);
    // The same for callers that reach the window by name (Style: 0 pgSingle, 1 pgWordSearch).
    Q_INVOKABLE QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, int Style);

protected:
    void buildControls() override;

private:
    void searchClicked();

    QPushButton *m_searchButton = nullptr;  // B_Pesquisa
};

} // namespace nexor::patch
