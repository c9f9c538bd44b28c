// nexor-test-clerk URI USER: one clerk at the occurrence register, as a process of his own for
// the tests of several clerks on one server. He logs in as the host does (the module loaded
// and bound, the application role enabled), opens the non-modal register from the host's
// menu and takes one command a line on stdin; each command answers one line on stdout,
// "ok<TAB>..." or "error<TAB>...", once it is done. Tests wait for the answers (a pipe), never
// for time.
//
//   new TEXT         Novo, the description typed, Grava: "ok ID" (the new row's id)
//   type ID TEXT     Altera on the occurrence, the description typed, the window left open
//   save             Grava in the open detail window
//   cancel           Sair in the open detail window, the changes not saved
//   edit ID TEXT     type and save in one
//   refresh          a click on the first column's title: the list is read again
//   rows             "ok ID=DESCRIPTION;..." as the list shows them
//   import ACCOUNT FILE   the return file imported in the host's window for it: "ok N" (the
//                    items imported)
//   hold ID [TEXT]   a transaction of the host's session that updates the occurrence (its
//                    description to TEXT, when given) and stays open, its row locked, until
//                    "release", which rolls it back
//   quit
// Messages the module shows (its boxes and its error window) are answered with their default
// and come back in the answer: "error<TAB>text | text".

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/errors.h"
#include "core/ui/application.h"
#include "core/ui/db_edit.h"
#include "core/ui/db_grid.h"
#include "core/ui/scripted_dialogs.h"
#include "erp/erp_session.h"
#include "host/custody_window_parts.h"
#include "host/host_session.h"
#include "host/main_window.h"
#include "host/custody_return_window.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <unistd.h>

using namespace nexor;

namespace {

const QString kList = QStringLiteral("F_OcorrenciaPagar");
const QString kDetail = QStringLiteral("F_OcorrenciaPagarDetalhe");
const QString kError = QStringLiteral("F_Erro");

void answer(const QString &line) {
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

template <class T>
T &child(QWidget &window, const char *name) {
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found) throw Error(QStringLiteral("no %1 in %2").arg(QLatin1String(name), window.objectName()));
    return *found;
}

void click(QWidget &window, const char *button) {
    QToolButton &found = child<QToolButton>(window, button);
    if (!found.isEnabled()) throw Error(QStringLiteral("%1 is disabled").arg(QLatin1String(button)));
    found.click();
}

// One step of a command: it runs when the window of that name is the one the clerk works in
// (the active modal window, or the list when none is open).
struct Step {
    QString window;
    std::function<void(QWidget &)> run;
};

class Clerk {
public:
    Clerk(const QString &uri, const QString &user)
        : m_host(uri, user, 1), m_stdin(STDIN_FILENO, QSocketNotifier::Read) {
        m_dialogs.onMessage = [this](const ui::ScriptedDialogs::Shown &shown) { m_messages << shown.text; };
        m_host.start();
        m_mainWindow = std::make_unique<host::HostMainWindow>(m_application, m_host.session());
        host::addOccurrenceFeatures(*m_mainWindow, m_host);
        m_mainWindow->findChild<QAction *>(QStringLiteral("ActionOcorrenciasPagarNaoModal"))->trigger();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == kList && w->isVisible()) m_list = w;
        if (!m_list) throw Error(QStringLiteral("the register did not open"));
        QObject::connect(&m_stdin, &QSocketNotifier::activated, [this] { readCommands(); });
        QObject::connect(&m_tick, &QTimer::timeout, [this] { tick(); });
        m_tick.start(2);
    }

private:
    QWidget &workingWindow() const {
        QWidget *modal = QApplication::activeModalWidget();
        return modal ? *modal : *m_list;
    }

