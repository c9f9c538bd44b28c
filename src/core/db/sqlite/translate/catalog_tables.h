#pragma once

#include <QStringView>

namespace nexor::db::sqlite {

// The tables in which the database keeps what Oracle keeps in its dictionary. The
// catalog loader, the SQL functions and the ERP's own schema scripts rely on these shapes:
// ORA$ROUTINE.KIND is FUNCTION or PROCEDURE, PARAMETERS the upper-case names separated by
// commas (NULL or empty for none), BODY the Oracle text (the returned expression of a
// function, the ';'-terminated statements of a procedure). ORA$TEMPORARY_TABLE.DDL is the
// SQLite statement (CREATE TEMP TABLE IF NOT EXISTS ...) that gives a handle its own copy of
// the global temporary table NAME.
inline constexpr QStringView kCreateSequenceTable =
    u"CREATE TABLE IF NOT EXISTS \"ORA$SEQUENCE\"(NAME TEXT PRIMARY KEY, LAST_NUMBER INTEGER NOT NULL, "
    u"INCREMENT_BY INTEGER NOT NULL)";
inline constexpr QStringView kCreateRoutineTable =
    u"CREATE TABLE IF NOT EXISTS \"ORA$ROUTINE\"(NAME TEXT PRIMARY KEY, KIND TEXT, PARAMETERS TEXT, BODY TEXT)";
inline constexpr QStringView kCreateTemporaryTableTable =
    u"CREATE TABLE IF NOT EXISTS \"ORA$TEMPORARY_TABLE\"(NAME TEXT PRIMARY KEY, DDL TEXT NOT NULL)";
inline constexpr QStringView kCreateRoleTable =
    u"CREATE TABLE IF NOT EXISTS \"ORA$ROLE\"(NAME TEXT PRIMARY KEY, PASSWORD_HASH TEXT)";

} // namespace nexor::db::sqlite
