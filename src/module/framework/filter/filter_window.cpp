/*
 * Builds the Filtro dialog and the SQL statement it hands back. Criterion-page buttons take the
 * column selected in ListFieldWhere, ask for a value and append a quoted SQL fragment to
 * MemoWhere; the ordering page moves columns between the available list and the chosen one,
 * marking descending ones with " desc". Filtro must run first: it sets MTable, which ValorSQL and
 * fillColumnLists read, and saves the statement's parameters and the starting criterion. confirm
 * joins MemoWhere with CONDICAO_EXTRA, builds the statement through FiltroSql, opens a no-rows
 * copy with the saved parameters and accepts only if no database error is raised.
 */
#include "module/framework/filter/filter_window.h"

#include "core/db/database_error.h"
#include "core/db/date_time.h"
#include "core/db/query.h"
#include "core/errors.h"
#include "core/db/format_settings.h"
#include "core/text.h"
#include "core/ui/dialogs.h"
#include "module/framework/filter/comma_text.h"
#include "module/framework/lookups/lookup_search.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace nexor::patch {

namespace {

// An SQL comment written just before " order by" in each statement FiltroSql builds with an
// ordering; it does not change what the statement selects.
const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");
// Suffix of a descending ordering item; its leading blank is part of it, so its size, 5, is what
// OrdemSQL and removeOrderColumn cut off.
const QString kDescending = QStringLiteral(" desc");

// A column name that an unquoted identifier finds: an unquoted name is taken in upper case,
// so "Descrição" or "nome" must be written quoted to find its column.
bool standsUnquoted(const QString &name) {
    // The first character must be an ASCII capital and the rest capitals, digits, _, $ or #:
    // "VALOR_2" passes, while "Valor", "2X" and the empty name do not.
    if (name.isEmpty() || name[0] < u'A' || name[0] > u'Z') return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' || c == u'#';
    });
}

// A comparison button: its input box asks for the value compared with the operator.
struct Comparison {
    const char *name;
    const char *caption;
    const char *hint;
    const char *inputCaption;
};

// Each entry becomes one button whose caption, e.g. "<>", is passed to Expressao as the operator,
// and whose inputCaption is the prompt for the value.
const Comparison kComparisons[] = {
    {"SpeedButton3", "=", "Igual", "Valor igual a"},
    {"SpeedButton6", "<>", "Diferente", "Diferente de"},
    {"SpeedButton14", "<", "Menor", "Menor que"},
    {"SpeedButton16", ">", "Maior", "Maior que"},
    {"SpeedButton13", "<=", "Menor ou Igual", "Menor ou igual a"},
    {"SpeedButton15", ">=", "Maior ou Igual", "Maior ou igual a"},
};

// A button that appends a fixed text: the parentheses and the joining words.
struct FixedText {
    const char *name;
    const char *caption;
    const char *hint;
    const char *text;
};

const FixedText kParentheses[] = {
    {"SpeedButton4", "(", "Abre Parênteses", " ( "},
    {"SpeedButton5", ")", "Fecha Parênteses", " ) "},
};

const FixedText kJoiningWords[] = {
    {"SpeedButton9", "E", "", " AND "},
    {"SpeedButton8", "OU", "", " OR "},
};

// Indexed by option minus one, so options 1, 2 and 3 match ExpressaoLike's starts-with, contains
// and ends-with cases; the caption is also the prompt of its input.
const char *const kPatternCaptions[] = {"Iniciado por", "Contendo", "Finalizado por"};
const char *const kPatternNames[] = {"SpeedButton7", "SpeedButton11", "SpeedButton10"};

// Makes an SQL string literal with inner single quotes doubled: it's becomes 'it''s'.
QString quotedText(const QString &value) {
    QString doubled = value;
    doubled.replace(QStringLiteral("'"), QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

QString quotedColumn(const QString &column) { return QStringLiteral(" \"") + column + QStringLiteral("\""); }

int compareNames(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive); }

// Keeps a list of column names in alphabetical order.
void addSorted(QListWidget &list, const QString &name) {
    // Walks past every name that compares less or equal, ignoring case, and inserts there; on a
    // list that is already sorted this keeps the order and puts the new name after its equals.
    int row = 0;
    while (row < list.count() && compareNames(list.item(row)->text(), name) <= 0) ++row;
    list.insertItem(row, name);
}

QStringList itemsOf(const QListWidget &list) {
    QStringList items;
    for (int row = 0; row < list.count(); ++row) items << list.item(row)->text();
    return items;
}

} // namespace

