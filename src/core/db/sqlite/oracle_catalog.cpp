#include "core/db/sqlite/oracle_catalog.h"

namespace nexor::db::sqlite {

void OracleCatalog::addSequence(const QString &upperQualifiedName) {
    m_sequences.insert(upperQualifiedName);
    const qsizetype dot = upperQualifiedName.indexOf(u'.');
    if (dot > 0) m_schemas.insert(upperQualifiedName.left(dot));
}

void OracleCatalog::addRoutine(const OracleRoutine &routine) {
    m_routines.insert(routine.name, routine);
    const qsizetype dot = routine.name.indexOf(u'.');
    if (dot > 0) m_schemas.insert(routine.name.left(dot));
}

} // namespace nexor::db::sqlite
