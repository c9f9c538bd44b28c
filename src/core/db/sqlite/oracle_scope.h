#pragma once

#include "core/db/sqlite/oracle_catalog.h"

#include <QString>
#include <QStringList>

namespace nexor::db::sqlite {

// The bind parameters of one SQLite statement: each Oracle name gets one "?n", the same
// name again (compared without regard to case) the same n.
class ParameterMarkers {
public:
    QString marker(const QString &name);
    const QStringList &names() const { return m_names; }

private:
    QStringList m_names;
};

// What the translation of one output statement works with.
struct OracleScope {
    const OracleCatalog &catalog;
    ParameterMarkers &parameters;
    int routineDepth = 0;       // how many routine bodies we are inside
    bool triggerBody = false;   // :NEW and :OLD are row references, not parameters
};

// Routine bodies may call routines; deeper nesting than this is taken for recursion.
inline constexpr int kMaxRoutineDepth = 16;

} // namespace nexor::db::sqlite
