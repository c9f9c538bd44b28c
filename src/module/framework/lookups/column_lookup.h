#pragma once

#include "module/framework/lookups/column_lookup_base.h"

class QFrame;

namespace nexor::patch {

// The column-search lookup: one instance, F_PesquisaGlobal5. The search button "&Localizar"
// sits on the tool bar; a ROWID column counts in the positions but is neither listed nor shown;
// a search that finds exactly one row confirms it at once.
class TF_PesquisaGlobal5 : public TF_PesquisaColunas {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(ui::Application &application, QWidget *parent = nullptr, LookupBuild build = LookupBuild::Now);

    // Lists the rows of SQL (a statement without ORDER BY, possibly of several lines) and gives
    // the value of column ResultField (1-based, in the result's order, ROWID counted) of the row
    // confirmed with OK, or Null on Cancel. DefaultField (1-based, ROWID counted) and
    // DefaultOperator (1-based, in "Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">",
    // ">=", "<>") preselect the search; Style pgWordSearch shows the search panel; OrderField,
    // when not empty, is the column of the first ordering. A statement the database refuses
    // raises its error and nothing is shown.
    QVariant Open(const QString &SQL, qint32 ResultField, qint32 DefaultField, qint32 DefaultOperator, pgStyle Style,
                  const QString &OrderField);
    // The same for callers that reach the window by name (Style: 0 pgSingle, 1 pgWordSearch).
    Q_INVOKABLE QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, int Style,
                              const QString &OrderField);

protected:
    void buildControls() override;
    void showSearchControls(bool on) override;

private:
    void findClicked();

    ui::FlatToolButton *m_findButton = nullptr;  // B_Localiza
    QFrame *m_divider = nullptr;                 // Divider
};

} // namespace nexor::patch
