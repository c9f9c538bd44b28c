#pragma once

#include "module/framework/windows/plain_window.h"

#include <QPointer>
#include <QString>

class QAction;

namespace nexor::db {
class Query;
}
namespace nexor::ui {
class DbGrid;
class FlatToolButton;
class PopupMenu;
class QueryTableModel;
class ToolkitGridBandedView;
class ToolkitGridView;
}

namespace nexor::patch {

class ReportTemplate;

// The base of the ERP's browse windows: the rows of one query in a grid, under a tool bar
// and a popup menu for New, Alter, Delete, Filter, Print and Exit. It reads the user's
// permission flags when shown, reorders the list by a click on a column title, filters it
// through the filter builder, prints the grid as a listing and re-reads the current row.
//
// A register sets MainTable in its FormCreate (after the base's), owns its queries (their
// owner must be the window for a title click to update the saved ordering), gives New,
// Alter and Delete their actions, binds its grid's title click to OnCliqueTitulo and sets
// Grid (or cxGridTV, cxGridBandTV) and makes the window printable.
class TF_EntryGrid2 : public TF_Global_Form5 {
    Q_OBJECT
public:
    TF_EntryGrid2(ui::Application &application, const ModuleContext &context, QWidget *parent = nullptr);
    ~TF_EntryGrid2() override;

    // Creation work; a descendant runs its base's first. Called once by createWindow().
    virtual void FormCreate();
    // Shown: the filter's base statement, the permission flags, then MainTable opens.
    virtual void FormShow();
    // Closes MainTable. The base runs it when the window goes; a descendant that releases
    // objects of its own runs it first in its destructor.
    void FormDestroy();

    void SetMaintableFiltro(db::Query *Query);
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }

    // The saved filter again, with Condicao as its extra condition, without showing the builder.
    void AplicaFiltro(const QString &Condicao);
    // Re-reads MainTable's current row from the database by its unique key column, through
    // a modify statement that changes nothing, so the row shows what is stored now.
    void AtualizaValueFields(const QString &pChaveUnica);

    // The statements of a title click (the list's text ordered by the field, the other way
    // round when it is ordered ascending by it now), of AtualizaValueFields (the base
    // statement's row whose key column equals :pChaveUnica) and the modify statement that
    // AtualizaValueFields applies the re-read row with.
    static QString TituloSql(const QString &sqlText, const QString &fieldName);
    static QStringList LinhaAtualSql(const QString &sqlInicial, const QString &pChaveUnica);
    static QString AtualizacaoInofensivaSql();
    // Orders the query by the field: ascending, or descending when it is ordered ascending
    // by it now. The first time the whole statement is wrapped; later only the ordering
    // after the clause marker is replaced.
    void OnCliqueTitulo(db::Query &Q, const QString &F);
    // The same for a grid's column: its field in its grid's query.
    void OnCliqueTitulo(const ui::QueryTableModel &model, int column);
    // Makes a click on the grid's column titles order by that column.
    void bindTitleClick(ui::DbGrid *grid);

    QPointer<db::Query> MainTable;
    QPointer<db::Query> MainTableFiltro;
    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // What "&Imprime" prints, tried in this order.
    QPointer<ui::DbGrid> Grid;
    QPointer<ui::ToolkitGridView> cxGridTV;
    QPointer<ui::ToolkitGridBandedView> cxGridBandTV;

protected:
    // Record actions of "&Novo", "&Altera" and "&Exclui": none in the base. A descendant
    // runs the base's first.
    virtual void newClicked() {}
    virtual void changeClicked() {}
    virtual void deleteClicked() {}
    // "&Imprime": the grid as a listing.
    virtual void printClicked();
    // What a double click on a row does: "&Altera" (or "&Visualiza"), when it may be used.
    void changeCurrentRow();
    // Whether "&Imprime" may be used; off until a descendant has something to print.
    void setPrintable(bool on);

    bool formKeyPress(QKeyEvent *event) override;
    // Shows a listing built by "&Imprime"; the preview by default.
    virtual void showListing(ReportTemplate &listing);

private:
    ui::FlatToolButton *addButton(const QString &name, const QString &caption, const QString &hint,
                                  void (TF_EntryGrid2::*action)());
    void filter(const QString &extraCondition, bool hidden);
    void filterClicked();
    void exitClicked();

    ui::FlatToolButton *m_newButton = nullptr;     // B_Novo
    ui::FlatToolButton *m_changeButton = nullptr;  // B_Altera
    ui::FlatToolButton *m_deleteButton = nullptr;  // B_Exclui
    ui::FlatToolButton *m_printButton = nullptr;   // B_Print
    QAction *m_newItem = nullptr;                  // Novo1
    QAction *m_changeItem = nullptr;               // Altera1
    QAction *m_deleteItem = nullptr;               // Exclui1
};

} // namespace nexor::patch
