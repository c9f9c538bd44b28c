#pragma once

#include "core/db/date_time.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QStringView>
#include <array>

namespace nexor::patch {

// One line of the remittance file, built in place: 250 characters followed by CR LF.
// Positions count from 1. Fields are placed as FormataCampo formats them with truncation:
// the text trimmed of blanks and control characters, cut to the width, and filled with
// blanks after it (alphanumeric) or '0' characters before it (numeric). Characters outside
// Latin-1 are written as '?'.
class RemittanceRecord {
public:
    static constexpr int kLength = 250;

    RemittanceRecord();

    // Blanks the 250 characters, leaving the line break.
    void clear();

    void putConstant(int position, QLatin1StringView text);
    void putBlanks(int position, int count);
    void putAlphanumeric(int position, int width, QStringView text);
    void putNumeric(int position, int width, QStringView text);
    void putDate(int position, db::DateTime value);  // YYYYMMDD
    void putTime(int position, db::DateTime value);  // HHMMSS, 24-hour clock

    // The whole line, CR LF included.
    QByteArrayView line() const { return {m_bytes.data(), qsizetype(m_bytes.size())}; }

private:
    char *at(int position) { return m_bytes.data() + position - 1; }
    void putDigits(int position, int width, int value);

    std::array<char, kLength + 2> m_bytes;
};

} // namespace nexor::patch
