/*
 * Maps a column's declared type text to a FieldType using case-insensitive substring and prefix
 * tests, checked in a fixed order so that the first match wins.
 */
#include "core/db/sqlite/translate/declared_type.h"

#include <cctype>
#include <string>
#include <string_view>

namespace nexor::db::sqlite {

// Runs for every column of every opened statement: no allocation for the usual short names.
FieldType fieldTypeFromDeclaration(const char *declaredType) {
    // A null pointer or empty text gives Unknown.
    if (!declaredType || !*declaredType) return FieldType::Unknown;
    std::string t(declaredType);
    for (char &c : t) c = char(std::toupper(static_cast<unsigned char>(c)));
    const auto contains = [&t](std::string_view part) { return t.find(part) != std::string::npos; };
    const auto startsWith = [&t](std::string_view part) { return std::string_view(t).starts_with(part); };
    // Binary types are tested first: "long raw" becomes "LONG RAW", matches RAW here, and returns
    // Blob before the LONG test below can give Memo.
    if (contains("BLOB") || contains("RAW")) return FieldType::Blob;
    if (contains("CLOB") || startsWith("LONG")) return FieldType::Memo;
    if (contains("CHAR") || contains("TEXT")) return FieldType::Text;
    if (startsWith("DATE") || startsWith("TIMESTAMP")) return FieldType::DateTime;
    // This test comes after the text and date tests, so BIGINT or SMALLINT becomes Integer;
    // NUMBER(10) has no INT and falls through to Float.
    if (contains("INT")) return FieldType::Integer;
    if (startsWith("NUMBER") || startsWith("NUMERIC") || startsWith("DECIMAL") || contains("FLOA") || contains("REAL") ||
        contains("DOUB"))
        return FieldType::Float;
    return FieldType::Unknown;
}

} // namespace nexor::db::sqlite
