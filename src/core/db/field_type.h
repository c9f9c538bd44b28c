#pragma once

namespace nexor::db {

// Data types of fields and parameters.
enum class FieldType {
    Unknown,   // neither declared nor known from the expression: taken from the engine's value
    Text,
    Integer,
    Float,     // the ERP's NUMBER columns
    DateTime,  // day count, see date_time.h
    Memo,      // large text
    Blob,      // raw bytes, pictures
};

inline bool isLargeType(FieldType t) { return t == FieldType::Memo || t == FieldType::Blob; }

} // namespace nexor::db
