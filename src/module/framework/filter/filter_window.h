#pragma once

#include "core/db/field_type.h"
#include "module/framework/windows/plain_window.h"

#include <QDate>
#include <QVariant>
#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QWidget;

namespace nexor::db {
class Query;
}

namespace nexor::patch {

// "Filtro": narrows and orders a list window's rows. The user writes a criterion over the
// list's columns, helped by operator buttons that ask for a value and write it quoted as SQL,
// and picks the columns to order by. Confirming wraps the list's base statement as
// SELECT * FROM ( base) X with the criterion and the ordering, runs it once so that it
// gives no rows, and hands it back. The criterion is the user's own SQL, run on the user's
// own session; one prepare runs one statement, so it cannot carry a second one.
//
// The caller makes a dialog for each use: sets SQL_MAINTABLE, the criterion (setCriterion),
// CONDICAO_EXTRA and the ordering (setOrderCommaText), calls Filtro, reads back the
// parameters, the criterion and the ordering, and frees it.
class TF_FiltroGlobal : public TF_Global_Form5 {
    Q_OBJECT
public:
    // A parameter of the list's statement as it was when Filtro started.
    struct ParameterValue {
        QVariant value;
        QString name;
        db::FieldType dataType = db::FieldType::Unknown;
    };

    TF_FiltroGlobal(ui::Application &application, const ModuleContext &context, QWidget *parent = nullptr);
    ~TF_FiltroGlobal() override;

    // Shown modally, or (Oculto) confirmed at once without being shown. Gives the composed
    // statement, or MainTable's own text when the user cancels. A criterion the database
    // refuses ends a hidden run with the silent abort after its message.
    QString Filtro(db::Query &MainTable, bool Oculto);

    // The text a comparison button appends: blank, "F", blank, operator, blank, value; empty
    // when no column is selected (after the message) or no value was typed.
    QString Expressao(const QString &titulo, const QString &operador);
    // The text a pattern button appends (1 starts with, 2 contains, 3 ends with).
    QString ExpressaoLike(int opcao);
    // A typed value as SQL for the selected column's kind: a text quoted, a date-time through
    // TO_DATE (the silent abort after a message for an invalid date), anything else as typed.
    QString ValorSQL(const QString &valor);
    // The ORDER BY list of a comma text of ordering items: a descending item becomes the
    // name in double quotes followed by desc; the others stay as they are, but for a name
    // that no unquoted identifier finds (lower case, accents, blanks), which is quoted too.
    static QString OrdemSQL(const QString &commaText);
    // The statement the builder makes of a base statement: the criterion (if any) as its
    // WHERE, with "and 1 = 0" for the test run, and the ordering of a comma text of fields
    // (if any) after the ORDER BY marker.
    static QString FiltroSql(const QString &base, const QString &criterion, const QString &orderCommaText, bool test);

    // The ordering chosen, as comma text: the caller hands it in and takes it back so.
    QString orderCommaText() const;
    void setOrderCommaText(const QString &commaText);

    // The criterion as the user writes it (MemoWhere).
    QString criterion() const;
    void setCriterion(const QString &text);

    // Today, for a date typed with a two-digit year.
    std::function<QDate()> Hoje = [] { return QDate::currentDate(); };

    db::Query *MTable = nullptr;
    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;
    QString StrWhere;
    QString ResultCommand;
    int ParametersCount = 0;
    std::vector<ParameterValue> ParametersValues;

protected:
    // Esc cancels the dialog, wherever the focus is.
    bool formKeyPress(QKeyEvent *event) override;

private:
    QWidget *criterionPage();
    QWidget *orderingPage();
    QToolButton *operatorButton(const QString &name, const QString &caption, const QString &hint);
    void appendToCriterion(const QString &text);
    QString selectedColumn() const;
    void fillColumnLists();
    QString composedStatement(const QString &criterion, bool test) const;

    void confirm();
    void clearCriterion();
    void restoreCriterion();
    void appendPeriod();
    void addOrderColumn();
    void removeOrderColumn();

    QTabWidget *m_pages = nullptr;                // PageControl1
    QListWidget *m_criterionColumns = nullptr;    // ListFieldWhere
    QGroupBox *m_operators = nullptr;             // GroupBox1
    QPlainTextEdit *m_criterion = nullptr;        // MemoWhere
    QListWidget *m_orderColumns = nullptr;        // ListFieldOrder
    QListWidget *m_chosenOrder = nullptr;         // ListFieldOrderSelect
    QCheckBox *m_descending = nullptr;            // ckDesc
    QToolButton *m_cancelButton = nullptr;        // B_Cancela
    db::Query *m_testRun = nullptr;               // Query1
};

} // namespace nexor::patch
