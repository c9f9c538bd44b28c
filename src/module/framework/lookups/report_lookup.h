#pragma once

#include "module/framework/lookups/lookup_frame.h"
#include "module/framework/lookups/lookup_search.h"

#include <QVariant>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QModelIndex;
class QRadioButton;
class QToolButton;

namespace nexor::db {
class UpdateSql;
}
namespace nexor::ui {
struct CellColours;
class ToolkitGrid;
class ToolkitGridView;
}

namespace nexor::patch {

struct PesquisaReportColumns;

// What a caller of the multi-select lookup sets before each call. The dialog puts these
// defaults back after every call, so each call sets all it needs.
struct TParametrosPesquisa {
    QString Sql;                    // the caller's statement
    QVariant ResultField = 1;       // 1-based among the statement's columns, SEL not counted
    QVariant DefaultField = 2;      // 1-based in the column list (no active flag, no SEL)
    QVariant DefaultOperator = 3;   // 1-based: "Contendo"
    QString nomeCampoAtivo;         // the active-flag column, upper case; empty for none
    pgStyle Style = pgWordSearch;   // carried along; the dialog always shows its search panel
    bool utilizaMultiplasSelecao = false;

    // The fields by name (Style as 0 pgSingle, 1 pgWordSearch), for callers that reach the
    // dialog by name; fields not named keep their value, other names are ignored.
    QVariantMap toMap() const;
    void assign(const QVariantMap &fields);
};

// The lookup of report parameters: one instance, F_PesquisaGlobal5Report. It lists the rows
// of the caller's statement on a grid of a tick column, nine data columns and a hidden
// active-flag column; the user narrows them with a column search and, when the statement
// has an active flag, with the "Ativos" / "Inativos" boxes (inactive rows drawn in red).
// In multi-select mode the statement's first column SEL holds the initial ticks (1 ticked),
// the user ticks rows (ticks stay on the client copy of the rows) and gets one text per
// ticked row; otherwise the row confirmed. A search that finds exactly one row confirms it.
class TF_PesquisaGlobal5Report : public TF_PesquisaFrame {
    Q_OBJECT
    Q_PROPERTY(QVariantMap parametrosPesquisa READ parametrosMap WRITE setParametrosMap)
public:
    explicit TF_PesquisaGlobal5Report(ui::Application &application, QWidget *parent = nullptr,
                                      LookupBuild build = LookupBuild::Now);

    TParametrosPesquisa parametrosPesquisa;
    QVariantMap parametrosMap() const { return parametrosPesquisa.toMap(); }
    void setParametrosMap(const QVariantMap &fields) { parametrosPesquisa.assign(fields); }

    // Shows the dialog modally for parametrosPesquisa. After OK gives the chosen values as a
    // QStringList (each the value of column ResultField as text, Null as the empty text): in
    // multi-select mode one per ticked row in the query's order, or the only row whatever its
    // tick; otherwise the current row's (none when the list is empty). Gives Null when the user
    // cancels. Nothing that fails in here is reported: the call gives what it has, Null before
    // OK or the values read up to the failure after it. The parameters are reset in any case.
    Q_INVOKABLE QVariant Open();

    void LimparParametros();
    // The query on the base statement, opened.
    void PrepararSql();
    // The grid's columns in order: the tick column, nine data columns, the active flag.
    static QStringList gridColumnNames();

protected:
    void buildControls() override;

private:
    // The search from the base statement, with the situation filter; also for the boxes and
    // the menus.
    void findClicked();
    void selectAll();
    void clearAll();
    void invertSelection();
    void rowDoubleClicked();
    void buildSearchPanel();
    void buildSelectionPanel();
    void buildMenus();
    void FormShow();
    void showGridColumns(const PesquisaReportColumns &plan, bool multiSelect);
    CaseMode caseMode() const;
    // Sets SEL on every row the grid shows, first to last, from its value now; the current row stays.
    void setEveryTick(const std::function<int(qint64 tick)> &newTick);
    // The values the confirmed dialog gives, added one by one (a failure keeps those added).
    void addChosenValues(QStringList &values, bool multiSelect, int resultField);
    void colourCell(const QModelIndex &cell, bool selected, ui::CellColours &colours) const;
    bool filtersSituation() const;

    db::UpdateSql *m_noUpdates = nullptr;  // no statements: ticks never reach the database
    ui::ToolkitGrid *m_tickGrid = nullptr;
    ui::ToolkitGridView *m_tickView = nullptr;

    QAction *m_divider = nullptr;
    ui::FlatToolButton *m_findButton = nullptr;
    QComboBox *m_columnList = nullptr;
    QComboBox *m_operatorList = nullptr;
    QLineEdit *m_word = nullptr;
    QRadioButton *m_upperCase = nullptr;
    QRadioButton *m_lowerCase = nullptr;
    QRadioButton *m_asTyped = nullptr;
    QFrame *m_situationPanel = nullptr;
    QCheckBox *m_active = nullptr;
    QCheckBox *m_inactive = nullptr;
    QFrame *m_selectionPanel = nullptr;
    QToolButton *m_selectAllButton = nullptr;
    QToolButton *m_clearAllButton = nullptr;
    QToolButton *m_invertButton = nullptr;

    // m_gridMenu is the window's menu; m_wordMenu the word box's, with this one item.
    QAction *m_findItem = nullptr;
};

} // namespace nexor::patch
