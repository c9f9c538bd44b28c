/*
 * Runs the host's scripted commands. runCommandLine looks the first argument up in kCommands,
 * hands the remaining arguments to that command's run function, and turns the exceptions it throws
 * into exit codes and messages on err. Each command parses its own options with CommandArguments,
 * opens a session, and writes its result to out. Commands that need the module open it through
 * HostSession; the others use an ErpSession directly. The same parser reads the main window's
 * options, and databasePath supplies the default demo database, creating it on first use, when
 * --db is absent.
 */
#include "host/command_line.h"

#include "core/db/database_error.h"
#include "core/db/date_time.h"
#include "core/db/query.h"
#include "core/errors.h"
#include "core/escaped_controls.h"
#include "core/text.h"
#include "erp/erp_database.h"
#include "erp/erp_schema.h"
#include "erp/erp_session.h"
#include "host/custody_exchange.h"
#include "host/demo_return_file.h"
#include "host/host_session.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <csignal>

namespace nexor::host {

namespace {

constexpr int kPortuguese = 1;  // the language the commands hand to the module

// The arguments of one command: options of the form --name VALUE or --flag, and the
// positional arguments in order. Everything after "--" is positional.
class CommandArguments {
public:
    // valueOptions take a value; flags do not. Anything else beginning with "--" is refused.
    CommandArguments(const QStringList &arguments, const QStringList &valueOptions, const QStringList &flags);

    std::optional<QString> value(const QString &option) const;
    // The value of an option the command cannot do without; throws UsageError when missing.
    QString required(const QString &option) const;
    // The value of such an option as a whole number; throws UsageError when it is none.
    qint64 requiredNumber(const QString &option) const;
    // The value of such an option as an absolute path; throws UsageError when it is missing.
    QString requiredPath(const QString &option) const;
    // The database user of --user, or the ERP's owner when the option is not given.
    QString user() const;
    // Throws UsageError for the first positional argument, when there is one.
    void refusePositional() const;
    bool isSet(const QString &flag) const { return m_flags.contains(flag); }
    const QStringList &positional() const { return m_positional; }

private:
    // One value per value option; the constructor refuses a second occurrence instead of
    // overwriting.
    QHash<QString, QString> m_values;
    // Flags in the order given, repeats included; isSet only tests whether a flag is present.
    QStringList m_flags;
    // Arguments not starting with --, plus everything after a bare --, kept in their original
    // order.
    QStringList m_positional;
};

// One pass over the arguments. For example, with --db as a value option and --role as a flag,
// "--db --role x" gives --db the value "--role" and leaves "x" positional, because a value option
// consumes the following argument unconditionally.
CommandArguments::CommandArguments(const QStringList &arguments, const QStringList &valueOptions, const QStringList &flags) {
    bool onlyPositional = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Once a bare -- has been seen, even words starting with -- are positional, so an SQL
        // statement that begins with -- can still be passed.
        if (onlyPositional || !argument.startsWith(QStringLiteral("--"))) {
            m_positional << argument;
        } else if (argument == QStringLiteral("--")) {
            onlyPositional = true;
        } else if (valueOptions.contains(argument)) {
            // Checked before ++i so the index never runs past the end of the list; the
            // pre-increment also makes the loop skip the value.
            if (i + 1 >= arguments.size()) throw UsageError(QStringLiteral("A opção %1 precisa de um valor").arg(argument));
            if (m_values.contains(argument)) throw UsageError(QStringLiteral("A opção %1 foi informada mais de uma vez").arg(argument));
            m_values.insert(argument, arguments[++i]);
        } else if (flags.contains(argument)) {
            m_flags << argument;
        } else {
            throw UsageError(QStringLiteral("Opção desconhecida: %1").arg(argument));
        }
    }
}

// An absent option gives nullopt rather than an empty string, so an explicitly empty value still
// counts as given.
std::optional<QString> CommandArguments::value(const QString &option) const {
    const auto it = m_values.constFind(option);
    if (it == m_values.constEnd()) return std::nullopt;
    return *it;
}

QString CommandArguments::required(const QString &option) const {
    const auto given = value(option);
    if (!given) throw UsageError(QStringLiteral("Falta a opção %1").arg(option));
    return *given;
}

// Parses the whole value as a base-10 number; text such as "12x", or a number too large for
// qint64, leaves isNumber false and raises UsageError naming both the option and the text.
qint64 CommandArguments::requiredNumber(const QString &option) const {
    const QString given = required(option);
    bool isNumber = false;
    const qint64 number = given.toLongLong(&isNumber);
    if (!isNumber) throw UsageError(QStringLiteral("A opção %1 precisa de um número: %2").arg(option, given));
    return number;
}

// A relative path is resolved against the process's current directory, so callers always get and
// print an absolute path.
QString CommandArguments::requiredPath(const QString &option) const {
    return QFileInfo(required(option)).absoluteFilePath();
}

// An empty --user value is returned as it is; the owner is the default only when the option is
// missing.
QString CommandArguments::user() const {
    return value(QStringLiteral("--user")).value_or(QLatin1String(erp::kOwnerUser));
}

void CommandArguments::refusePositional() const {
    if (!m_positional.isEmpty()) throw UsageError(QStringLiteral("Argumento inesperado: %1").arg(m_positional.front()));
}


// Doubling every backslash keeps the escapes unambiguous: a value holding a backslash followed by
// n is written as two backslashes and n, while a real line break is written as one backslash and
// n.
QString escaped(const QString &text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': result += QStringLiteral("\\\\"); break;
        case u'\t': result += QStringLiteral("\\t"); break;
        case u'\n': result += QStringLiteral("\\n"); break;
        case u'\r': result += QStringLiteral("\\r"); break;
        default: result += c;
        }
    }
    return result;
}

