#pragma once

#include <QString>
#include <QTextStream>

namespace nexor::load {

// One clerk of the load run: a process of its own with the host's session on the server and
// the patch module bound to it, doing the clerk's work in a loop until its time is up.
struct WorkerOptions {
    QString uri;          // the ERP database
    int index = 0;        // 0 .. sessions - 1
    int sessions = 1;
    int seconds = 60;
    qint64 firstBatch = 0;  // the custody batches made for the run: firstBatch .. firstBatch + batches - 1
    int batches = 0;
    QString folder;       // where the clerk writes his files
};

// The actions of the mix, as named in the worker's lines and the report.
inline constexpr const char *kActions[] = {"retorno", "remessa", "ocorrencia_insert", "ocorrencia_update", "lista"};

// Writes one line per action, "T action microseconds ok|refused|failed", and one per thing
// stored: "IMPORTED return-id items batch", "INSERTED id", "UPDATED id description" (the last
// description written), "ERROR action message" for a failure. Gives the exit code.
int runWorker(const WorkerOptions &options, QTextStream &out);

} // namespace nexor::load
