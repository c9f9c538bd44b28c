#pragma once

#include "host/custody_statements.h"

#include <QString>
#include <vector>

namespace nexor::testing {

struct ModuleStatement {
    const char *use;  // where the module sends it
    QString sql;      // as the module writes it: lines joined with line breaks
};

// Every statement text that the module sends to the database, taken from the module's own
// functions, including the ones its windows compose (filters, lookups, title-click ordering)
// on top of a base statement. The role is enabled with rolePassword.
std::vector<ModuleStatement> moduleStatements(const QString &rolePassword);

// The statement the host's remittance window fills its cheque dataset from (the host's own).
using host::custodyRemittanceStatement;

// The payables-occurrence list statement.
QString occurrenceListStatement();

// The lookup of database users holding the ERP's role, not yet listed for an occurrence.
QString userLookupStatement();

// The return reader's lookup of a cheque by the identification read from the file.
QString chequeLookupStatement();

} // namespace nexor::testing
