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

    void FormShow();
    void B_PesquisaClick();
    // Orders the list by the column clicked (see orderedByTitle); a statement the database
    // refuses gives "Erro no filtro!" and the list as it was.
    void OrdenaPorTitulo(ui::DbGrid &grid, int column);

    QLabel *Label1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;  // "Conteúdo"
    QRadioButton *RadioButton2 = nullptr;  // "Iniciado por"
    QRadioButton *RadioButton3 = nullptr;  // "Finalizado por"
    QLineEdit *Word_Search = nullptr;
    QPushButton *B_Pesquisa = nullptr;

    QAction *Pesquisar2 = nullptr;  // in PopupMenu2, the search panel's menu

protected:
    void buildControls() override;
    void titleClicked(int column) override;

private:
    void fillWordSearch();
};

} // namespace nexor::patch
