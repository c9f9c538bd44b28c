#pragma once

#include "module/framework/lookups/lookup_frame.h"

#include <QVariant>
#include <QVariantList>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nexor::patch {

// The lookup over a caller's complete statement: the user types a word that fills the
// statement's parameter :WordSearch in one of three match modes, orders by a click on a column
// title, and confirms a row. One instance, F_PesquisaGlobal, serves every lookup.
//
// A caller replaces Query's statement (with :WordSearch as the pattern of a LIKE when
// WordSearch is on), sets its other parameters, ResultField and WordSearch, and calls Open.
class TF_PesquisaGlobal : public TF_PesquisaFrame {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(ui::Application &application, QWidget *parent = nullptr, LookupBuild build = LookupBuild::Now);

    qint32 ResultField = 1;  // 1-based position of the returned column
    bool WordSearch = false;  // the search panel is shown and :WordSearch filled
    QVariantList Results;     // every column of the row confirmed by the last Open ended with OK

    // Shows the dialog modally. Gives the value of column ResultField of the confirmed row, or
    // Null on Cancel and on OK over an empty list; Results changes only on OK. Query is closed
    // when it returns.
    Q_INVOKABLE QVariant Open();
    // A column (1-based) of the last confirmed row; Null outside 1 ... its number of columns.
    Q_INVOKABLE QVariant GetResults(qint32 index) const;

    // The value of :WordSearch for a typed word in the selected mode: upper-cased (only a to z
    // change), trimmed, and wrapped in % as the mode asks. Not escaped: % and _ stay wildcards.
    QString wordSearchValue() const;

    // Orders the list by the column clicked (see orderedByTitle); a statement the database
    // refuses gives "Erro no filtro!" and the list as it was.
    void OrdenaPorTitulo(ui::DbGrid &grid, int column);

protected:
    void buildControls() override;
    void titleClicked(int column) override;

private:
    void FormShow();
    void searchClicked();
    void fillWordSearch();

    QLabel *m_wordLabel = nullptr;            // Label1
    QRadioButton *m_containing = nullptr;     // RadioButton1, "Conteúdo"
    QRadioButton *m_startingWith = nullptr;   // RadioButton2, "Iniciado por"
    QRadioButton *m_endingWith = nullptr;     // RadioButton3, "Finalizado por"
    QLineEdit *m_word = nullptr;              // Word_Search
    QPushButton *m_searchButton = nullptr;    // B_Pesquisa
    QAction *m_panelSearchItem = nullptr;     // Pesquisar2, in the search panel's menu
};

} // namespace nexor::patch
