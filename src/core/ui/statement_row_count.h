#pragma once

#include <optional>

namespace nexor::db {
class Query;
}

namespace nexor::ui {

// The number of rows a query's statement gives, counted by the engine with the query's
// parameter values, without reading the rows. Nothing when the engine cannot count that
// statement (a count wrapped around it is refused).
std::optional<long long> countStatementRows(const db::Query &query);

} // namespace nexor::ui