QString fieldText(const db::Field &field) {
    // NULL is handled before the type switch, so it becomes an empty field whatever the column
    // type.
    if (field.isNull()) return QString();
    switch (field.dataType()) {
    case db::FieldType::DateTime:
        return db::fromDayCount(field.asDateTime()).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case db::FieldType::Float:
        return formatNumber(field.asFloat());
    case db::FieldType::Blob:
        // Blobs print only their size, so binary content never reaches the tab-separated output.
        return QStringLiteral("<BLOB %1 bytes>").arg(field.asBytes().size());
    default:
        // Strings and every type not listed above go through escaped, which keeps each row on a
        // single line.
        return escaped(field.asString());
    }
}

// Writes an open query's rows as lines of tab-separated fields under a line of column
// names. NULL is an empty field; dates read dd/mm/yyyy hh:mm:ss; numbers use '.' for
// decimals; tabs, line breaks and backslashes inside values are written as the escapes
// backslash-t, -n, -r and a doubled backslash, so that every row stays one line; large
// binary values show as <BLOB n bytes>.
void printRows(db::Query &query, QTextStream &out) {
    // The header line is written even when the query returns no rows.
    out << query.fieldNames().join(u'\t') << '\n';
    QStringList values;
    for (query.first(); !query.eof(); query.next()) {
        // values is reused across rows; clearing it keeps one row's fields from running into the
        // next.
        values.clear();
        for (int c = 0; c < query.fieldCount(); ++c) values << fieldText(query.field(c));
        out << values.join(u'\t') << '\n';
    }
    // Flushing here puts the rows on out before any later message on err, such as a failure in the
    // next statement.
    out.flush();
}

