#pragma once

#include "module/framework/lookups/lookup_frame.h"
#include "module/framework/lookups/lookup_search.h"

#include <QVariant>

class QAction;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace nexor::patch {

// The lookups that wrap a caller's bare statement (see wrappedStatement) and search it by a
// column, an operator, a case mode and a word that the user chooses. The two dialogs of this
// kind differ in their operator order, their search button, the ROWID column, the single-row
// accept and their layout; this base holds what they share. Descendants make the search
// button, lay the panel out and bind the menus' search items.
class TF_PesquisaColunas : public TF_PesquisaFrame {
    Q_OBJECT
public:
    CaseMode caseMode() const;

protected:
    struct Kind {
        QStringList operators;
        bool hidesRowId;        // ROWID: hidden in the grid and left out of the column list
        bool acceptsSingleRow;  // a search that finds one row confirms it
    };
    TF_PesquisaColunas(ui::Application &application, const Kind &kind, QWidget *parent, LookupBuild build);
    // The search panel's controls; a descendant lays them out in its own, after these.
    void buildControls() override;

    // Open's steps: the wrapped statement opened, the panel set up for the style, the window
    // shown; the value of column resultField (1-based, ROWID counted) after OK, else Null.
    QVariant openWrapped(const QString &sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
                         const QString &orderField);
    // Runs the search: the search line between the markers, the query reopened.
    void search();
    // m_gridMenu as the window's and the grid's menu, and m_wordMenu as localizarOwner's.
    void addMenus(const QString &pesquisarCaption, QWidget *localizarOwner, const QString &localizarCaption,
                  std::function<void()> runSearch);
    // Shows or hides the search controls for a style (the panel by default).
    virtual void showSearchControls(bool on);
    // Orders by the clicked column, always ascending, in place of any earlier ordering.
    void titleClicked(int column) override;

    QComboBox *m_columnList = nullptr;    // ComboBox1, the result's column names
    QComboBox *m_operatorList = nullptr;  // ComboBox2, the operators
    QLineEdit *m_word = nullptr;          // Word_Search
    QRadioButton *m_upperCase = nullptr;  // RadioMaiuscula
    QRadioButton *m_lowerCase = nullptr;  // RadioMinuscula
    QRadioButton *m_asTyped = nullptr;    // RadioIdentico
    QAction *m_findItem = nullptr;        // Localizar1, in the word's menu

private:
    void hideRowIdColumns();

    Kind m_kind;
    bool m_wordTakesFocus = false;
};

} // namespace nexor::patch