TF_FiltroGlobal::TF_FiltroGlobal(ui::Application &application, const ModuleContext &context, QWidget *parent)
    : TF_Global_Form5(application, context, parent) {
    setObjectName(QStringLiteral("F_FiltroGlobal"));
    setWindowTitle(QStringLiteral("Filtro"));
    setKeyPreview(true);
    setFixedSize(600, 430);

    auto *okButton = addToolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QStringLiteral("Confirma o filtro"),
                         style()->standardIcon(QStyle::SP_DialogApplyButton), Qt::ToolButtonTextBesideIcon, 75);
    m_cancelButton = addToolButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QStringLiteral("Cancela o filtro"),
                              style()->standardIcon(QStyle::SP_DialogCancelButton), Qt::ToolButtonTextBesideIcon, 75);
    connect(okButton, &QToolButton::clicked, this, guarded([this] { confirm(); }));
    connect(m_cancelButton, &QToolButton::clicked, this, guarded([this] { reject(); }));

    m_pages = new QTabWidget(clientArea());
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(criterionPage(), QStringLiteral("Critério de Seleção"));
    m_pages->addTab(orderingPage(), QStringLiteral("Classificação"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_pages);

    // The query for the test run in confirm, owned by the dialog and bound to the database named
    // Data_Base.
    m_testRun = new db::Query(this);
    m_testRun->setObjectName(QStringLiteral("Query1"));
    m_testRun->setDatabaseName(QStringLiteral("Data_Base"));
}

TF_FiltroGlobal::~TF_FiltroGlobal() = default;