// Only the exact strings 1, 2 and 3 are accepted, so " 1" and "01" are refused. The result is the
// list index plus one: "2" is found at index 1 and gives language 2.
int languageOf(const QString &text) {
    static const QStringList languages{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    const qsizetype index = languages.indexOf(text);
    if (index < 0) throw UsageError(QStringLiteral("Idioma inválido: %1 (use 1, 2 ou 3)").arg(text));
    return int(index) + 1;
}

// Each command takes its own arguments (after its name). Usage mistakes leave as
// UsageError, failures as nexor::Error, a refusal the module already told as
// nexor::SilentAbort.
int runInitDb(const QStringList &arguments, QTextStream &out, QTextStream &) {
    // --demo is the only flag and there are no value options, so any other word starting with --
    // is a UsageError.
    const CommandArguments args(arguments, {}, {QStringLiteral("--demo")});
    if (args.positional().size() != 1) throw UsageError(QStringLiteral("init-db precisa do nome de um arquivo ou do endereço de um servidor (postgresql://...)"));
    const QString &path = args.positional().front();
    const bool demo = args.isSet(QStringLiteral("--demo"));
    erp::createErpDatabase(path, demo ? erp::DemoData::With : erp::DemoData::Without);
    out << (demo ? QStringLiteral("Banco de dados criado com dados de demonstração: %1") : QStringLiteral("Banco de dados criado: %1")).arg(path)
        << Qt::endl;
    return kSuccess;
}

// The statements run in the order given, all on one session, and each one's output is written
// before the next one starts.
int runSql(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    const QString role = QStringLiteral("--role");
    const CommandArguments args(arguments, {QStringLiteral("--db"), QStringLiteral("--user")}, {role});
    if (args.positional().isEmpty()) throw UsageError(QStringLiteral("sql precisa de pelo menos uma instrução"));
    // Without --db this may first create the demo database and report that on err, before the
    // session opens.
    const QString path = databasePath(args.value(QStringLiteral("--db")), err);
    // The role stays as the user's session has it, unless asked for: then it is enabled with
    // the deployment's password, which never appears on the command line.
    erp::ErpSession session(path, args.user());
    // A false result from enableApplicationRole becomes an Error, so the run exits with kFailure
    // and the message on err.
    if (args.isSet(role) && !session.enableApplicationRole())
        throw Error(QStringLiteral("O usuário %1 não tem o papel NEXOR_USER").arg(session.user()));
    for (const QString &statement : args.positional()) {
        const auto query = session.query(statement);
        query->setUniDirectional(true);
        // A true result from run is treated as a result set and printed as rows; otherwise only
        // the count of affected rows is written.
        if (query->run())
            printRows(*query, out);
        else
            out << query->rowsAffected() << Qt::endl;
    }
    return kSuccess;
}

int runRemessa(const QStringList &arguments, QTextStream &out, QTextStream &) {
    const QString db = QStringLiteral("--db");
    const QString batch = QStringLiteral("--batch");
    const QString output = QStringLiteral("--out");
    const QString user = QStringLiteral("--user");
    const CommandArguments args(arguments, {db, batch, output, user}, {});
    // All options are checked before any session opens, so a usage mistake never touches the
    // database.
    args.refusePositional();
    const QString databasePath = args.required(db);
    const qint64 batchId = args.requiredNumber(batch);
    const QString outputPath = args.requiredPath(output);

    // Every scripted command hands the module kPortuguese; --language is read only for the main
    // window.
    HostSession host(databasePath, args.user(), kPortuguese);
    CustodyRemittanceDatasets remittance(host.session());
    remittance.openOnBatch(batchId);
    remittance.setOutputPath(outputPath);
    host.start();
    CustodyRemittanceExport(host.module()).run(remittance);
    // The absolute path from requiredPath is printed, not the text the user typed.
    out << QStringLiteral("Arquivo de remessa gravado: %1").arg(escapedControls(outputPath)) << Qt::endl;
    return kSuccess;
}

int runRetorno(const QStringList &arguments, QTextStream &out, QTextStream &) {
    const QString db = QStringLiteral("--db");
    const QString account = QStringLiteral("--account");
    const QString file = QStringLiteral("--file");
    const QString user = QStringLiteral("--user");
    const CommandArguments args(arguments, {db, account, file, user}, {});
    args.refusePositional();
    const QString databasePath = args.required(db);
    const qint64 accountId = args.requiredNumber(account);
    const QString filePath = args.requiredPath(file);

    HostSession host(databasePath, args.user(), kPortuguese);
    CustodyReturnDatasets returned(host.session());
    host.start();
    const CustodyReturnResult result = CustodyReturnImport(host.session(), host.module()).run(returned, accountId, filePath);
    // Key=value lines let a script read the new return record's id and its item count.
    out << QStringLiteral("ID_CUSTODIA_CHEQUE_RETORNO=%1\nITENS=%2").arg(result.id).arg(result.items) << Qt::endl;
    return kSuccess;
}

int runDemoRetorno(const QStringList &arguments, QTextStream &out, QTextStream &) {
    const QString db = QStringLiteral("--db");
    const QString batch = QStringLiteral("--batch");
    const QString output = QStringLiteral("--out");
    const CommandArguments args(arguments, {db, batch, output}, {});
    args.refusePositional();
    const QString databasePath = args.required(db);
    const qint64 batchId = args.requiredNumber(batch);
    const QString outputPath = args.requiredPath(output);

    // Works on the ERP owner's session without HostSession, so no module is loaded, and there is
    // no --user option.
    erp::ErpSession session(databasePath, QLatin1String(erp::kOwnerUser));
    const int cheques = writeDemoReturnFile(session, batchId, outputPath);
    out << QStringLiteral("Arquivo de retorno gravado: %1\nCHEQUES=%2").arg(escapedControls(outputPath)).arg(cheques) << Qt::endl;
    return kSuccess;
}

// A command's name as typed, and the function that runs it on the arguments after that name.
struct Command {
    const char *name;
    int (*run)(const QStringList &arguments, QTextStream &out, QTextStream &err);
};

// findCommand searches this table in order and the first match wins, so each name should appear
// only once.
constexpr Command kCommands[] = {
    {"init-db", runInitDb},
    {"sql", runSql},
    {"remessa", runRemessa},
    {"retorno", runRetorno},
    {"demo-retorno", runDemoRetorno},
};

// Exact, case-sensitive comparison; an unknown name gives nullptr, which runCommandLine reports
// along with the usage text.
const Command *findCommand(const QString &name) {
    for (const Command &command : kCommands)
        if (name == QLatin1String(command.name)) return &command;
    return nullptr;
}

} // namespace

