/*
 * Starts the clerk program as a child process and talks to it one line at a time. send writes a
 * tab-joined command to the clerk's stdin, and answer reads one line from his stdout. The
 * destructor closes stdin so the clerk finishes the commands he has already read and exits.
 */
#include "support/clerk/clerk_process.h"

namespace {

// Bounds both the wait for one answer and the wait for the clerk to exit; a wait that runs past it
// counts as no answer.
constexpr int kLongestAnswerMs = 120'000;

} // namespace

ClerkProcess::ClerkProcess(const QString &uri, const QString &user) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);  // shown with the test's output
    m_process.start(QStringLiteral(NEXOR_TEST_CLERK), {uri, user});
}

ClerkProcess::~ClerkProcess() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.closeWriteChannel();  // the clerk ends at the end of his input
    // The process is killed only once the wait for a clean exit runs out; the second wait then
    // reaps the killed process.
    if (!m_process.waitForFinished(kLongestAnswerMs)) m_process.kill();
    m_process.waitForFinished();
}

void ClerkProcess::send(const QStringList &command) { m_process.write((command.join(u'\t') + u'\n').toUtf8()); }

QString ClerkProcess::answer() {
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning || !m_process.waitForReadyRead(kLongestAnswerMs))
            return QStringLiteral("error\tthe clerk ended or did not answer (see his output above)");
    }
    // chopped(1) drops the newline the clerk writes after each answer.
    return QString::fromUtf8(m_process.readLine()).chopped(1);
}
