#pragma once

#include <QString>

namespace nexor::patch {

// The statement text of a lookup ordered by a clicked column: the statement's own WHERE
// condition kept (trimmed), its own ORDER BY replaced by
//   " order by " + the quoted field name + " ASC /* ORDER ASC */"
// or " DESC /* ORDER DESC */" when the text is ordered ascending by that column now, so that
// repeated clicks alternate. The statement's own clauses are the WHERE and ORDER BY that stand
// outside strings, comments, quoted names and parentheses (a sub-select, an analytic ordering).
//
// An ORDER BY that is exactly the clicked column (order by "NOME") is replaced like any other:
// the click orders ascending by it, and the next click descending.
//
// text is the statement as Query::sqlText() gives it (every line followed by CR LF).
QString orderedByTitle(const QString &text, const QString &fieldName);

} // namespace nexor::patch
