/*
 * Measures the list window from the outside: the entry opens it, listWindow and gridOf find it
 * among the visible top-level widgets by object name, and a PaintProbe on the grid's viewport runs
 * the event loop until a paint event arrives. openList times each open up to that paint, then,
 * with timing paused, checks for rows and closes the list; titleClick opens once untimed and times
 * each click on a column title up to the next paint.
 */
#include "occurrence_list_driver.h"

#include "module/occurrences/occurrence_statements.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <stdexcept>

namespace occurrence_bench {

namespace {

// Waits until the widget has been painted since the probe was made.
class PaintProbe : public QObject {
public:
    explicit PaintProbe(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintProbe() override {
        if (m_widget) m_widget->removeEventFilter(this);
    }
    void wait() {
        while (!m_painted) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) m_painted = true;
        // Returning false lets the paint go on to the widget; the probe only watches.
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    bool m_painted = false;
};

} // namespace

QString listStatement() { return nexor::patch::ocorrenciaPagarSelect().join(QStringLiteral("\r\n")); }

QString orderedStatement() {
    return QStringLiteral("SELECT * FROM (") + listStatement() +
           QStringLiteral(") X\r\n/* Clausula ORDER BY */\r\nORDER BY \"Descrição\" ASC /* ORDER ASC */");
}

QWidget *listWindow() {
    QWidget *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_OcorrenciaPagar") && w->isVisible()) found = w;
    if (!found) throw std::runtime_error("the occurrence list did not open");
    return found;
}

QTableView *gridOf(QWidget *window) {
    auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    if (!grid) throw std::runtime_error("the occurrence list has no grid");
    return grid;
}

void closeList(QWidget *window) {
    window->close();
    // Deletions posted by the close are carried out now, so objects from earlier iterations do not
    // pile up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void openList(benchmark::State &state, nexor::patch::OcorrenciaPagarEntry entry) {
    for (auto _ : state) {
        entry(nullptr, 0);
        QTableView *grid = gridOf(listWindow());
        PaintProbe(grid->viewport()).wait();
        state.PauseTiming();
        if (grid->model()->rowCount() == 0) state.SkipWithError("no rows shown");
        closeList(grid->window());
        state.ResumeTiming();
    }
}

void titleClick(benchmark::State &state, nexor::patch::OcorrenciaPagarEntry entry) {
    entry(nullptr, 0);
    QWidget *window = listWindow();
    QTableView *grid = gridOf(window);
    PaintProbe(grid->viewport()).wait();
    QHeaderView *header = grid->horizontalHeader();
    const int column = 1;  // "Descrição"
    for (auto _ : state) {
        // The middle of the column's section in header coordinates, taken afresh for each click: a
        // section at x 120 and 80 wide, in a header 24 high, gives (160, 12).
        const QPoint title(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        // The probe is installed before the click, so only a paint that comes after the click ends
        // the wait.
        PaintProbe probe(grid->viewport());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        probe.wait();
    }
    closeList(window);
}

} // namespace occurrence_bench
