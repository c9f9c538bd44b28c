// The lookup dialogs over a large statement, as the occurrence window's history lookup uses
// them (a description searched with LIKE, its code returned):
//   LookupOpen_1000Rows / LookupOpen_1000000Rows: from the call of TF_PesquisaGlobal's Open
//     (search panel shown, the empty word listing every row) to the first rows painted in its
//     grid; the two should be about equal, since the grid reads only the rows it shows;
//   ContendoSearch_1000000Rows: in the open TF_PesquisaGlobal5, a search with the operator
//     "Contendo" in upper case for a word found only in the last 100 of 1,000,000 rows, from
//     the click to the first rows painted: the search reads the whole table;
//   ContendoStatement_CApi_1000000Rows: the same searched statement, translated and prepared
//     once, stepped to its first row and reset on the SQLite C API;
//   LookupStatement_CApi_1000Rows: the opening's statement alone, the same way;
//   ContendoSearchCommonWord_1000000Rows and its C API peer: a word found in about one row in
//     seventeen, where the first rows come at once: what the dialog adds to a search
//     (translating, the grid's refresh and painting, the step to a second row).
// Prints each and then the ratios.
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/sqlite/sqlite_driver.h"
#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/translator.h"
#include "core/ui/application.h"
#include "module/framework/lookups/statement_lookup.h"
#include "module/framework/lookups/column_lookup.h"
#include "window_bench_main.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

