// The load run: clerks as processes of their own on one PostgreSQL server, each with the
// host's session and the patch module, for a bounded time, mixing return imports,
// remittances, inserts and updates of occurrences by the register's statements, and list
// reads. Prints the actions per second and each action's 50th and 99th percentile, then
// checks on the server that every count adds up: each import stored whole and once, a refused
// import nothing, every occurrence inserted there once with its last update. Exits 1 when a
// count does not add up or an action failed.
//
//   load_run [--sessions N] [--seconds S] [--server URI]
//
// Without --server it starts a throw-away server of its own (tests/support/test_server.sh,
// a unix socket, no TCP) and stops it at the end; with it, URI names a database of a server
// on this machine on which the run may create and drop a database of its own.
#include "load_worker.h"
#include "server_setup.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using nexor::load::AdminSession;
using nexor::load::kActions;
using nexor::load::WorkerOptions;

// Every batch is made with this many cheques, and check() counts a reported import as a fault
// unless it stored exactly this many items.
constexpr int kChequesPerBatch = 10;
// Passed both to makeCustodyBatches and to every clerk as --first-batch, so the clerks address the
// same batches the run created.
constexpr qint64 kFirstBatch = 100000;
// The run makes sessions times this many batches; the default 16 sessions give 6,400 batches of 10
// cheques.
constexpr int kBatchesPerSession = 400;

// Only the first occurrence of name counts; a name given as the last argument, with no value after
// it, yields the fallback, as does an absent one.
QString option(const QStringList &arguments, const QString &name, const QString &fallback = {}) {
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
}

// Row counts of the two return tables and the occurrence table, taken once before the clerks start
// and once after, so rows already there are not credited to the run.
struct Counts {
    qint64 returns = 0, items = 0, occurrences = 0;
};

Counts countsOf(AdminSession &admin) {
    return {admin.number("SELECT count(*) FROM \"NEXOR_FIN\".\"CUSTODIA_CHEQUE_RETORNO\""),
            admin.number("SELECT count(*) FROM \"NEXOR_FIN\".\"CUSTODIA_CHEQUE_RETORNO_ITEM\""),
            admin.number("SELECT count(*) FROM \"NEXOR_FIN\".\"OCORRENCIA_PAGAR\"")};
}

// What the clerks said they did.
struct Record {
    // Per action, each reported time divided by 1000, the values printed in the ms columns.
    std::map<QString, std::vector<double>> millis;  // by action
    // Per action, how many times each outcome word was reported; runLoad prints the "ok",
    // "refused" and "failed" ones.
    std::map<QString, std::map<QString, int>> outcomes;
    // An id reported twice, by one clerk or by two, is recorded as an error rather than
    // overwritten.
    std::map<qint64, qint64> importedItems;  // return id: items
    std::set<qint64> inserted;
    std::map<qint64, QString> lastDescription;
    QStringList errors;

    // Called once per clerk, so the record accumulates across all of them. Lines whose first word
    // is unknown, or whose word count does not match, are ignored. For "IMPORTED" only the second
    // and third words are used.
    void read(const QString &output) {
        for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList w = line.split(u' ');
            if (w[0] == QLatin1String("T") && w.size() == 4) {
                millis[w[1]].push_back(w[2].toDouble() / 1000);
                ++outcomes[w[1]][w[3]];
            } else if (w[0] == QLatin1String("IMPORTED") && w.size() == 4) {
                if (!importedItems.emplace(w[1].toLongLong(), w[2].toLongLong()).second) errors << "return id given twice: " + w[1];
            } else if (w[0] == QLatin1String("INSERTED") && w.size() == 2) {
                if (!inserted.insert(w[1].toLongLong()).second) errors << "occurrence id given twice: " + w[1];
            } else if (w[0] == QLatin1String("UPDATED") && w.size() >= 3) {
                // The description is every word from the third on, rejoined with single spaces; a
                // later UPDATED line for the same id replaces an earlier one, clerks being read in
                // start order.
                lastDescription[w[1].toLongLong()] = w.mid(2).join(u' ');
            } else if (w[0] == QLatin1String("ERROR")) {
                errors << line;
            }
        }
    }
};

// Nearest rank: rank = ceil(p * n), clamped to 1..n. With 200 values, p = 0.99 gives rank 198,
// values[197]; with 3 values, p = 0.5 gives ceil(1.5) = 2, the middle one. An empty list gives 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t rank = std::size_t(std::ceil(p * double(values.size())));
    return values[std::min(values.size(), std::max<std::size_t>(rank, 1)) - 1];
}

