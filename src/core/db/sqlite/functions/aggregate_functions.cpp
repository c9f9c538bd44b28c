// Aggregates that translated statements call.

#include "core/db/sqlite/functions/sql_values.h"
#include "core/db/sqlite/engine_errors.h"


namespace nexor::db::sqlite {

namespace {

// ORA_SINGLE_ROW() counts the rows of a scalar subquery: a second row is Oracle's error,
// where SQLite alone would quietly take the first. It is true for one row and false for
// none, as the columns read beside it need not be NULL then: SQLite leaves outer columns
// their values.
void singleRowStep(sqlite3_context *context, int, sqlite3_value **) {
    auto *rows = static_cast<sqlite3_int64 *>(sqlite3_aggregate_context(context, sizeof(sqlite3_int64)));
    if (!rows) return sqlite3_result_error_nomem(context);
    if (++*rows > 1) fail(Fault::SeveralRowsForOne);
}

void singleRowFinal(sqlite3_context *context) {
    const auto *rows = static_cast<const sqlite3_int64 *>(sqlite3_aggregate_context(context, 0));
    sqlite3_result_int(context, rows && *rows == 1);
}

constexpr SqlAggregate kAggregateFunctions[] = {
    {"ORA_SINGLE_ROW", 0, guarded<singleRowStep>, singleRowFinal},
};

} // namespace

std::span<const SqlAggregate> aggregateFunctions() { return kAggregateFunctions; }

} // namespace nexor::db::sqlite
