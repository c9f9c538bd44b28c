#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

namespace nexor::db::sqlite {

// DATE values travel and are stored as ISO text 'YYYY-MM-DD HH:MM:SS'.
QString isoDateTimeText(const QDateTime &value);

// Reads 'YYYY-MM-DD', 'YYYY-MM-DD HH:MM' or 'YYYY-MM-DD HH:MM:SS' (a 'T' may stand for the
// blank); nothing for any other text.
std::optional<QDateTime> parseIsoDateTime(QStringView text);

// TO_CHAR(date, mask) with the elements YYYY YYY YY Y RRRR RR MM DD DDD HH24 HH12 HH MI SS
// AM PM, the modifier FM, separators and "quoted text". Throws DatabaseError for others.
QString formatOracleDate(const QDateTime &value, QStringView mask);

// TO_DATE(text, mask), as leniently as Oracle: any punctuation in the text matches any
// separator of the mask, numbers may have fewer digits than their element, and elements
// missing at the end default (day 1, month and year of today, time 00:00:00). An invalid
// date throws DatabaseError with Oracle's message (ORA-01843: not a valid month, ...).
QDateTime parseOracleDate(QStringView text, QStringView mask, const QDate &today);

// TO_DATE(text) without a mask: ISO text, or DD/MM/YYYY [HH24:MI:SS].
QDateTime parseOracleDateDefault(QStringView text, const QDate &today);

} // namespace nexor::db::sqlite
