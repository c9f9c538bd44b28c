#pragma once

#include "core/db/date_time.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace nexor::db {
class Query;
}

namespace nexor::patch {

// The small database routines that the module's windows and file handlers share. Each runs
// one statement on its own query on "Data_Base" and keeps nothing between calls. Table,
// column, key, condition and sequence names are fixed texts of the callers, never typed by a
// user; values from data travel as bound parameters.

// The server's current date and time.
db::DateTime GetDataServidor();

// The session's current company code (an integer; a null reads as 0).
QVariant GetEmpresaAtual();

// The company's name in upper case (a to z only); "<Todas>" for a code not above 0, without
// asking the database; the empty text when no company has that code.
QString GetNomeEmpresa(double codigoEmpresa);

// The current company's logo, or nothing when it has none or it is no readable bitmap.
// Never raises.
std::optional<QImage> GetLogotipoEmpresa();

// The next value of the sequence; any failure becomes "Sequence <name> não existe!".
double GetProximoSequencial(const QString &sequencia);

// The column of the first row whose key column equals the key (compared as text), with an
// optional extra condition; Null when there is none.
QVariant GetValorCampo(const QString &tabela, const QString &campo, const QString &campoChave,
                       const QString &condicaoExtra, const QVariant &valorChave);

// A column of the ERP's configuration row; Null when the table is empty.
QVariant GetConfiguracao(const QString &campo);

// Whether the current record of the query holds changes not yet written.
bool RegistroModificado(db::Query *query);

// Reads and deletes the host's hand-over rows: "name=value" lines, each followed by CR LF,
// in the order of n_value.
QString LeParametrosSessao();

// The statements the routines above send, as lines, exactly as they send them.
QStringList GetDataServidorSql();
QStringList GetEmpresaAtualSql();
QStringList GetNomeEmpresaSql();  // :empresa
QStringList GetLogotipoEmpresaSql();
QStringList GetProximoSequencialSql(const QString &sequencia);
QStringList GetValorCampoSql(const QString &tabela, const QString &campo, const QString &campoChave,
                             const QString &condicaoExtra);  // :1, the key as text
QStringList GetConfiguracaoSql(const QString &campo);
QStringList LeParametrosSessaoSql();
QStringList ApagaParametrosSessaoSql();

} // namespace nexor::patch
