#include "modal_script.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

ModalScript::ModalScript() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_timer.start(0);
    // A window that never closes would leave the test waiting in its loop for ever.
    m_watchdog.setSingleShot(true);
    QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
        std::fprintf(stderr, "modal windows still open after a minute; seen: %s\n", qPrintable(m_seen.join(u' ')));
        std::abort();
    });
    m_watchdog.start(60'000);
}

void ModalScript::tick() {
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || m_running) return;
    if (m_seen.isEmpty() || m_seen.back() != modal->objectName() || m_last != modal) m_seen << modal->objectName();
    m_last = modal;
    if (m_steps.empty() || m_steps.front().first != modal->objectName()) return;
    auto step = std::move(m_steps.front());
    m_steps.pop_front();
    // Run from a timer of its own: a step that opens a window waits in that window's loop,
    // where this script must go on.
    m_running = true;
    QTimer::singleShot(0, modal, [this, modal, step = std::move(step.second)] {
        m_running = false;
        step(*modal);
    });
}
