// Oracle's character functions. They count characters, take NULL for '' and give NULL
// where Oracle's result would be the empty string.

#include "core/db/sqlite/functions/sql_values.h"
#include "core/db/sqlite/engine_errors.h"


#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace nexor::db::sqlite {

namespace {

// Any NULL argument makes the function's result NULL.
bool anyNull(int argc, sqlite3_value **argv) {
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i])) return true;
    return false;
}

// Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. Text arguments must parse as numbers.
qint64 wholeNumberOf(sqlite3_value *value) { return qint64(std::trunc(numberOf(value))); }

// The bytes of a text value when each is a character of its own (plain ASCII): such text is
// cut and joined as bytes, without converting it.
std::optional<std::string_view> asciiText(sqlite3_value *value) {
    // Only TEXT values qualify; numbers and BLOBs need Oracle's conversion and take the QString
    // path.
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
    const std::string_view text(bytes, std::size_t(sqlite3_value_bytes(value)));
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    return text;
}

void resultBytes(sqlite3_context *context, std::string_view bytes) {
    // An empty byte range gives NULL, as resultText does for ''.
    if (bytes.empty()) return sqlite3_result_null(context);
    sqlite3_result_text(context, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
}

// Text and NULL operands only, joined as they are stored; false when another kind needs
// Oracle's conversion to text.
bool concatStored(sqlite3_context *context, int argc, sqlite3_value **argv) {
    std::string joined;
    for (int i = 0; i < argc; ++i) {
        const int type = sqlite3_value_type(argv[i]);
        if (type == SQLITE_NULL) continue;
        // A number must read as Oracle writes it, so the caller falls back to converting. No
        // result has been set yet when this returns false.
        if (type != SQLITE_TEXT) return false;
        joined.append(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])), std::size_t(sqlite3_value_bytes(argv[i])));
    }
    resultBytes(context, joined);
    return true;
}

// NULL operands count as ''; an empty result is NULL.
void concat(sqlite3_context *context, int argc, sqlite3_value **argv) {
    // Mixed operands go through textOf, so 'A' || 1.5 gives 'A1.5'.
    if (concatStored(context, argc, argv)) return;
    QString text;
    for (int i = 0; i < argc; ++i) text += textOf(argv[i]);
    resultText(context, text);
}

// SUBSTR(s, position [, length]): position 0 counts as 1, a negative one from the end.
void substr(sqlite3_context *context, int argc, sqlite3_value **argv) {
    // A NULL in any argument, including the length, gives NULL.
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    const std::optional<std::string_view> ascii = asciiText(argv[0]);
    const QString s = ascii ? QString() : textOf(argv[0]);
    const qint64 size = ascii ? qint64(ascii->size()) : s.size();
    qint64 start = wholeNumberOf(argv[1]);
    // A negative start counts from the end: 'HELLO' with -2 has size 5, so start becomes 4 and the
    // result is 'LO'.
    if (start < 0) start += size + 1;
    if (start == 0) start = 1;
    // A start still below 1 afterwards (-9 on five characters), or one past the end, gives NULL.
    if (start < 1 || start > size) return sqlite3_result_null(context);
    const qint64 length = argc > 2 ? wholeNumberOf(argv[2]) : size;
    if (length < 1) return sqlite3_result_null(context);
    // The length is capped at what remains: 'HELLO', 2, 10 takes 4 characters, giving 'ELLO'.
    const qint64 taken = qMin<qint64>(length, size - start + 1);
    // ASCII text is cut as bytes, which are its characters.
    if (ascii) return resultBytes(context, ascii->substr(std::size_t(start - 1), std::size_t(taken)));
    resultText(context, s.mid(start - 1, qsizetype(taken)));
}

// INSTR(s, sub [, position [, occurrence]]): a negative position searches backwards.
void instr(sqlite3_context *context, int argc, sqlite3_value **argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    const QString s = textOf(argv[0]);
    const QString sub = textOf(argv[1]);
    const qint64 position = argc > 2 ? wholeNumberOf(argv[2]) : 1;
    const qint64 occurrence = argc > 3 ? wholeNumberOf(argv[3]) : 1;
    // Position 0 returns 0 before occurrence is checked.
    if (position == 0) return sqlite3_result_int64(context, 0);
    if (occurrence < 1) fail(Fault::ArgumentOutOfRange, QString::number(occurrence));
    qsizetype found = -1;
    // A negative position counts from the end: -1 starts the backward search at the last
    // character.
    qsizetype from = position > 0 ? qsizetype(position - 1) : qsizetype(s.size() + position);
    for (qint64 n = 0; n < occurrence; ++n) {
        // A backward search that has moved before the first character stops as not found.
        found = position > 0 ? s.indexOf(sub, from) : (from < 0 ? -1 : s.lastIndexOf(sub, from));
        if (found < 0) break;
        // The next search starts one character past or before the last hit, so matches may
        // overlap: 'AAA' with 'AA' and occurrence 2 gives 2.
        from = position > 0 ? found + 1 : found - 1;
    }
    // Positions are 1-based, and 0 means not found.
    sqlite3_result_int64(context, found < 0 ? 0 : found + 1);
}

