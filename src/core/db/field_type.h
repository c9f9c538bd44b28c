#pragma once

namespace nexor::db {

// Data types of fields and parameters.
enum class FieldType {
    Unknown,   // not declared (a computed column before its values are seen)
    Text,
    Integer,
    Float,     // the ERP's NUMBER columns
    DateTime,  // day count, see date_time.h
    Memo,      // large text
    Blob,      // raw bytes, pictures
};

inline bool isLargeType(FieldType t) { return t == FieldType::Memo || t == FieldType::Blob; }

} // namespace nexor::db
