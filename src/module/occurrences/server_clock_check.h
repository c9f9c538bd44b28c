#pragma once

#include "core/db/date_time.h"

namespace nexor::patch {

// Whether the server's clock lies within 0.125 day (3 hours) of the local clock, either way.
// The clocks are compared to the millisecond, so that exactly 0.125 day passes.
bool RelogiosProximos(db::DateTime servidor, db::DateTime local);

inline const char *const kRelogiosDiferentes = "Data/hora do servidor é muito diferente do computador local.";

} // namespace nexor::patch
