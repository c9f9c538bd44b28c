#pragma once
// Driving the payables-occurrence register's list window as a user would, for the register's
// benchmarks on either engine: open it through the module's entry and wait until its grid
// is painted, click a title and wait for the grid to be painted again.

#include "module/api/nexor_patch.h"

#include <QString>

#include <benchmark/benchmark.h>

class QTableView;
class QWidget;

namespace occurrence_bench {

// The list's statement, and the statement a click on the title "Descrição" runs.
QString listStatement();
QString orderedStatement();

// The newest list window the entry opened; throws when none is shown.
QWidget *listWindow();
QTableView *gridOf(QWidget *window);
void closeList(QWidget *window);

// From the call of the entry (not modal) to the first rows painted, per iteration.
void openList(benchmark::State &state, nexor::patch::OcorrenciaPagarEntry entry);
// Clicks on the title "Descrição" of an opened list, each to the rows painted again.
void titleClick(benchmark::State &state, nexor::patch::OcorrenciaPagarEntry entry);

} // namespace occurrence_bench