// Every count on the server against what the clerks stored.
QStringList check(AdminSession &admin, const Counts &before, const Record &record) {
    QStringList faults;
    const Counts after = countsOf(admin);
    qint64 items = 0;
    for (const auto &[id, n] : record.importedItems) {
        items += n;
        if (n != kChequesPerBatch) faults << QStringLiteral("return %1 stored %2 items, its batch has %3").arg(id).arg(n).arg(kChequesPerBatch);
    }
    // A refused import must add no return row, so the table grows by exactly the number of
    // distinct return ids the clerks reported.
    if (after.returns != before.returns + qint64(record.importedItems.size()))
        faults << QStringLiteral("return files: %1 before, %2 imported, %3 now").arg(before.returns).arg(record.importedItems.size()).arg(after.returns);
    if (after.items != before.items + items)
        faults << QStringLiteral("return items: %1 before, %2 imported, %3 now").arg(before.items).arg(items).arg(after.items);
    std::map<qint64, qint64> stored;
    // Item counts per return as the server holds them, to catch an import stored in part.
    for (const auto &row : admin.rows("SELECT \"ID_CUSTODIA_CHEQUE_RETORNO\", count(*) FROM \"NEXOR_FIN\".\"CUSTODIA_CHEQUE_RETORNO_ITEM\" "
                                      "GROUP BY 1"))
        stored[row[0].toLongLong()] = row[1].toLongLong();
    // operator[] gives 0 for a reported return the server has no items for, so it is still
    // reported as a mismatch.
    for (const auto &[id, n] : record.importedItems)
        if (stored[id] != n) faults << QStringLiteral("return %1: %2 items reported, %3 stored").arg(id).arg(n).arg(stored[id]);
    // Nonzero when a custody item appears in more than one return item row: 10 rows over 9
    // distinct items gives 1.
    if (const qint64 twice = admin.number("SELECT count(*) - count(DISTINCT \"ID_CUSTODIA_CHEQUE_ITEM\") FROM "
                                          "\"NEXOR_FIN\".\"CUSTODIA_CHEQUE_RETORNO_ITEM\""))
        faults << QStringLiteral("%1 custody items were imported more than once").arg(twice);
    if (after.occurrences != before.occurrences + qint64(record.inserted.size()))
        faults << QStringLiteral("occurrences: %1 before, %2 inserted, %3 now").arg(before.occurrences).arg(record.inserted.size()).arg(after.occurrences);
    // Only occurrences whose description begins "LOAD " are read, so the size comparison below
    // counts just those rows.
    std::map<qint64, QString> descriptions;
    for (const auto &row : admin.rows("SELECT \"ID_OCORRENCIA_PAGAR\", \"DESCRICAO\" FROM \"NEXOR_FIN\".\"OCORRENCIA_PAGAR\" "
                                      "WHERE \"DESCRICAO\" LIKE 'LOAD %'"))
        descriptions[row[0].toLongLong()] = row[1];
    for (qint64 id : record.inserted)
        if (!descriptions.count(id)) faults << QStringLiteral("occurrence %1 was inserted and is not stored").arg(id);
    if (descriptions.size() != record.inserted.size())
        faults << QStringLiteral("%1 load occurrences stored, %2 inserted").arg(descriptions.size()).arg(record.inserted.size());
    // Each updated id is compared with the text its last UPDATED line carried.
    for (const auto &[id, description] : record.lastDescription)
        if (descriptions[id] != description)
            faults << QStringLiteral("occurrence %1 reads \"%2\", its last update wrote \"%3\"").arg(id).arg(descriptions[id], description);
    return faults;
}