namespace {

using namespace nexor;

// Descriptions in upper case, in another order than their codes; the last 100 rows are the
// interest histories.
void fill(sqlite3 *handle, const char *table, int rows) {
    const std::string create = std::string("CREATE TABLE ") + table + " (CODIGO NUMBER(10) PRIMARY KEY, DESCRICAO VARCHAR2(60))";
    sqlite3_exec(handle, create.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    const std::string sql = std::string("INSERT INTO ") + table +
                            " VALUES (?1, printf(CASE WHEN ?1 > ?2 THEN 'JUROS %07d DE MORA' ELSE 'HISTÓRICO %07d DE PAGAMENTO' END,"
                              " (?1 * 7919) % 1000003))";
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &insert, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(handle));
    for (int i = 1; i <= rows; ++i) {
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_int(insert, 2, rows - 100);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
}

QStringList lookupStatement(const char *table) {
    return {QStringLiteral(" Select descricao \"Descrição\", "), QStringLiteral("        codigo \"Código\" "),
            QStringLiteral("   from %1 ").arg(QLatin1String(table)), QStringLiteral("  where descricao like :WordSearch ")};
}

// The caller's bare statement of the column-search dialog.
QString bareStatement(const char *table) {
    return QStringLiteral("select descricao \"Descrição\", codigo \"Código\" from %1").arg(QLatin1String(table));
}

constexpr char kRareWord[] = "juros";
constexpr char kCommonWord[] = "42";

struct Bench {
    QTemporaryDir dir;
    sqlite3 *handle = nullptr;
    std::unique_ptr<db::Database> database;
    ui::Application application;

    Bench() {
        handle = db::sqlite::SqliteDriver::openHandle(dir.filePath("bench.db"), true);
        fill(handle, "HISTORICO_MIL", 1'000);
        fill(handle, "HISTORICO_MILHAO", 1'000'000);
        database = std::make_unique<db::Database>("Data_Base");
        database->attach(handle);
    }
    ~Bench() {
        database.reset();
        db::sqlite::SqliteDriver::closeHandle(handle);
    }
};

Bench &bench() { return applicationScoped<Bench>(); }

template <class T>
T *childOf(QWidget *window, const char *name) {
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found) throw std::runtime_error(std::string("no ") + name);
    return found;
}

// Calls done when the widget is painted next, and keeps the time from its making to then.
class PaintProbe : public QObject {
public:
    PaintProbe(QWidget *widget, std::function<void()> done) : m_widget(widget), m_done(std::move(done)) {
        widget->installEventFilter(this);
        m_clock.start();
    }
    ~PaintProbe() override {
        if (m_widget) m_widget->removeEventFilter(this);
    }
    bool painted() const { return m_seconds >= 0; }
    double seconds() const { return m_seconds; }
    void wait() {
        while (!painted()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && !painted()) {
            m_seconds = double(m_clock.nsecsElapsed()) / 1e9;
            if (m_done) QTimer::singleShot(0, m_widget, m_done);
        }
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    std::function<void()> m_done;
    QElapsedTimer m_clock;
    double m_seconds = -1;
};

void lookupOpen(benchmark::State &state, const char *table) {
    Bench &b = bench();
    auto *dialog = b.application.createForm<patch::TF_PesquisaGlobal>(b.application);
    QTableView *grid = childOf<QTableView>(dialog, "DBGrid1");
    QToolButton *cancel = childOf<QToolButton>(dialog, "B_Cancela");
    for (auto _ : state) {
        dialog->Query->clearSql();
        for (const QString &line : lookupStatement(table)) dialog->Query->addSql(line);
        dialog->ResultField = 2;
        dialog->WordSearch = true;
        PaintProbe probe(grid->viewport(), [cancel] { cancel->click(); });
        dialog->Open();
        if (!probe.painted()) state.SkipWithError("the grid was never painted");
        state.SetIterationTime(probe.seconds());
    }
    b.application.release(dialog);
}

void LookupOpen_1000Rows(benchmark::State &state) { lookupOpen(state, "HISTORICO_MIL"); }
void LookupOpen_1000000Rows(benchmark::State &state) { lookupOpen(state, "HISTORICO_MILHAO"); }

// Runs inside the dialog's modal loop: each iteration clicks Localizar and waits for the grid.
void contendoSearch(benchmark::State &state, const char *word) {
    Bench &b = bench();
    auto *dialog = b.application.createForm<patch::TF_PesquisaGlobal5>(b.application);
    QTableView *grid = childOf<QTableView>(dialog, "DBGrid1");
    QTimer::singleShot(0, dialog, [&] {
        childOf<QRadioButton>(dialog, "RadioMaiuscula")->setChecked(true);
        childOf<QLineEdit>(dialog, "Word_Search")->setText(QString::fromLatin1(word));
        QToolButton *search = childOf<QToolButton>(dialog, "B_Localiza");
        for (auto _ : state) {
            PaintProbe probe(grid->viewport(), {});
            search->click();
            probe.wait();
            if (grid->model()->rowCount() < 2) state.SkipWithError("the search found too few rows");
        }
        childOf<QToolButton>(dialog, "B_Cancela")->click();
    });
    // Column 1 "Descrição", operator 3 "Contendo".
    dialog->Open(bareStatement("HISTORICO_MILHAO"), 2, 1, 3, patch::pgWordSearch, QString());
    b.application.release(dialog);
}

void contendoStatement(benchmark::State &state, const char *word) {
    sqlite3 *handle = bench().handle;
    const QString oracle = QStringLiteral("SELECT * FROM (\r\n") + bareStatement("HISTORICO_MILHAO") +
                           QStringLiteral("\r\n)\r\n/* Clausula WHERE */\r\nWHERE Upper(\"Descrição\") LIKE '%%1%' \r\n"
                                          "/* Clausula ORDER BY */\r\n")
                               .arg(QString::fromLatin1(word).toUpper());
    const db::sqlite::Translation translation = db::sqlite::translateOracle(oracle, db::sqlite::OracleCatalog::load(handle));
    const QByteArray sql = translation.statements.front().sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v3(handle, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    for (auto _ : state) {
        if (sqlite3_step(stmt) != SQLITE_ROW) state.SkipWithError("no row");
        benchmark::DoNotOptimize(sqlite3_column_text(stmt, 0));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

// The statement the dialog opens with, the empty word listing every row, on its own: the
// fixed cost of opening a lookup is the dialog's time over this one.
void LookupStatement_CApi_1000Rows(benchmark::State &state) {
    sqlite3 *handle = bench().handle;
    const db::sqlite::Translation translation = db::sqlite::translateOracle(
        QStringLiteral("SELECT * FROM (\r\n") + lookupStatement("HISTORICO_MIL").join(QStringLiteral("\r\n")) + QStringLiteral("\r\n)"),
        db::sqlite::OracleCatalog::load(handle));
    const QByteArray sql = translation.statements.front().sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v3(handle, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(stmt, 1, "%", 1, SQLITE_STATIC);
        if (sqlite3_step(stmt) != SQLITE_ROW) state.SkipWithError("no row");
        benchmark::DoNotOptimize(sqlite3_column_text(stmt, 0));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

void ContendoSearch_1000000Rows(benchmark::State &state) { contendoSearch(state, kRareWord); }
void ContendoStatement_CApi_1000000Rows(benchmark::State &state) { contendoStatement(state, kRareWord); }
void ContendoSearchCommonWord_1000000Rows(benchmark::State &state) { contendoSearch(state, kCommonWord); }
void ContendoStatementCommonWord_CApi_1000000Rows(benchmark::State &state) { contendoStatement(state, kCommonWord); }

BENCHMARK(LookupOpen_1000Rows)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LookupOpen_1000000Rows)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LookupStatement_CApi_1000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(ContendoSearch_1000000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(ContendoStatement_CApi_1000000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(ContendoSearchCommonWord_1000000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(ContendoStatementCommonWord_CApi_1000000Rows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return runWindowBenchmarks(argc, argv,
                               "opening: 1,000,000 rows / 1,000 rows; then each window action / its statement alone on the "
                               "SQLite C API, prepared once, to its first row: the rare word reads the whole table, the "
                               "opening and the common word are the window's fixed cost (target for a search: 2 ms)",
                               {{"LookupOpen_1000000Rows/manual_time", "LookupOpen_1000Rows/manual_time"},
                                {"LookupOpen_1000Rows/manual_time", "LookupStatement_CApi_1000Rows"},
                                {"ContendoSearch_1000000Rows", "ContendoStatement_CApi_1000000Rows"},
                                {"ContendoSearchCommonWord_1000000Rows", "ContendoStatementCommonWord_CApi_1000000Rows"}});
}
