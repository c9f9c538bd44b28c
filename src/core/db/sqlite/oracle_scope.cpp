/*
 * Hands out SQLite "?n" markers by looking a name up, without regard to case, in order of first
 * use, so "a", "B", "A" give ?1, ?2, ?1.
 */
#include "core/db/sqlite/oracle_scope.h"

namespace nexor::db::sqlite {

QString ParameterMarkers::marker(const QString &name) {
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_names.size() && index < 0; ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0) index = i;
    if (index < 0) {
        m_names.append(name);
        index = m_names.size() - 1;
    }
    return u'?' + QString::number(index + 1);
}

} // namespace nexor::db::sqlite