// Parents the button to m_operators, so it may only be called after criterionPage has created that
// group box.
QToolButton *TF_FiltroGlobal::operatorButton(const QString &name, const QString &caption, const QString &hint) {
    auto *button = new QToolButton(m_operators);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QWidget *TF_FiltroGlobal::criterionPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));

    auto *fieldsLabel = new QLabel(QStringLiteral("Campos disponíveis"), page);
    m_criterionColumns = new QListWidget(page);
    m_criterionColumns->setObjectName(QStringLiteral("ListFieldWhere"));
    m_criterionColumns->setFixedWidth(170);
    fieldsLabel->setBuddy(m_criterionColumns);

    m_operators = new QGroupBox(QStringLiteral("Operadores"), page);
    m_operators->setObjectName(QStringLiteral("GroupBox1"));
    auto *operators = new QGridLayout(m_operators);
    operators->setSpacing(4);
    int cell = 0;
    // Lays buttons out left to right in rows of four, so cell 5 goes to row 1, column 1. The six
    // comparisons, two parentheses, three patterns and Período fill cells 0 to 11, and the two
    // joining words, two cells wide each, fill the last row.
    auto place = [&](QToolButton *button, int span = 1) {
        operators->addWidget(button, cell / 4, cell % 4, 1, span);
        cell += span;
    };
    for (const Comparison &c : kComparisons) {
        QToolButton *button = operatorButton(QLatin1String(c.name), QString::fromUtf8(c.caption), QString::fromUtf8(c.hint));
        const QString inputCaption = QString::fromUtf8(c.inputCaption);
        const QString op = QString::fromUtf8(c.caption);
        connect(button, &QToolButton::clicked, this,
                guarded([this, inputCaption, op] { appendToCriterion(Expressao(inputCaption, op)); }));
        place(button);
    }
    auto fixedTextButton = [&](const FixedText &fixed) {
        QToolButton *button =
            operatorButton(QLatin1String(fixed.name), QString::fromUtf8(fixed.caption), QString::fromUtf8(fixed.hint));
        const QString text = QString::fromUtf8(fixed.text);
        connect(button, &QToolButton::clicked, this, guarded([this, text] { appendToCriterion(text); }));
        return button;
    };
    for (const FixedText &fixed : kParentheses) place(fixedTextButton(fixed));
    for (int option = 1; option <= 3; ++option) {
        QToolButton *button = operatorButton(QLatin1String(kPatternNames[option - 1]),
                                             QString::fromUtf8(kPatternCaptions[option - 1]), QString());
        connect(button, &QToolButton::clicked, this, guarded([this, option] { appendToCriterion(ExpressaoLike(option)); }));
        place(button);
    }
    QToolButton *period = operatorButton(QStringLiteral("SpeedButton12"), QStringLiteral("Período"), QString());
    connect(period, &QToolButton::clicked, this, guarded([this] { appendPeriod(); }));
    place(period);
    for (const FixedText &fixed : kJoiningWords) place(fixedTextButton(fixed), 2);

    auto *criterionLabel = new QLabel(QStringLiteral("Critério"), page);
    auto *clearButton = new QToolButton(page);
    clearButton->setObjectName(QStringLiteral("SpeedButton1"));
    clearButton->setText(QStringLiteral("&Limpar"));
    connect(clearButton, &QToolButton::clicked, this, guarded([this] { clearCriterion(); }));
    auto *restoreButton = new QToolButton(page);
    restoreButton->setObjectName(QStringLiteral("SpeedButton2"));
    restoreButton->setText(QStringLiteral("&Restaurar"));
    connect(restoreButton, &QToolButton::clicked, this, guarded([this] { restoreCriterion(); }));
    m_criterion = new QPlainTextEdit(page);
    m_criterion->setObjectName(QStringLiteral("MemoWhere"));
    criterionLabel->setBuddy(m_criterion);

    auto *fields = new QVBoxLayout;
    fields->addWidget(fieldsLabel);
    fields->addWidget(m_criterionColumns, 1);
    auto *criterionBar = new QHBoxLayout;
    criterionBar->addWidget(criterionLabel);
    criterionBar->addStretch(1);
    criterionBar->addWidget(clearButton);
    criterionBar->addWidget(restoreButton);
    auto *right = new QVBoxLayout;
    right->addWidget(m_operators);
    right->addLayout(criterionBar);
    right->addWidget(m_criterion, 1);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(fields);
    layout->addLayout(right, 1);
    return page;
}

QWidget *TF_FiltroGlobal::orderingPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));

    auto *availableLabel = new QLabel(QStringLiteral("Campos disponíveis"), page);
    m_orderColumns = new QListWidget(page);
    m_orderColumns->setObjectName(QStringLiteral("ListFieldOrder"));
    availableLabel->setBuddy(m_orderColumns);
    auto *chosenLabel = new QLabel(QStringLiteral("Classificar por"), page);
    m_chosenOrder = new QListWidget(page);
    m_chosenOrder->setObjectName(QStringLiteral("ListFieldOrderSelect"));
    chosenLabel->setBuddy(m_chosenOrder);

    auto *addButton = new QToolButton(page);
    addButton->setObjectName(QStringLiteral("B_adiciona"));
    addButton->setText(QStringLiteral("&Adiciona >>"));
    auto *removeButton = new QToolButton(page);
    removeButton->setObjectName(QStringLiteral("B_Remove"));
    removeButton->setText(QStringLiteral("<< &Remove"));
    m_descending = new QCheckBox(QStringLiteral("Decrescente"), page);
    m_descending->setObjectName(QStringLiteral("ckDesc"));
    for (QToolButton *button : {addButton, removeButton}) button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(addButton, &QToolButton::clicked, this, guarded([this] { addOrderColumn(); }));
    connect(removeButton, &QToolButton::clicked, this, guarded([this] { removeOrderColumn(); }));
    connect(m_orderColumns, &QListWidget::itemDoubleClicked, this, guarded([this] { addOrderColumn(); }));
    connect(m_chosenOrder, &QListWidget::itemDoubleClicked, this, guarded([this] { removeOrderColumn(); }));

    auto *available = new QVBoxLayout;
    available->addWidget(availableLabel);
    available->addWidget(m_orderColumns, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(addButton);
    buttons->addWidget(removeButton);
    buttons->addSpacing(8);
    buttons->addWidget(m_descending);
    buttons->addStretch(1);
    auto *chosen = new QVBoxLayout;
    chosen->addWidget(chosenLabel);
    chosen->addWidget(m_chosenOrder, 1);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(available, 1);
    layout->addLayout(buttons);
    layout->addLayout(chosen, 1);
    return page;
}

