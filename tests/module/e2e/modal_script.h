#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

// Plays a user's steps in the module's modal windows: each step waits until the window of
// its name is the active modal one, then runs. Every modal window seen is recorded.
class ModalScript {
public:
    using Step = std::function<void(QWidget &)>;

    ModalScript();
    void then(const QString &window, Step step) { m_steps.push_back({window, std::move(step)}); }
    bool finished() const { return m_steps.empty(); }
    const QStringList &seen() const { return m_seen; }

private:
    void tick();

    QTimer m_timer;
    QTimer m_watchdog;
    std::deque<std::pair<QString, Step>> m_steps;
    QStringList m_seen;
    QPointer<QWidget> m_last;
    bool m_running = false;
};

// The control of that name in the window; throws when there is none.
template <class T>
T &child(QWidget &window, const char *name) {
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found) throw std::runtime_error(std::string("no ") + name + " in " + window.objectName().toStdString());
    return *found;
}
