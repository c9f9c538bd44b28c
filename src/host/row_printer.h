#pragma once

#include <QTextStream>

namespace nexor::db {
class Query;
}

namespace nexor::host {

// Writes an open query's rows as lines of tab-separated fields under a line of column
// names. NULL is an empty field; dates read dd/mm/yyyy hh:mm:ss; numbers use '.' for
// decimals; tabs, line breaks and backslashes inside values are written as the escapes
// backslash-t, -n, -r and a doubled backslash, so that every row stays one line; large
// binary values show as <BLOB n bytes>.
void printRows(db::Query &query, QTextStream &out);

} // namespace nexor::host
