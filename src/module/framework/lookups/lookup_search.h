#pragma once

#include <QString>
#include <QStringList>

namespace nexor::patch {

// The statement of the column-search lookups: the caller's statement wrapped between marker
// lines, and the search line that a search puts between them.
//
//   SELECT * FROM (
//   <the caller's statement, one entry>
//   )
//   /* Clausula WHERE */
//   WHERE Upper("NOME") LIKE '%ANA%'      <- the search line, after a search
//   /* Clausula ORDER BY */
//   ORDER BY "NOME"                       <- the ordering, when there is one

// Whether a lookup shows its search panel (pgWordSearch) or only the list (pgSingle).
enum pgStyle { pgSingle, pgWordSearch };

inline const QString kClausulaWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kClausulaOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// The line, counted from 0, of the last entry that contains marker anywhere; 0 when none does.
int markerLine(const QStringList &lines, const QString &marker);

// The operators as the dialogs list them: "Iniciado", "Finalizado", "Contendo", "=", "<",
// "<=", ">", ">=", "<>"; the earlier dialog lists "Contendo" first.
QStringList searchOperators();
QStringList searchOperatorsContendoFirst();

// The comparison part of a search line: the operator and the value as one string literal
// (trimmed, single quotes doubled), always followed by one blank. "Contendo", "Iniciado" and
// "Finalizado" become LIKE with the wildcards around, before or after the value.
QString Predicado(const QString &operador, const QString &valor);

// How the word and the column are compared: both upper-cased, both lower-cased (ASCII rule),
// or as they stand.
enum class CaseMode { Maiuscula, Minuscula, Identico };

// "WHERE " + the column (quoted, in the case function of mode) + " " + Predicado(operador,
// the word in the case of mode).
QString searchLine(CaseMode mode, const QString &word, const QString &column, const QString &operador);

// Puts searchLine between the markers, in place of the earlier one: the lines from the WHERE
// marker up to the ORDER BY marker are deleted (when it follows), then the WHERE marker and the
// search line are inserted where the WHERE marker was.
void replaceSearchLine(QStringList &lines, const QString &searchLine);

// The caller's statement wrapped; with an order field (trimmed) a last line orders by it.
QStringList wrappedStatement(const QString &sql, const QString &orderField = QString());

// Orders by the field: everything from the ORDER BY marker on is replaced by the marker and
// "ORDER BY" with the quoted name. The WHERE part stays.
void replaceOrderBy(QStringList &lines, const QString &fieldName);

// A name as a quoted SQL identifier: in double quotes, inner double quotes doubled.
QString quotedSqlIdentifier(const QString &name);

} // namespace nexor::patch
