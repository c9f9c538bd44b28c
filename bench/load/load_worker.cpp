/*
 * Runs one load-test clerk: a host session on the ERP database loops over a weighted random mix of
 * custody return imports, remittance exports, occurrence inserts and updates, and list reads until
 * its deadline. Each action's duration and outcome goes to the output stream as a line. Each clerk
 * owns the custody batches firstBatch+index, firstBatch+index+sessions and so on, so parallel
 * workers never import the same batch first. Module dialogs are answered by scripted defaults for
 * the whole run.
 */
#include "load_worker.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/errors.h"
#include "core/ui/dialogs.h"
#include "core/ui/scripted_dialogs.h"
#include "erp/erp_session.h"
#include "host/custody_exchange.h"
#include "host/demo_return_file.h"
#include "host/host_session.h"
#include "module/occurrences/occurrence_statements.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <map>
#include <random>
#include <vector>

namespace nexor::load {

namespace {

// The order must match kActions, which act indexes with these values to name each action in its
// output lines.
enum Action { Return, Remittance, OccurrenceInsert, OccurrenceUpdate, List };

// Joins a statement kept as a list of lines into one SQL text.
QString lines(const QStringList &statement) { return statement.join(u'\n'); }

// The remittance window on one custody batch.
class RemittanceWindow final : public patch::CustodyRemittanceWindow {
public:
    // The batch query is opened here on the given batch, while the cheque query only gets its SQL
    // text; both use the session's database name.
    RemittanceWindow(erp::ErpSession &session, qint64 batch, const QString &outputPath) : m_outputPath(outputPath) {
        for (db::Query *q : {&m_batch, &m_cheques}) q->setDatabaseName(session.database().databaseName());
        m_batch.setSqlText(QStringLiteral("SELECT ID_CUSTODIA_CHEQUE, DATA_ENVIO FROM NEXOR_FIN.CUSTODIA_CHEQUE WHERE ID_CUSTODIA_CHEQUE = :ID"));
        m_batch.paramByName(QStringLiteral("ID")).setAsInteger(batch);
        m_batch.open();
        m_cheques.setSqlText(host::custodyRemittanceStatement());
    }
    db::Query &Q_MainTable() override { return m_batch; }
    db::Query &Q_RemessaChequesCustodia() override { return m_cheques; }
    QString outputPath() const override { return m_outputPath; }

private:
    QString m_outputPath;
    db::Query m_batch;
    db::Query m_cheques;
};

class Clerk {
public:
    // The generator is seeded with index+1, so each worker's mix is different but repeatable for a
    // given index. The current account is read from the first batch of the run.
    Clerk(const WorkerOptions &options, QTextStream &out)
        : m_options(options), m_out(out), m_host(options.uri, QStringLiteral("NEXOR"), 1), m_random(std::uint32_t(options.index + 1)),
          m_nextBatch(options.firstBatch + options.index) {
        m_host.start();
        const auto account = session().query(QStringLiteral(
            "SELECT SEQUENCIAL_CONTA_CORRENTE FROM NEXOR_FIN.CUSTODIA_CHEQUE WHERE ID_CUSTODIA_CHEQUE = :ID"));
        account->paramByName(QStringLiteral("ID")).setAsInteger(options.firstBatch);
        account->open();
        m_account = account->field(0).asInteger();
    }

    void run() {
        // The qint64 cast keeps seconds*1000 from overflowing int.
        for (QDeadlineTimer deadline(qint64(m_options.seconds) * 1000); !deadline.hasExpired();) act(pick());
        // The map is ordered by id, and each entry holds only the last description written to that
        // occurrence.
        for (const auto &[id, description] : m_lastDescription) m_out << "UPDATED " << id << ' ' << description << '\n';
    }

private:
    erp::ErpSession &session() { return m_host.session(); }

