#pragma once

#include "core/db/sqlite/oracle_catalog.h"
#include "core/db/sqlite/oracle_syntax.h"
#include "core/db/sqlite/oracle_translator.h"

namespace nexor::db::sqlite {

// True for CREATE [OR REPLACE] FUNCTION, PROCEDURE, TRIGGER or PACKAGE: text that carries
// its own ';' up to its END.
bool isStoredCodeDefinition(NodeSpan nodes);

// Stores a function or procedure in ORA$ROUTINE:
//   CREATE [OR REPLACE] FUNCTION schema.[package.]name [(p [IN] type, ...)] RETURN type
//       IS|AS BEGIN RETURN expression; END;
//   CREATE [OR REPLACE] PROCEDURE schema.[package.]name [(p [IN] type, ...)]
//       IS|AS BEGIN statement; ... END;
// or creates a row trigger:
//   CREATE [OR REPLACE] TRIGGER name BEFORE|AFTER INSERT|UPDATE [OF columns]|DELETE [OR ...]
//       ON table FOR EACH ROW [WHEN (condition)] BEGIN statement; ... END;
Translation translateStoredCode(NodeSpan nodes, const OracleCatalog &catalog);

} // namespace nexor::db::sqlite