QString TF_FiltroGlobal::Filtro(db::Query &MainTable, bool Oculto) {
    // MTable must stay valid while the dialog is in use, because fillColumnLists, ValorSQL and the
    // cancel path read it.
    MTable = &MainTable;
    ParametersValues.clear();
    ParametersCount = MTable->params().count();
    // The value, name and type of each parameter are copied now, so that confirm can give the same
    // values to the test run.
    for (const db::Param &param : MTable->params())
        ParametersValues.push_back({param.value(), param.name(), param.dataType()});
    fillColumnLists();
    // StrWhere keeps the criterion as it was on entry, which Restaurar puts back; setCriterion
    // must therefore come before this call.
    StrWhere = m_criterion->toPlainText();

    // A hidden run never shows the dialog; a refused criterion throws out of confirm, so the
    // return below runs only on success.
    if (Oculto) {
        confirm();
        return ResultCommand;
    }
    if (showModal() == QDialog::Accepted) return ResultCommand;
    return MTable->sqlText();
}

void TF_FiltroGlobal::fillColumnLists() {
    QStringList names = MTable->fieldNames();
    // Sorted ignoring case, like addSorted, so names moved back later land in the same order.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return compareNames(a, b) < 0; });
    // The chosen ordering is read before the lists are cleared. A column already chosen, with or
    // without " desc", stays out of the available list, so setOrderCommaText must come before
    // Filtro.
    const QStringList chosen = itemsOf(*m_chosenOrder);
    m_criterionColumns->clear();
    m_orderColumns->clear();
    for (const QString &name : names) {
        m_criterionColumns->addItem(name);
        const bool isChosen = std::any_of(chosen.begin(), chosen.end(), [&](const QString &item) {
            return compareNames(item, name) == 0 || compareNames(item, name + kDescending) == 0;
        });
        if (!isChosen) m_orderColumns->addItem(name);
    }
}