    Action pick() {
        // With n in 0..19 the mix is 10% Return, 10% Remittance, 15% OccurrenceInsert, 15%
        // OccurrenceUpdate, and 50% List. Updates fall to List until this clerk has inserted an
        // occurrence.
        const int n = int(m_random() % 20);
        if (n < 2) return Return;
        if (n < 4) return Remittance;
        if (n < 7) return OccurrenceInsert;
        if (n < 10 && !m_occurrences.empty()) return OccurrenceUpdate;
        return List;
    }

    void act(Action action) {
        // What the clerk prepares outside the timed action: the bank's file.
        QString returnFile;
        qint64 batch = 0;
        bool again = false;
        if (action == Return) {
            // A Return re-imports an already imported batch once the clerk's own batches are used
            // up, or, when some exist, with chance 1 in 8. For example, with firstBatch 100,
            // batches 10, sessions 4 and index 1, the clerk imports 101, 105 and 109, then only
            // repeats.
            again = m_nextBatch >= m_options.firstBatch + m_options.batches || (!m_imported.empty() && m_random() % 8 == 0);
            if (again && m_imported.empty()) {
                // If a repeat is due but nothing has been imported yet, a List is timed instead.
                action = List;
            } else {
                batch = again ? m_imported[m_random() % m_imported.size()] : m_nextBatch;
                returnFile = QDir(m_options.folder).filePath(QStringLiteral("load-%1-%2.ret").arg(m_options.index).arg(batch));
                // The return file is written outside the timer and only for a new batch; a repeat
                // reads the file left by the earlier import.
                if (!again) host::writeDemoReturnFile(session(), batch, returnFile);
            }
        }
        QElapsedTimer timer;
        timer.start();
        const char *outcome = "ok";
        try {
            switch (action) {
            case Return: importReturn(batch, returnFile, again); break;
            case Remittance: remit(); break;
            case OccurrenceInsert: insertOccurrence(); break;
            case OccurrenceUpdate: updateOccurrence(); break;
            case List: readList(); break;
            }
        } catch (const SilentAbort &) {
            outcome = "refused";
        } catch (const Error &e) {
            outcome = "failed";
            // Newlines in the message are replaced so that each error stays on one output line.
            m_out << "ERROR " << kActions[action] << ' ' << QString(e.message()).replace(u'\n', u' ') << '\n';
        }
        // Nanoseconds divided by 1000 give microseconds, the unit of the T line.
        m_out << "T " << kActions[action] << ' ' << timer.nsecsElapsed() / 1000 << ' ' << outcome << '\n';
        // A repeated import is expected to be refused, so one that ends "ok" is reported as an
        // error.
        if (action == Return && again && QLatin1String(outcome) == QLatin1String("ok"))
            m_out << "ERROR retorno the file of batch " << batch << " was imported twice\n";
    }

    void importReturn(qint64 batch, const QString &file, bool again) {
        host::CustodyReturnDatasets window(session());
        const host::CustodyReturnResult result = host::CustodyReturnImport(session(), m_host.module()).run(window, m_account, file);
        m_out << "IMPORTED " << result.id << ' ' << result.items << ' ' << batch << '\n';
        // The batch is recorded and m_nextBatch moves on only after the import returns. After a
        // failed import, the next Return writes and tries the same batch again.
        if (!again) {
            m_imported.push_back(batch);
            m_nextBatch += m_options.sessions;
        }
    }

    void remit() {
        // Any batch of the run can be exported, including other clerks' batches. The file name
        // depends only on the index, so each export overwrites the last.
        const qint64 batch = m_options.firstBatch + qint64(m_random() % std::uint32_t(m_options.batches));
        RemittanceWindow window(session(), batch, QDir(m_options.folder).filePath(QStringLiteral("load-%1.rem").arg(m_options.index)));
        host::CustodyRemittanceExport(m_host.module()).run(window);
    }