    void readCommands() {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            m_stdin.setEnabled(false);
            m_inputEnded = true;  // he goes once the commands read are done
            return;
        }
        m_input.append(buffer, n);
        qsizetype end;
        while ((end = m_input.indexOf('\n')) >= 0) {
            m_commands.push_back(QString::fromUtf8(m_input.left(end)).split(u'\t'));
            m_input.remove(0, end + 1);
        }
    }

    // Runs the next step when its window is up; an error window the module shows is read,
    // closed and reported.
    void tick() {
        if (m_running) return;
        QWidget &window = workingWindow();
        if (window.objectName() == kError) {
            if (auto *memo = window.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))) m_messages << memo->toPlainText();
            window.close();
            return;
        }
        if (m_steps.empty()) {
            if (m_replyPending) {
                // A failed save leaves the detail window open with what was typed.
                if (window.objectName() == m_replyWhen || !m_messages.isEmpty()) finish();
            } else if (!m_commands.empty()) {
                const QStringList command = m_commands.front();
                m_commands.pop_front();
                start(command);
            } else if (m_inputEnded) {
                QCoreApplication::exit(0);
            }
            return;
        }
        if (m_steps.front().window != window.objectName()) return;
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        // From a timer of its own: a step that opens a modal window waits in its loop, where
        // the clerk must go on.
        m_running = true;
        QTimer::singleShot(0, &window, [this, &window, run = std::move(step.run)] {
            m_running = false;
            try {
                run(window);
            } catch (const Error &e) {
                m_messages << e.message();
                m_steps.clear();
                m_replyWhen = kList;
            }
        });
    }

    void finish() {
        m_replyPending = false;
        answer(m_messages.isEmpty() ? QStringLiteral("ok\t") + m_result : QStringLiteral("error\t") + m_messages.join(QStringLiteral(" | ")));
        m_messages.clear();
        m_result.clear();
    }

    void goTo(int id) {
        auto &query = child<db::Query>(*m_list, "Q_Ocorrencia_Pagar");
        for (query.first(); !query.eof(); query.next())
            if (query.fieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).asInteger() == id) return;
        throw Error(QStringLiteral("no occurrence %1 in the list").arg(id));
    }

    static void type(QWidget &detail, const QString &text) {
        auto &edit = child<ui::DbEdit>(detail, "DBEdit1");
        edit.selectAll();
        // Key by key, as typed; QTest's keyClicks takes ASCII only.
        for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    void expect(const QString &window, std::function<void(QWidget &)> run) { m_steps.push_back({window, std::move(run)}); }

    void start(const QStringList &command) {
        const QString verb = command.value(0);
        m_replyPending = true;
        m_replyWhen = kList;
        if (verb == u"new") {
            expect(kList, [](QWidget &list) { click(list, "B_Novo"); });
            expect(kDetail, [text = command.value(1)](QWidget &detail) {
                type(detail, text);
                click(detail, "B_Grava");
            });
            expect(kList, [this](QWidget &list) {
                auto &query = child<db::Query>(list, "Q_Ocorrencia_Pagar");
                m_result = query.fieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).asString();
            });
        } else if (verb == u"type" || verb == u"edit") {
            expect(kList, [this, id = command.value(1).toInt()](QWidget &list) {
                goTo(id);
                click(list, "B_Altera");
            });
            expect(kDetail, [save = verb == u"edit", text = command.value(2)](QWidget &detail) {
                type(detail, text);
                if (save) click(detail, "B_Grava");
            });
            if (verb == u"type") m_replyWhen = kDetail;
        } else if (verb == u"save") {
            expect(kDetail, [](QWidget &detail) { click(detail, "B_Grava"); });
        } else if (verb == u"cancel") {
            expect(kDetail, [this](QWidget &detail) {
                m_dialogs.queueAnswer(ui::Answer::No);  // save the changes? no
                click(detail, "B_Sair");
            });
            expect(kList, [this](QWidget &) { m_messages.clear(); });
        } else if (verb == u"refresh") {
            expect(kList, [](QWidget &list) { emit child<ui::DbGrid>(list, "DBGrid1").titleClicked(0); });
        } else if (verb == u"rows") {
            expect(kList, [this](QWidget &list) {
                const QAbstractItemModel &rows = *child<ui::DbGrid>(list, "DBGrid1").model();
                QStringList shown;
                for (int r = 0; r < rows.rowCount(); ++r)
                    shown << rows.index(r, 0).data().toString() + u'=' + rows.index(r, 1).data().toString();
                m_result = shown.join(u';');
            });
        } else if (verb == u"hold") {
            expect(kList, [this, id = command.value(1).toInt(), text = command.value(2)](QWidget &) {
                m_host.session().database().startTransaction();
                const auto update = m_host.session().query(QStringLiteral(
                    "UPDATE nexor_fin.ocorrencia_pagar SET descricao = NVL(:descricao, descricao) WHERE id_ocorrencia_pagar = :id"));
                update->paramByName(QStringLiteral("descricao")).setAsString(text);
                update->paramByName(QStringLiteral("id")).setAsInteger(id);
                update->execSql();
            });
        } else if (verb == u"import") {
            expect(kList, [this, account = command.value(1).toInt(), file = command.value(2)](QWidget &) {
                host::ScopedFileChooser chooser([file](QWidget *, host::FileChoice, const QString &, const QString &, const QString &) { return file; });
                host::TF_RetornoCustodiaChequeDetalhe window(m_application, m_host.session(), m_host.module());
                window.show();
                window.CB_ContaCorrente->setCurrentIndex(window.CB_ContaCorrente->findData(account));
                QTest::mouseClick(window.B_Arquivo, Qt::LeftButton);
                bool imported = false;
                QObject::connect(&window, &host::TF_RetornoCustodiaChequeDetalhe::imported, [&] { imported = true; });
                QTest::mouseClick(window.B_ProcessarRetorno, Qt::LeftButton);
                if (imported) m_result = QString::number(window.DBGrid1->model()->rowCount());
            });
        } else if (verb == u"release") {
            expect(kList, [this](QWidget &) { m_host.session().database().rollback(); });
        } else if (verb == u"quit") {
            answer(QStringLiteral("ok\t"));
            QCoreApplication::exit(0);
        } else {
            m_messages << QStringLiteral("unknown command ") + verb;
        }
    }

    ui::ScriptedDialogs m_dialogs;
    ui::ScopedDialogs m_installed{m_dialogs};
    ui::Application m_application;
    host::HostSession m_host;
    std::unique_ptr<host::HostMainWindow> m_mainWindow;
    QPointer<QWidget> m_list;
    QSocketNotifier m_stdin;
    QTimer m_tick;
    QByteArray m_input;
    std::deque<QStringList> m_commands;
    std::deque<Step> m_steps;
    bool m_running = false;
    bool m_inputEnded = false;
    bool m_replyPending = false;
    QString m_replyWhen;
    QString m_result;
    QStringList m_messages;
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: nexor-test-clerk URI USER\n", stderr);
        return 2;
    }
    try {
        Clerk clerk(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
        answer(QStringLiteral("ok\tready"));
        return QApplication::exec();
    } catch (const Error &e) {
        answer(QStringLiteral("error\t") + e.message());
        return 1;
    }
}
