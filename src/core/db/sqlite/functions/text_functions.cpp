// Oracle's character functions. They count characters (code points, as the server does),
// take NULL for '' and give NULL where Oracle's result would be the empty string.

#include "core/db/sqlite/functions/sql_values.h"
#include "core/db/sqlite/engine_errors.h"


#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace nexor::db::sqlite {

namespace {

bool anyNull(int argc, sqlite3_value **argv) {
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i])) return true;
    return false;
}

qint64 wholeNumberOf(sqlite3_value *value) { return qint64(std::trunc(numberOf(value))); }

// The bytes of a text value when each is a character of its own (plain ASCII): such text is
// cut and joined as bytes, without converting it.
std::optional<std::string_view> asciiText(sqlite3_value *value) {
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
    const std::string_view text(bytes, std::size_t(sqlite3_value_bytes(value)));
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    return text;
}

void resultBytes(sqlite3_context *context, std::string_view bytes) {
    if (bytes.empty()) return sqlite3_result_null(context);
    sqlite3_result_text(context, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
}

// A text as Oracle counts it: characters (code points), never UTF-16 units.
std::u32string charactersOf(sqlite3_value *value) { return textOf(value).toStdU32String(); }

qint64 utf8Bytes(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

qint64 utf8Bytes(const std::u32string &text) {
    qint64 bytes = 0;
    for (char32_t c : text) bytes += utf8Bytes(c);
    return bytes;
}

// The bytes of a value in the UTF-8 the database keeps.
qint64 storedBytes(sqlite3_value *value) {
    return sqlite3_value_type(value) == SQLITE_TEXT ? sqlite3_value_bytes(value) : textOf(value).toUtf8().size();
}

void resultCharacters(sqlite3_context *context, const std::u32string &text) {
    resultText(context, QString::fromStdU32String(text));
}

// The most a text built by a function may hold: the server's 4,000 bytes for a VARCHAR2 in
// SQL, unless an argument is itself longer (a CLOB), when it is the engine's limit for any
// value.
qint64 resultLimit(sqlite3_context *context, int argc, sqlite3_value **argv) {
    for (int i = 0; i < argc; ++i)
        if (storedBytes(argv[i]) > kMaxTextBytes)
            return sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LENGTH, -1);
    return kMaxTextBytes;
}

// Text and NULL operands only, joined as they are stored; false when another kind needs
// Oracle's conversion to text.
bool concatStored(sqlite3_context *context, int argc, sqlite3_value **argv) {
    std::string joined;
    for (int i = 0; i < argc; ++i) {
        const int type = sqlite3_value_type(argv[i]);
        if (type == SQLITE_NULL) continue;
        if (type != SQLITE_TEXT) return false;
        joined.append(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])), std::size_t(sqlite3_value_bytes(argv[i])));
    }
    resultBytes(context, joined);
    return true;
}

// NULL operands count as ''; an empty result is NULL. A result past the limit is ORA-01489.
void concat(sqlite3_context *context, int argc, sqlite3_value **argv) {
    const qint64 limit = resultLimit(context, argc, argv);
    qint64 bytes = 0;
    for (int i = 0; i < argc; ++i) bytes += storedBytes(argv[i]);
    if (bytes > limit) fail(Fault::ConcatenationTooLong);
    if (concatStored(context, argc, argv)) return;
    QString text;
    for (int i = 0; i < argc; ++i) text += textOf(argv[i]);
    resultText(context, text);
}

// SUBSTR(s, position [, length]): position 0 counts as 1, a negative one from the end.
void substr(sqlite3_context *context, int argc, sqlite3_value **argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    const std::optional<std::string_view> ascii = asciiText(argv[0]);
    const std::u32string s = ascii ? std::u32string() : charactersOf(argv[0]);
    const auto size = ascii ? qint64(ascii->size()) : qint64(s.size());
    qint64 start = wholeNumberOf(argv[1]);
    if (start < 0) start += size + 1;
    if (start == 0) start = 1;
    if (start < 1 || start > size) return sqlite3_result_null(context);
    const qint64 length = argc > 2 ? wholeNumberOf(argv[2]) : size;
    if (length < 1) return sqlite3_result_null(context);
    const qint64 taken = qMin<qint64>(length, size - start + 1);
    if (ascii) return resultBytes(context, ascii->substr(std::size_t(start - 1), std::size_t(taken)));
    resultCharacters(context, s.substr(size_t(start - 1), size_t(taken)));
}

// INSTR(s, sub [, position [, occurrence]]): a negative position searches backwards.
void instr(sqlite3_context *context, int argc, sqlite3_value **argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    const std::u32string s = charactersOf(argv[0]);
    const std::u32string sub = charactersOf(argv[1]);
    const auto size = qint64(s.size());
    const qint64 position = argc > 2 ? wholeNumberOf(argv[2]) : 1;
    const qint64 occurrence = argc > 3 ? wholeNumberOf(argv[3]) : 1;
    if (position == 0) return sqlite3_result_int64(context, 0);
    if (occurrence < 1) fail(Fault::ArgumentOutOfRange, QString::number(occurrence));
    qint64 found = -1;
    qint64 from = position > 0 ? position - 1 : size + position;
    for (qint64 n = 0; n < occurrence; ++n) {
        if (position > 0) {
            const size_t at = from > size ? std::u32string::npos : s.find(sub, size_t(from));
            found = at == std::u32string::npos ? -1 : qint64(at);
        } else {
            const size_t at = from < 0 ? std::u32string::npos : s.rfind(sub, size_t(from));
            found = at == std::u32string::npos ? -1 : qint64(at);
        }
        if (found < 0) break;
        from = position > 0 ? found + 1 : found - 1;
    }
    sqlite3_result_int64(context, found < 0 ? 0 : found + 1);
}