int runLoad(const QStringList &arguments) {
    // Defaults are 16 sessions for 60 s; a value that is not a number converts to 0 and is refused
    // on the next line.
    const int sessions = option(arguments, QStringLiteral("--sessions"), QStringLiteral("16")).toInt();
    const int seconds = option(arguments, QStringLiteral("--seconds"), QStringLiteral("60")).toInt();
    if (sessions < 1 || seconds < 1) throw std::runtime_error("--sessions and --seconds take whole numbers from 1");
    // The clerks' processes take these from the run.
    if (qEnvironmentVariableIsEmpty("NEXOR_ROLE_PASSWORD")) qputenv("NEXOR_ROLE_PASSWORD", "SENHADACARGA123");
    // Set in this process's environment before any clerk starts, so every QProcess child inherits
    // it.
    if (qEnvironmentVariableIsEmpty("NEXOR_PATCH_MODULE")) qputenv("NEXOR_PATCH_MODULE", NEXOR_PATCH_LIBRARY);
    QTemporaryDir folder;
    const nexor::load::BenchServer server(option(arguments, QStringLiteral("--server")));
    // Named after this process id, so two runs on one server use different databases.
    const nexor::load::ErpDatabase database(server, QStringLiteral("nexor_load_%1").arg(QCoreApplication::applicationPid()), true);
    const QString &uri = database.uri();
    // Stays 1 unless every check passes. The inner block ends the admin session before the
    // database and server objects, declared outside it, are destroyed.
    int exitCode = 1;
    {
        AdminSession admin(uri);
        const int batches = sessions * kBatchesPerSession;
        // Made, and counted on the next line, before any clerk starts, so the clerks find the
        // batches and the before counts include nothing they did.
        nexor::load::makeCustodyBatches(admin, kFirstBatch, batches, kChequesPerBatch, 1000000, 1);
        const Counts before = countsOf(admin);

        std::printf("load: %d sessions (processes) for %d s on %s\n", sessions, seconds, qPrintable(server.uri()));
        std::fflush(stdout);
        std::vector<std::unique_ptr<QProcess>> clerks;
        // Each clerk is this same executable started with --worker, its index, the total sessions,
        // the batch range and the shared temporary folder.
        for (int i = 0; i < sessions; ++i) {
            auto clerk = std::make_unique<QProcess>();
            clerk->setProcessChannelMode(QProcess::SeparateChannels);
            clerk->start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--worker"), QStringLiteral("--uri"), uri, QStringLiteral("--index"), QString::number(i),
                          QStringLiteral("--sessions"), QString::number(sessions), QStringLiteral("--seconds"), QString::number(seconds),
                          QStringLiteral("--first-batch"), QString::number(kFirstBatch), QStringLiteral("--batches"),
                          QString::number(batches), QStringLiteral("--folder"), folder.path()});
            clerks.push_back(std::move(clerk));
        }
        Record record;
        // One deadline for all clerks together: the run's seconds plus 120 s. Clerks are awaited
        // in start order, each getting what remains, at least 1 ms.
        QDeadlineTimer deadline(qint64(seconds + 120) * 1000);
        for (auto &clerk : clerks) {
            // A clerk still running at the deadline is killed; its output is still read, and an
            // error is recorded.
            if (!clerk->waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
                clerk->kill();
                clerk->waitForFinished();
                record.errors << QStringLiteral("a clerk did not finish in time");
            }
            // Standard output is read only after the clerk ends; SeparateChannels keeps standard
            // error out of it, and the last 400 characters of that stream go into the error below.
            record.read(QString::fromUtf8(clerk->readAllStandardOutput()));
            if (clerk->exitStatus() != QProcess::NormalExit || clerk->exitCode() != 0)
                record.errors << QStringLiteral("a clerk ended with %1: %2").arg(clerk->exitCode()).arg(QString::fromUtf8(clerk->readAllStandardError()).right(400));
        }

        int total = 0;
        std::printf("\n%-18s %8s %8s %8s %8s %10s %10s\n", "action", "count", "ok", "refused", "failed", "p50 ms", "p99 ms");
        // Looking an action up with operator[] adds empty entries for actions no clerk reported,
        // which print as zero counts and 0.00 ms.
        for (const char *action : kActions) {
            const auto &times = record.millis[QString::fromLatin1(action)];
            auto &outcome = record.outcomes[QString::fromLatin1(action)];
            total += int(times.size());
            std::printf("%-18s %8zu %8d %8d %8d %10.2f %10.2f\n", action, times.size(), outcome[QStringLiteral("ok")],
                        outcome[QStringLiteral("refused")], outcome[QStringLiteral("failed")], percentile(times, 0.5), percentile(times, 0.99));
        }
        // Divides by the requested seconds, not by the time the clerks took: 4,800 actions over 60
        // s prints 80.0.
        std::printf("\ntransactions per second: %.1f (%d actions by %d sessions in %d s)\n", double(total) / seconds, total, sessions, seconds);

        std::fflush(stdout);
        // Clerk errors come first, then the server checks; at most the first 50 faults are
        // printed.
        const QStringList faults = record.errors + check(admin, before, record);
        if (faults.isEmpty()) {
            std::printf("counts: every import stored whole and once, %zu return files with their items; %zu occurrences inserted, "
                        "%zu with their last update; nothing duplicated or lost\n",
                        record.importedItems.size(), record.inserted.size(), record.lastDescription.size());
            exitCode = 0;
        } else {
            std::printf("counts do not add up:\n");
            for (const QString &fault : faults.mid(0, 50)) std::printf("  %s\n", qPrintable(fault));
        }
        std::fflush(stdout);
    }
    return exitCode;
}

} // namespace

int main(int argc, char **argv) {
    // The module wants a windowed application in its host; the clerks show no window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Drops the program name, leaving only the options.
    const QStringList arguments = app.arguments().mid(1);
    try {
        // The same binary runs as a clerk when --worker is present; an option missing there
        // converts to 0 or an empty string.
        if (arguments.contains(QStringLiteral("--worker"))) {
            WorkerOptions options;
            options.uri = option(arguments, QStringLiteral("--uri"));
            options.index = option(arguments, QStringLiteral("--index")).toInt();
            options.sessions = option(arguments, QStringLiteral("--sessions")).toInt();
            options.seconds = option(arguments, QStringLiteral("--seconds")).toInt();
            options.firstBatch = option(arguments, QStringLiteral("--first-batch")).toLongLong();
            options.batches = option(arguments, QStringLiteral("--batches")).toInt();
            options.folder = option(arguments, QStringLiteral("--folder"));
            QTextStream out(stdout);
            return nexor::load::runWorker(options, out);
        }
        return runLoad(arguments);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "load_run: %s\n", e.what());
        return 1;
    }
}
