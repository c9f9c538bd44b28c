/*
 * Builds every exception of the server engine. Driver faults come from a wording table indexed by
 * Fault, and server errors are recast into the ERP's ORA- texts. throwServerError first decides
 * whether the connection is gone, which yields the caller's lost fault. Otherwise it gathers the
 * result's diagnostic fields into ServerErrorFields, and oracleText maps their SQLSTATE and names
 * to a code and wording, falling back to the server's own message.
 */
#include "core/db/postgres/server_errors.h"

#include <QRegularExpression>
#include <iterator>
#include <libpq-fe.h>

namespace nexor::db::postgres {

namespace {

struct FaultText {
    Fault fault;
    const char *wording;
};

// Indexed directly by the Fault value in fail, so the order of entries must match the enum's. The
// static_assert below enforces it.
constexpr FaultText kFaults[] = {
    {Fault::ParameterWithoutValue, "Parâmetro '%1' sem valor"},
    {Fault::NoServerName, "Parâmetro SERVER NAME não informado: não há banco de dados para conectar"},
    {Fault::NotAServerUri, "SERVER NAME não é o endereço de um servidor PostgreSQL (postgresql://...): %1"},
    {Fault::CannotConnect, "Não foi possível conectar ao servidor de banco de dados: %1"},
    {Fault::ConnectionLost, "A conexão com o servidor de banco de dados foi perdida: %1. Conecte-se de novo ao banco de dados"},
    {Fault::ConnectionLostReconnects,
     "A conexão com o servidor de banco de dados foi perdida: %1. O que não tinha sido gravado foi desfeito pelo servidor; "
     "a próxima operação conecta de novo"},
    {Fault::TransactionLost,
     "A conexão com o servidor de banco de dados foi perdida durante a transação: nada dela foi gravado. "
     "A próxima operação conecta de novo; faça a operação outra vez"},
    {Fault::CannotReconnect,
     "A conexão com o servidor de banco de dados foi perdida e não pôde ser refeita: %1. Verifique se o servidor está no ar "
     "e tente de novo"},
    {Fault::InvalidSession, "Sessão de banco de dados inválida"},
    {Fault::ConnectionClosed, "Conexão com o banco de dados fechada"},
    {Fault::TransactionActive, "Já existe uma transação ativa"},
};

constexpr bool listedInOrder() {
    for (size_t i = 0; i < std::size(kFaults); ++i)
        if (static_cast<size_t>(kFaults[i].fault) != i) return false;
    return true;
}
static_assert(listedInOrder(), "kFaults lists every fault in the order of the enum");

// A missing result or field gives an empty string, so callers test isEmpty rather than null.
QString field(const pg_result *result, int code) {
    const char *value = result ? PQresultErrorField(result, code) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

QString upperName(const QString &name) { return name.toUpper(); }

// "SCHEMA.TABLE" of the error, or empty.
QString qualifiedTable(const ServerErrorFields &e) {
    if (e.table.isEmpty()) return {};
    return e.schema.isEmpty() ? upperName(e.table) : upperName(e.schema) + u'.' + upperName(e.table);
}

// The columns of a key named in the detail, "Key (a, b)=(...)": only the names, never the
// values, which may be anyone's data.
QStringList keyColumns(const QString &detail) {
    // For a detail such as Key (a, "b")=(1, 2) this takes the text between the first '(' and
    // ")=(", splits it on commas and strips quotes and spaces, giving a and b. A detail without
    // that shape gives no columns.
    const qsizetype open = detail.indexOf(u'(');
    const qsizetype close = detail.indexOf(QStringLiteral(")=("));
    if (open < 0 || close <= open) return {};
    QStringList columns;
    for (const QString &c : detail.mid(open + 1, close - open - 1).split(u','))
        columns << c.trimmed().remove(u'"');
    return columns;
}

// What the embedded engine names in a violated constraint: TABLE.COLUMN for each column,
// or the constraint when the columns are not known.
QString violatedObject(const ServerErrorFields &e) {
    const QString table = qualifiedTable(e);
    // A column the server names is used alone. Otherwise the key's columns are taken from the
    // detail.
    QStringList columns = e.column.isEmpty() ? keyColumns(e.detail) : QStringList{e.column};
    // For example, schema app, table item and a key on code give APP.ITEM.CODE. Without a table,
    // the schema-qualified constraint is used, and without a constraint the table alone, which may
    // be empty.
    if (!table.isEmpty() && !columns.isEmpty()) {
        for (QString &c : columns) c = table + u'.' + upperName(c);
        return columns.join(QStringLiteral(", "));
    }
    const QString schema = upperName(e.schema);
    if (e.constraint.isEmpty()) return table;
    return schema.isEmpty() ? upperName(e.constraint) : schema + u'.' + upperName(e.constraint);
}

// The name a "... "name" does not exist" message quotes, upper-cased as Oracle names it.
QString quotedName(const QString &message) {
    // Only the first double-quoted text counts. A message without quotes gives an empty name.
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    const QRegularExpressionMatch m = quoted.match(message);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

bool startsWithOracleCode(const QString &message) {
    // Matches ORA- or PLS-, five digits and ": " at the very start.
    static const QRegularExpression code(QStringLiteral("^(ORA|PLS)-\\d{5}: "));
    return code.match(message).hasMatch();
}

} // namespace

// Only wordings with %1 take the detail. Others ignore it, so passing one to them is harmless.
void fail(Fault fault, const QString &detail) {
    QString message = QString::fromUtf8(kFaults[static_cast<int>(fault)].wording);
    if (message.contains(QStringLiteral("%1"))) message = message.arg(detail);
    throw DatabaseError(message);
}

QString oracleText(const ServerErrorFields &e, StatementKind kind) {
    // A routine's own error (RAISE_APPLICATION_ERROR) and any text already in the ERP's form
    // keep their number and wording.
    if (startsWithOracleCode(e.message)) return e.message;
    const QString &s = e.sqlState;
    if (s == QLatin1String("23505")) return QStringLiteral("ORA-00001: unique constraint (%1) violated").arg(violatedObject(e));
    if (s == QLatin1String("23502")) return QStringLiteral("ORA-01400: cannot insert NULL into (%1)").arg(violatedObject(e));
    if (s == QLatin1String("23514")) return QStringLiteral("ORA-02290: check constraint (%1) violated").arg(violatedObject(e));
    if (s == QLatin1String("23503")) {
        // A foreign-key error from a DELETE, or one whose server message begins "update or
        // delete", means rows still refer to the one being removed. Any other means the referenced
        // row is missing.
        const bool childFound = kind == StatementKind::Delete || e.message.startsWith(QLatin1String("update or delete"));
        return childFound ? QStringLiteral("ORA-02292: integrity constraint violated - child record found")
                          : QStringLiteral("ORA-02291: integrity constraint violated - parent key not found");
    }
    if (s == QLatin1String("42501")) return QStringLiteral("ORA-01031: insufficient privileges");
    if (s == QLatin1String("22012")) return QStringLiteral("ORA-01476: divisor is equal to zero");
    if (s == QLatin1String("42P01")) return QStringLiteral("ORA-00942: table or view does not exist");
    if (s == QLatin1String("42703")) return QStringLiteral("ORA-00904: %1: invalid identifier").arg(quotedName(e.message));
    if (s == QLatin1String("22001")) return QStringLiteral("ORA-12899: value too large for column");
    if (s == QLatin1String("22003")) return QStringLiteral("ORA-01438: value larger than specified precision allowed for this column");
    if (s == QLatin1String("21000")) return QStringLiteral("ORA-01427: single-row subquery returns more than one row");
    // This code also covers other bad input text, so only messages naming a numeric type become an
    // invalid-number error.
    if (s == QLatin1String("22P02") && (e.message.contains(QLatin1String("numeric")) || e.message.contains(QLatin1String("integer")) ||
                                        e.message.contains(QLatin1String("double precision"))))
        return QStringLiteral("ORA-01722: invalid number");
    if (s == QLatin1String("40P01")) return QStringLiteral("ORA-00060: deadlock detected while waiting for resource");
    if (s == QLatin1String("55P03"))
        return QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    if (s == QLatin1String("57014")) return QStringLiteral("ORA-01013: user requested cancel of current operation");
    // Codes not listed keep the server's own primary message.
    return e.message;
}

void throwServerError(pg_conn *conn, const pg_result *result, StatementKind kind, Fault lost) {
    // A null connection, or one libpq reports as bad, is a lost connection whatever the result
    // says, and fails with the caller's lost fault.
    if (!conn || PQstatus(conn) == CONNECTION_BAD) {
        QString reason = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QString();
        // libpq's text is several lines ("server closed the connection unexpectedly\n\tThis probably means...").
        reason = reason.section(u'\n', 0, 0).trimmed();
        // For example, "server closed the connection unexpectedly." becomes "server closed the
        // connection unexpectedly" before it is put into the wording.
        if (reason.endsWith(u'.')) reason.chop(1);
        fail(lost, reason.isEmpty() ? QStringLiteral("sem resposta do servidor") : reason);
    }
    ServerErrorFields e;
    e.sqlState = field(result, PG_DIAG_SQLSTATE);
    e.message = field(result, PG_DIAG_MESSAGE_PRIMARY);
    // The primary field can be missing for errors libpq makes itself. The result's full message is
    // tried, then the connection's.
    if (e.message.isEmpty()) e.message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn)).trimmed();
    if (e.message.isEmpty()) e.message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    e.detail = field(result, PG_DIAG_MESSAGE_DETAIL);
    e.schema = field(result, PG_DIAG_SCHEMA_NAME);
    e.table = field(result, PG_DIAG_TABLE_NAME);
    e.column = field(result, PG_DIAG_COLUMN_NAME);
    e.constraint = field(result, PG_DIAG_CONSTRAINT_NAME);
    // A session the server ended (an administrator, a restart) is a lost connection too.
    if (e.sqlState.startsWith(QLatin1String("57P")) || e.sqlState.startsWith(QLatin1String("08")))
        fail(lost, e.message);
    throw DatabaseError(oracleText(e, kind));
}

} // namespace nexor::db::postgres