// An empty list means the main window. A first argument that does not start with -- is taken as a
// command name, even an unknown one, and --help is also sent to the command line so that usage is
// printed. For example, "--db x" opens the main window and "sql" runs a command.
bool isCommandLine(const QStringList &arguments) {
    if (arguments.isEmpty()) return false;
    const QString &first = arguments.front();
    return !first.startsWith(QStringLiteral("--")) || first == QStringLiteral("--help");
}

int runCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    // Past the system's file-size limit a write then fails with its reason, which the command
    // reports, instead of the signal ending the process with a file half written.
    std::signal(SIGXFSZ, SIG_IGN);
    // Created before any command runs and kept until the function returns, so every box shown
    // during the run becomes a line on err.
    const CommandLineDialogs dialogs(err);
    if (arguments.isEmpty() || arguments.front() == QStringLiteral("help") || arguments.front() == QStringLiteral("--help")) {
        out << usageText();
        // A bare invocation is a usage failure (exit 2), while an explicit help request succeeds
        // (exit 0); both print the usage on out.
        return arguments.isEmpty() ? kUsageFailure : kSuccess;
    }
    const Command *command = findCommand(arguments.front());
    if (!command) {
        // Unlike help, an unknown command writes the usage to err and exits with kUsageFailure.
        err << QStringLiteral("Comando desconhecido: %1").arg(arguments.front()) << '\n' << usageText();
        return kUsageFailure;
    }
    try {
        // mid(1) drops the command name, so each command parses only its own arguments.
        return command->run(arguments.mid(1), out, err);
    } catch (const UsageError &e) {
        err << e.message() << '\n' << usageText();
        return kUsageFailure;
    } catch (const Error &e) {
        // out is flushed first so results already produced, such as rows from earlier sql
        // statements, appear before the error message.
        out.flush();
        err << e.message() << Qt::endl;
        return kFailure;
    } catch (const SilentAbort &) {
        // Nothing is written here; only the exit code shows the failure.
        return kFailure;
    }
}