    // The register's insert statement, the id from its sequence, in one transaction.
    void insertOccurrence() {
        db::Transaction transaction(session().database());
        const auto next = session().query(QStringLiteral("SELECT NEXOR_FIN.SQ_OCORRENCIA_PAGAR.NEXTVAL FROM DUAL"));
        next->open();
        const qint64 id = next->field(0).asInteger();
        const auto insert = session().query(lines(patch::ocorrenciaPagarInsert()));
        insert->paramByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).setAsInteger(id);
        setOccurrenceValues(*insert, QStringLiteral("LOAD %1 %2").arg(m_options.index).arg(id));
        insert->execSql();
        transaction.commit();
        // The id is kept for updates only after the commit succeeded.
        m_occurrences.push_back(id);
        m_out << "INSERTED " << id << '\n';
    }

    // The register's update statement on one of the clerk's own occurrences.
    void updateOccurrence() {
        const qint64 id = m_occurrences[m_random() % m_occurrences.size()];
        // The running m_updates counter makes each description this clerk writes distinct.
        const QString description = QStringLiteral("LOAD %1 %2 U%3").arg(m_options.index).arg(id).arg(++m_updates);
        db::Transaction transaction(session().database());
        const auto update = session().query(lines(patch::ocorrenciaPagarModify()));
        update->paramByName(QStringLiteral("OLD_ID_OCORRENCIA_PAGAR")).setAsInteger(id);
        setOccurrenceValues(*update, description);
        update->execSql();
        // Anything other than exactly one changed row counts as a failure, and the transaction is
        // not committed.
        if (update->rowsAffected() != 1) throw Error(QStringLiteral("the update of occurrence %1 changed %2 rows").arg(id).arg(update->rowsAffected()));
        transaction.commit();
        m_lastDescription[id] = description;
    }

    // Fills the parameters the insert and update statements share: the description, zero for the
    // flag fields, cleared values for the optional fields, and operation "D".
    static void setOccurrenceValues(db::Query &q, const QString &description) {
        q.paramByName(QStringLiteral("Descrição")).setAsString(description);
        for (const char *zero : {"Complemento", "Atualiza Titulo", "NECESSITA_APROVACAO", "CONTABILIZAR", "UTILIZA_PERMISSAO_USUARIO"})
            q.paramByName(QString::fromUtf8(zero)).setAsInteger(0);
        for (const char *none : {"Tipo Complemento", "Campo Modificação", "Tipo Modificação", "ID_HISTORICO", "Empenho"})
            q.paramByName(QString::fromUtf8(none)).clear();
        q.paramByName(QStringLiteral("Operação")).setAsString(QStringLiteral("D"));
    }

    // What a clerk's list shows first: the register's list and the imported return files, the
    // first screen of each.
    void readList() {
        // The two lists alternate: the first call reads the return list, the second the occurrence
        // list.
        const auto list = session().query(m_lists++ % 2 ? lines(patch::ocorrenciaPagarSelect()) : host::custodyReturnListStatement());
        list->open();
        // At most 100 rows are fetched, stopping earlier at the end of the result.
        for (int row = 0; row < 100 && !list->eof(); ++row) list->next();
        list->close();
    }

    const WorkerOptions &m_options;
    QTextStream &m_out;
    host::HostSession m_host;
    std::mt19937 m_random;
    qint64 m_account = 0;
    qint64 m_nextBatch;
    std::vector<qint64> m_imported;
    std::vector<qint64> m_occurrences;
    std::map<qint64, QString> m_lastDescription;
    int m_updates = 0;
    int m_lists = 0;
};

} // namespace

int runWorker(const WorkerOptions &options, QTextStream &out) {
    // Installing the scripted dialogs before the Clerk exists covers its session start as well as
    // every action.
    ui::ScriptedDialogs dialogs;  // the module's messages (a refused import) take their default answer
    ui::ScopedDialogs scoped(dialogs);
    try {
        Clerk clerk(options, out);
        clerk.run();
    } catch (const Error &e) {
        // Only errors from starting the session, reading the account, or escaping an action end
        // the worker with exit code 1. Errors inside actions are reported per action by act.
        out << "ERROR session " << e.message() << '\n';
        return 1;
    }
    out.flush();
    return 0;
}

} // namespace nexor::load
