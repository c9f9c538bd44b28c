#pragma once

#include <QString>

namespace nexor::patch {

// What the session's user may not do in the ERP's registers, as the database says.
struct PermissionFlags {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // Reads the three flags on "Data_Base": a flag is set exactly when its value is 1.
    static PermissionFlags read();
    // The statement read() runs.
    static QString sql();
};

} // namespace nexor::patch
