#pragma once

#include "core/db/sqlite/oracle_syntax.h"
#include "core/db/sqlite/oracle_translator.h"

#include <QString>

namespace nexor::db::sqlite {

// CREATE ROLE name [NOT IDENTIFIED | IDENTIFIED BY password]: a row of ORA$ROLE with a salted
// hash of the password. sql is the whole statement text, where the password is read from.
Translation translateCreateRole(NodeSpan statement, const QString &sql);

// SET ROLE name [IDENTIFIED BY password] | NONE: a call that checks the password and
// enables the role in the session context (USERENV, ROLES). Neither the translation nor
// any message it leads to holds the password, and it is never cached.
Translation translateSetRole(NodeSpan statement, const QString &sql);

} // namespace nexor::db::sqlite
