#include "host/host_session.h"

#include "host/hand_over_rows.h"

namespace nexor::host {

HostSession::HostSession(const QString &databasePath, const QString &user, int language, const QString &moduleFileName)
    : m_session(databasePath, user), m_module(moduleFileName), m_language(language) {}

void HostSession::start() {
    m_module.load();
    sync();
}

void HostSession::sync() {
    writeHandOverRows(m_session, m_language);
    m_module.dbSync(m_session.handle());
}

} // namespace nexor::host