// Empty unless the current item is also selected, so a current row without a selection counts as
// no column.
QString TF_FiltroGlobal::selectedColumn() const {
    const QListWidgetItem *item = m_criterionColumns->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void TF_FiltroGlobal::appendToCriterion(const QString &text) {
    // Empty fragments, from a cancelled input or a missing column, append nothing; the cursor then
    // moves to the end for further typing.
    if (text.isEmpty()) return;
    m_criterion->setPlainText(m_criterion->toPlainText() + text);
    m_criterion->moveCursor(QTextCursor::End);
}

QString TF_FiltroGlobal::Expressao(const QString &titulo, const QString &operador) {
    // The value is asked for before the column is checked, so with no column the answer is dropped
    // after the message.
    const QString value = ui::Dialogs::current().input(titulo, QString(), QString());
    const QString column = selectedColumn();
    if (column.isEmpty()) {
        ui::showError(QStringLiteral("Selecione um campo disponível!"));
        return QString();
    }
    if (value.isEmpty()) return QString();
    // With NOME a text column, "=" and abc typed, this gives  "NOME" = 'abc'. ValorSQL may throw
    // the silent abort for a bad date.
    return quotedColumn(column) + u' ' + trimBlanks(operador) + u' ' + ValorSQL(value);
}

QString TF_FiltroGlobal::ExpressaoLike(int opcao) {
    const QString column = selectedColumn();
    // Unlike Expressao, a missing column throws an Error here, and it does so before any input is
    // asked for.
    if (column.isEmpty()) throw Error(QStringLiteral("Nenhum campo foi selecionado !"));
    const QString value = ui::Dialogs::current().input(QString::fromUtf8(kPatternCaptions[opcao - 1]), QString(), QString());
    if (value.isEmpty()) return QString();
    // The typed value is trimmed and then given wildcards by option: contains with "ab" gives
    // '%ab%'. Any option other than 1 or 2 takes the ends-with form.
    const QString trimmed = trimBlanks(value);
    QString pattern;
    switch (opcao) {
    case 1: pattern = trimmed + u'%'; break;
    case 2: pattern = u'%' + trimmed + u'%'; break;
    default: pattern = u'%' + trimmed; break;
    }
    return quotedColumn(column) + QStringLiteral(" like ") + quotedText(pattern);
}

QString TF_FiltroGlobal::ValorSQL(const QString &valor) {
    switch (MTable->fieldByName(selectedColumn()).dataType()) {
    case db::FieldType::Text:
        return quotedText(valor);
    case db::FieldType::DateTime: {
        // Hoje supplies today's date to strToDate as the reference for a two-digit year; an
        // unparsable value shows the message and aborts the whole button action.
        const std::optional<QDate> date = strToDate(valor, Hoje());
        if (!date) {
            ui::showError(QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA"));
            throw SilentAbort();
        }
        // The date is written as day, month and four-digit year, with the default format's date
        // separator between the parts.
        const QString separator = defaultFormatSettings().dateSeparator;
        return QStringLiteral("TO_DATE('") + date->toString(QStringLiteral("dd") + separator + QStringLiteral("MM") + separator
                                                           + QStringLiteral("yyyy"))
               + QStringLiteral("', 'DD-MM-YYYY')");
    }
    default:
        return valor;
    }
}

QString TF_FiltroGlobal::OrdemSQL(const QString &commaText) {
    QStringList orderBy;
    // The comma text is trimmed first. Each item is one ordering entry as toCommaText wrote it,
    // e.g. "VALOR desc", which is quoted because of its blank.
    for (const QString &item : fromCommaText(trimBlanks(commaText))) {
        // A descending item's name is always quoted and its suffix is kept as written, so VALOR
        // desc gives the quoted VALOR followed by desc. VALOR alone stays bare, while nome is
        // quoted.
        if (item.endsWith(kDescending, Qt::CaseInsensitive))
            orderBy << quotedSqlIdentifier(item.chopped(kDescending.size())) + item.right(kDescending.size());
        else
            orderBy << (standsUnquoted(item) ? item : quotedSqlIdentifier(item));
    }
    return orderBy.join(u',');
}

QString TF_FiltroGlobal::orderCommaText() const { return toCommaText(itemsOf(*m_chosenOrder)); }

void TF_FiltroGlobal::setOrderCommaText(const QString &commaText) {
    // Only the chosen list is replaced; Filtro's fillColumnLists rebuilds the available list from
    // it.
    m_chosenOrder->clear();
    m_chosenOrder->addItems(fromCommaText(commaText));
}

QString TF_FiltroGlobal::FiltroSql(const QString &base, const QString &criterion, const QString &orderCommaText, bool test) {
    // The base SELECT A FROM T with criterion (X = 1) in a test gives SELECT * FROM ( SELECT A
    // FROM T) X where (X = 1) and 1 = 0.
    QString statement = QStringLiteral("SELECT * FROM ( ") + base + QStringLiteral(") X");
    // The appended "and 1 = 0" covers the whole criterion only because confirm wraps it in
    // parentheses.
    if (!criterion.isEmpty())
        statement += QStringLiteral(" where ") + trimBlanks(criterion) + (test ? QStringLiteral(" and 1 = 0") : QString());
    else if (test)
        statement += QStringLiteral(" where 1 = 0");
    if (!orderCommaText.isEmpty()) statement += kOrderByMarker + QStringLiteral(" order by ") + OrdemSQL(orderCommaText);
    return statement;
}

QString TF_FiltroGlobal::composedStatement(const QString &criterion, bool test) const {
    // With no chosen column the comma text is empty, so the statement gets no ORDER BY at all.
    return FiltroSql(SQL_MAINTABLE, criterion, m_chosenOrder->count() > 0 ? orderCommaText() : QString(), test);
}

void TF_FiltroGlobal::confirm() {
    const QString memo = m_criterion->toPlainText();
    // Texts made only of blanks count as empty.
    const bool hasMemo = !trimBlanks(memo).isEmpty();
    const bool hasExtra = !trimBlanks(CONDICAO_EXTRA).isEmpty();
    QString criterion;
    // Each part is wrapped in parentheses so that an OR stays inside its part: A=1 OR B=2 with the
    // extra C=3 gives (A=1 OR B=2) AND (C=3).
    if (hasMemo && hasExtra) criterion = u'(' + memo + QStringLiteral(") AND (") + CONDICAO_EXTRA + u')';
    else if (hasMemo) criterion = u'(' + memo + u')';
    else if (hasExtra) criterion = u'(' + CONDICAO_EXTRA + u')';

    // The test statement differs only by "1 = 0", so opening it makes the database check the whole
    // statement without returning rows.
    const QString test = composedStatement(criterion, true);
    ResultCommand = composedStatement(criterion, false);
    try {
        m_testRun->setSqlText(test);
        // The wrapped statement still holds the base's parameters, so each one is set again by
        // name with the value and type saved in Filtro.
        for (const ParameterValue &saved : ParametersValues) m_testRun->paramByName(saved.name).setValue(saved.value, saved.dataType);
        m_testRun->open();
        m_testRun->close();
    } catch (const db::DatabaseError &error) {
        m_testRun->close();
        ui::showError(QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r") + error.message());
        throw SilentAbort();
    }
    accept();
}

QString TF_FiltroGlobal::criterion() const { return m_criterion->toPlainText(); }

void TF_FiltroGlobal::setCriterion(const QString &text) { m_criterion->setPlainText(text); }

bool TF_FiltroGlobal::formKeyPress(QKeyEvent *event) {
    // Only an Esc with no modifiers is taken: it clicks Cancela, which rejects the dialog, and
    // returns true; any other key gives false.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) return false;
    m_cancelButton->click();
    return true;
}

void TF_FiltroGlobal::clearCriterion() { m_criterion->clear(); }

void TF_FiltroGlobal::restoreCriterion() { m_criterion->setPlainText(StrWhere); }

void TF_FiltroGlobal::appendPeriod() {
    const QString column = selectedColumn();
    if (column.isEmpty()) {
        ui::showError(QStringLiteral("Selecione um campo disponível!"));
        return;
    }
    // Unlike Expressao, empty inputs are not skipped: both go through ValorSQL, so a text column
    // turns them into ''. Example:  "VALOR" BETWEEN 10 AND 20.
    const QString first = ValorSQL(ui::Dialogs::current().input(QStringLiteral("Valor Inicial"), QString(), QString()));
    const QString last = ValorSQL(ui::Dialogs::current().input(QStringLiteral("Valor Final"), QString(), QString()));
    appendToCriterion(quotedColumn(column) + QStringLiteral(" BETWEEN ") + first + QStringLiteral(" AND ") + last);
}

void TF_FiltroGlobal::addOrderColumn() {
    QListWidgetItem *item = m_orderColumns->currentItem();
    // Nothing happens without a selected current item. The " desc" mark follows the check box at
    // the moment of adding, and the taken item is deleted because takeItem hands it over.
    if (!item || !item->isSelected()) return;
    m_chosenOrder->addItem(item->text() + (m_descending->isChecked() ? kDescending : QString()));
    delete m_orderColumns->takeItem(m_orderColumns->row(item));
}

void TF_FiltroGlobal::removeOrderColumn() {
    QListWidgetItem *item = m_chosenOrder->currentItem();
    if (!item || !item->isSelected()) return;
    QString name = item->text();
    // The suffix is cut only in its exact lower-case form, and then the name goes back in its
    // sorted place.
    if (name.endsWith(kDescending)) name.chop(kDescending.size());
    addSorted(*m_orderColumns, name);
    delete m_chosenOrder->takeItem(m_chosenOrder->row(item));
}

} // namespace nexor::patch
