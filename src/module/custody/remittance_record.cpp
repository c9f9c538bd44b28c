/*
 * Builds one fixed-width record in a 252-byte array. The constructor blanks the 250 data
 * characters and appends CR LF, and each put method overwrites the range given by a 1-based
 * position and a width. Text is trimmed and narrowed to Latin-1, numbers are padded with zeros on
 * the left, and dates and times are written as digit strings.
 */
#include "module/custody/remittance_record.h"

#include "core/text.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace nexor::patch {

namespace {

// A code point above 0xFF has no single Latin-1 byte, so '?' keeps the record at one byte per
// character.
char latin1(QChar c) { return c.unicode() < 0x100 ? char(c.unicode()) : '?'; }

void copyLatin1(QStringView text, char *out) {
    for (QChar c : text) *out++ = latin1(c);
}

} // namespace

RemittanceRecord::RemittanceRecord() {
    clear();
    m_bytes[kLength] = '\r';
    m_bytes[kLength + 1] = '\n';
}

void RemittanceRecord::clear() { std::memset(m_bytes.data(), ' ', kLength); }

void RemittanceRecord::putConstant(int position, QLatin1StringView text) {
    std::memcpy(at(position), text.data(), std::size_t(text.size()));
}

void RemittanceRecord::putBlanks(int position, int count) { std::memset(at(position), ' ', std::size_t(count)); }

void RemittanceRecord::putAlphanumeric(int position, int width, QStringView text) {
    const QStringView value = trimmedBlanks(text).left(width);
    copyLatin1(value, at(position));
    // The trimmed text is cut to the width first, so the count of blanks that fill the rest is
    // never negative.
    putBlanks(position + int(value.size()), width - int(value.size()));
}

void RemittanceRecord::putNumeric(int position, int width, QStringView text) {
    const QStringView value = trimmedBlanks(text).left(width);
    const int zeros = width - int(value.size());
    std::memset(at(position), '0', std::size_t(zeros));
    copyLatin1(value, at(position + zeros));
}

void RemittanceRecord::putDigits(int position, int width, int value) {
    value = std::abs(value);
    // Fills from the rightmost digit leftward, so digits beyond the width are dropped: 2024 in
    // width 2 gives "24".
    for (char *digit = at(position) + width - 1; digit >= at(position); --digit) {
        *digit = char('0' + value % 10);
        value /= 10;
    }
}

void RemittanceRecord::putDate(int position, db::DateTime value) {
    // The calendar arithmetic of <chrono>: Qt's date parts cost more than the rest of a record.
    using namespace std::chrono;
    // Julian day 2440588 is 1970-01-01, which sys_days counts as day 0.
    constexpr qint64 kUnixEpochJulianDay = 2440588;
    const year_month_day date{sys_days{days{db::splitDayCount(value).date.toJulianDay() - kUnixEpochJulianDay}}};
    putDigits(position, 4, int(date.year()));
    putDigits(position + 4, 2, int(unsigned(date.month())));
    putDigits(position + 6, 2, int(unsigned(date.day())));
}

void RemittanceRecord::putTime(int position, db::DateTime value) {
    const int seconds = db::splitDayCount(value).msecsOfDay / 1000;
    putDigits(position, 2, seconds / 3600);
    putDigits(position + 2, 2, seconds / 60 % 60);
    putDigits(position + 4, 2, seconds % 60);
}

} // namespace nexor::patch