const QString &usageText() {
    // Built once on the first call and returned by reference, so every caller shares the same
    // string.
    static const QString text = QStringLiteral(
        "Uso:\n"
        "  nexor-host [--db ARQUIVO] [--user USUARIO] [--language 1|2|3]\n"
        "      abre a janela principal numa sessão do usuário (padrão NEXOR) com o módulo\n"
        "      carregado; --language é o idioma passado ao módulo (padrão 1)\n"
        "  nexor-host init-db ARQUIVO [--demo]\n"
        "      cria um banco de dados do ERP vazio (com --demo, com dados de demonstração)\n"
        "  nexor-host sql [--db ARQUIVO] [--user USUARIO] [--role] INSTRUCAO...\n"
        "      executa as instruções em ordem numa sessão; uma consulta lista suas linhas\n"
        "      separadas por tabulação sob os nomes das colunas; as demais mostram quantas\n"
        "      linhas alteraram; --role habilita o papel NEXOR_USER com a senha configurada\n"
        "  nexor-host remessa --db ARQUIVO --batch LOTE --out CAMINHO [--user USUARIO]\n"
        "      grava pelo módulo o arquivo de remessa de custódia de cheques do lote\n"
        "  nexor-host retorno --db ARQUIVO --account CONTA --file CAMINHO [--user USUARIO]\n"
        "      importa pelo módulo, numa transação, o arquivo de retorno de custódia da conta\n"
        "      corrente (SEQUENCIAL_CONTA_CORRENTE); mostra ID_CUSTODIA_CHEQUE_RETORNO=id e ITENS=n\n"
        "  nexor-host demo-retorno --db ARQUIVO --batch LOTE --out CAMINHO\n"
        "      grava o arquivo de retorno que o banco mandaria para o lote, para testar o retorno\n"
        "Sem --db, a janela principal e sql usam o banco de demonstração da pasta de dados do\n"
        "usuário, criado no primeiro uso. ARQUIVO pode ser também o endereço de um banco de\n"
        "dados num servidor PostgreSQL (postgresql://...); --user entra então no servidor\n"
        "com o papel do usuário (o nome em minúsculas).\n");
    return text;
}

MainWindowOptions parseMainWindowOptions(const QStringList &arguments) {
    const QString db = QStringLiteral("--db");
    const QString user = QStringLiteral("--user");
    const QString language = QStringLiteral("--language");
    // --help is not in either list, so if it ever reached this function it would be refused as an
    // unknown option.
    const CommandArguments args(arguments, {db, user, language}, {});
    args.refusePositional();
    MainWindowOptions options;
    options.database = args.value(db);
    options.user = args.user();
    // The language stays 1 unless --language is given; an invalid value throws UsageError through
    // languageOf.
    if (const auto given = args.value(language)) options.language = languageOf(*given);
    return options;
}

QString defaultDatabasePath() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("nexor/demo.db"));
}

QString databasePath(const std::optional<QString> &given, QTextStream &err) {
    // A given --db is returned untouched, without any check that it exists; only the default path
    // is ever created, and an existing default file is reused as it is.
    if (given) return *given;
    const QString path = defaultDatabasePath();
    if (QFileInfo::exists(path)) return path;
    // mkpath also succeeds when the folder already exists, so FileError is thrown only when the
    // folder cannot be made.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw FileError(QStringLiteral("Não foi possível criar a pasta de %1").arg(path));
    erp::createErpDatabase(path, erp::DemoData::With);
    err << QStringLiteral("Banco de dados de demonstração criado em %1").arg(path) << Qt::endl;
    return path;
}

} // namespace nexor::host