void trimmed(sqlite3_context *context, int argc, sqlite3_value **argv, bool left, bool right) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    // The byte path needs both the text and the trim set to be ASCII; otherwise both go through
    // QString.
    if (const auto ascii = asciiText(argv[0])) {
        if (const auto set = argc > 1 ? asciiText(argv[1]) : std::optional<std::string_view>(" ")) {
            std::string_view kept = *ascii;
            // When every character is in the set, find_first_not_of gives npos, the min removes
            // everything, and the result is NULL.
            if (left) kept.remove_prefix(std::min(kept.size(), kept.find_first_not_of(*set)));
            if (right) {
                const std::size_t last = kept.find_last_not_of(*set);
                kept = last == std::string_view::npos ? std::string_view() : kept.substr(0, last + 1);
            }
            return resultBytes(context, kept);
        }
    }
    const QString s = textOf(argv[0]);
    const QString set = argc > 1 ? textOf(argv[1]) : QStringLiteral(" ");
    qsizetype begin = 0, end = s.size();
    if (left)
        while (begin < end && set.contains(s[begin])) ++begin;
    if (right)
        while (end > begin && set.contains(s[end - 1])) --end;
    resultText(context, s.mid(begin, end - begin));
}

void trim(sqlite3_context *c, int argc, sqlite3_value **argv) { trimmed(c, argc, argv, true, true); }
void ltrim(sqlite3_context *c, int argc, sqlite3_value **argv) { trimmed(c, argc, argv, true, false); }
void rtrim(sqlite3_context *c, int argc, sqlite3_value **argv) { trimmed(c, argc, argv, false, true); }

// REPLACE(s, from [, to]): a NULL from leaves s as it is, a NULL to removes from.
void replace(sqlite3_context *context, int argc, sqlite3_value **argv) {
    // Only a NULL s gives NULL here, unlike the functions that check every argument with anyNull.
    if (isNull(argv[0])) return sqlite3_result_null(context);
    QString s = textOf(argv[0]);
    const QString from = textOf(argv[1]);
    // A NULL from reads as empty and leaves s unchanged. A missing or NULL to removes each match:
    // REPLACE('a-b', '-') gives 'ab'.
    if (!from.isEmpty()) s.replace(from, argc > 2 ? textOf(argv[2]) : QString());
    resultText(context, s);
}

void upper(sqlite3_context *context, int, sqlite3_value **argv) { resultText(context, textOf(argv[0]).toUpper()); }
void lower(sqlite3_context *context, int, sqlite3_value **argv) { resultText(context, textOf(argv[0]).toLower()); }

void initcap(sqlite3_context *context, int, sqlite3_value **argv) {
    // Lowers everything, then raises each letter after a non-alphanumeric character. 'hELLO wORLD'
    // gives 'Hello World', while '1st' stays '1st' because digits continue a word.
    QString s = textOf(argv[0]).toLower();
    bool wordStart = true;
    for (QChar &c : s) {
        if (wordStart && c.isLetter()) c = c.toUpper();
        wordStart = !c.isLetterOrNumber();
    }
    resultText(context, s);
}

void padded(sqlite3_context *context, int argc, sqlite3_value **argv, bool left) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    const QString s = textOf(argv[0]);
    const qint64 length = wholeNumberOf(argv[1]);
    const QString pad = argc > 2 ? textOf(argv[2]) : QStringLiteral(" ");
    // A length below 1, or a pad that is NULL or empty, gives NULL.
    if (length < 1 || pad.isEmpty()) return sqlite3_result_null(context);
    // Text already long enough is cut to length, even for LPAD: LPAD('abcdef', 3) gives 'abc'.
    if (s.size() >= length) return resultText(context, s.left(qsizetype(length)));
    QString fill;
    while (fill.size() < length - s.size()) fill += pad;
    fill.truncate(qsizetype(length - s.size()));
    resultText(context, left ? fill + s : s + fill);
}

void lpad(sqlite3_context *c, int argc, sqlite3_value **argv) { padded(c, argc, argv, true); }
void rpad(sqlite3_context *c, int argc, sqlite3_value **argv) { padded(c, argc, argv, false); }

void length(sqlite3_context *context, int, sqlite3_value **argv) {
    const QString s = textOf(argv[0]);
    // Counts QString units. Empty text, which is how NULL arrives, gives NULL rather than 0.
    if (s.isEmpty()) return sqlite3_result_null(context);
    sqlite3_result_int64(context, s.size());
}

// All are deterministic. ORA_CONCAT's -1 registers one form taking any number of arguments, and
// the others get one registration per count in their range.
constexpr SqlFunction kTextFunctions[] = {
    {"ORA_CONCAT", 1, -1, true, guarded<concat>},   {"ORA_SUBSTR", 2, 3, true, guarded<substr>},
    {"ORA_INSTR", 2, 4, true, guarded<instr>},      {"ORA_TRIM", 1, 2, true, guarded<trim>},
    {"ORA_LTRIM", 1, 2, true, guarded<ltrim>},      {"ORA_RTRIM", 1, 2, true, guarded<rtrim>},
    {"ORA_REPLACE", 2, 3, true, guarded<replace>},  {"ORA_UPPER", 1, 1, true, guarded<upper>},
    {"ORA_LOWER", 1, 1, true, guarded<lower>},      {"ORA_INITCAP", 1, 1, true, guarded<initcap>},
    {"ORA_LPAD", 2, 3, true, guarded<lpad>},        {"ORA_RPAD", 2, 3, true, guarded<rpad>},
    {"ORA_LENGTH", 1, 1, true, guarded<length>},
};

} // namespace

// Registered on each handle by createOracleFunctions through registerAll.
std::span<const SqlFunction> textFunctions() { return kTextFunctions; }

} // namespace nexor::db::sqlite