void trimmed(sqlite3_context *context, int argc, sqlite3_value **argv, bool left, bool right) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    if (const auto ascii = asciiText(argv[0])) {
        if (const auto set = argc > 1 ? asciiText(argv[1]) : std::optional<std::string_view>(" ")) {
            std::string_view kept = *ascii;
            if (left) kept.remove_prefix(std::min(kept.size(), kept.find_first_not_of(*set)));
            if (right) {
                const std::size_t last = kept.find_last_not_of(*set);
                kept = last == std::string_view::npos ? std::string_view() : kept.substr(0, last + 1);
            }
            return resultBytes(context, kept);
        }
    }
    const std::u32string s = charactersOf(argv[0]);
    const std::u32string set = argc > 1 ? charactersOf(argv[1]) : std::u32string(U" ");
    size_t begin = 0, end = s.size();
    if (left)
        while (begin < end && set.find(s[begin]) != std::u32string::npos) ++begin;
    if (right)
        while (end > begin && set.find(s[end - 1]) != std::u32string::npos) --end;
    resultCharacters(context, s.substr(begin, end - begin));
}

void trim(sqlite3_context *c, int argc, sqlite3_value **argv) { trimmed(c, argc, argv, true, true); }
void ltrim(sqlite3_context *c, int argc, sqlite3_value **argv) { trimmed(c, argc, argv, true, false); }
void rtrim(sqlite3_context *c, int argc, sqlite3_value **argv) { trimmed(c, argc, argv, false, true); }

// REPLACE(s, from [, to]): a NULL from leaves s as it is, a NULL to removes from. A result
// past the limit is ORA-01489, found before it is built.
void replace(sqlite3_context *context, int argc, sqlite3_value **argv) {
    if (isNull(argv[0])) return sqlite3_result_null(context);
    QString s = textOf(argv[0]);
    const QString from = textOf(argv[1]);
    const QString to = argc > 2 ? textOf(argv[2]) : QString();
    if (!from.isEmpty()) {
        const qint64 growth = qint64(to.toUtf8().size()) - qint64(from.toUtf8().size());
        if (growth > 0 && storedBytes(argv[0]) + growth * s.count(from) > resultLimit(context, argc, argv))
            fail(Fault::ConcatenationTooLong);
        s.replace(from, to);
    }
    resultText(context, s);
}

void upper(sqlite3_context *context, int, sqlite3_value **argv) { resultText(context, textOf(argv[0]).toUpper()); }
void lower(sqlite3_context *context, int, sqlite3_value **argv) { resultText(context, textOf(argv[0]).toLower()); }

void initcap(sqlite3_context *context, int, sqlite3_value **argv) {
    std::u32string s = textOf(argv[0]).toLower().toStdU32String();
    bool wordStart = true;
    for (char32_t &c : s) {
        if (wordStart && QChar::isLetter(c)) c = QChar::toUpper(c);
        wordStart = !QChar::isLetterOrNumber(c);
    }
    resultCharacters(context, s);
}

// LPAD and RPAD count characters; their result keeps to the server's 4,000 bytes, however
// long a length is asked, and is cut there as the server cuts it.
void padded(sqlite3_context *context, int argc, sqlite3_value **argv, bool left) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    const std::u32string s = charactersOf(argv[0]);
    const qint64 asked = wholeNumberOf(argv[1]);
    const std::u32string pad = argc > 2 ? charactersOf(argv[2]) : std::u32string(U" ");
    if (asked < 1 || pad.empty()) return sqlite3_result_null(context);
    const qint64 limit = resultLimit(context, argc, argv);
    const size_t length = size_t(qMin(asked, limit));  // every character takes a byte at least
    std::u32string result;
    if (s.size() >= length) {
        result = s.substr(0, length);
    } else {
        std::u32string fill;
        fill.reserve(length - s.size());
        while (fill.size() < length - s.size()) fill += pad;
        fill.resize(length - s.size());
        result = left ? fill + s : s + fill;
    }
    qint64 bytes = utf8Bytes(result);
    while (bytes > limit) {
        bytes -= utf8Bytes(result.back());
        result.pop_back();
    }
    resultCharacters(context, result);
}

void lpad(sqlite3_context *c, int argc, sqlite3_value **argv) { padded(c, argc, argv, true); }
void rpad(sqlite3_context *c, int argc, sqlite3_value **argv) { padded(c, argc, argv, false); }

void length(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0])) return sqlite3_result_null(context);
    const QString s = textOf(argv[0]);
    if (s.isEmpty()) return sqlite3_result_null(context);
    sqlite3_result_int64(context, QStringView(s).toUcs4().size());
}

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

std::span<const SqlFunction> textFunctions() { return kTextFunctions; }

} // namespace nexor::db::sqlite
