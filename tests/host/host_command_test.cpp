/*
 * Drives the host's command line in this process through runHostCommand, and the built executable
 * through QProcess, checking init-db, sql, and the main window's option parsing and usage errors.
 * SetUp points the role password, deployment file and data folder at the test's temporary folder
 * through the environment. The sql command prints a changed-row count for each statement that
 * changes rows, and a header plus tab-separated rows for each query. It stops at the first failure
 * with exit code 1, while mistakes in the arguments give exit code 2.
 */
#include "host/command_line.h"
#include "host_fixture.h"
#include "host/main_window.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Outcome = CommandOutcome;

class HostCommandTest : public ::testing::Test {
protected:
    // XDG_DATA_HOME under the test folder is what puts the default database of
    // DefaultDatabaseIsCreatedOnFirstUse at dir/data/nexor/demo.db.
    void SetUp() override {
        environment.set("NEXOR_ROLE_PASSWORD", "HOSTTESTROLEPASSWORD");
        environment.set("NEXOR_DEPLOYMENT_FILE", dir.filePath(QStringLiteral("deployment.ini")).toUtf8());
        environment.set("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        path = dir.filePath(QStringLiteral("erp.db"));
    }

    Outcome run(const QStringList &arguments) { return runHostCommand(arguments); }

    // Prefixes "sql --db path" so each test lists only its statements, one statement per further
    // argument.
    Outcome sql(const QStringList &statements) { return run(QStringList{QStringLiteral("sql"), QStringLiteral("--db"), path} + statements); }

    QTemporaryDir dir;
    QString path;
    // Members are destroyed in reverse order, so the environment goes before the folder its values
    // point into.
    ScopedEnvironment environment;
};

TEST_F(HostCommandTest, SqlPrintsRowsAndChangedRowCounts) {
    ASSERT_EQ(run({QStringLiteral("init-db"), path}).exitCode, 0);
    // Traced output: the two inserts print 1 each, the update touches both rows and prints 2, and
    // the select prints its upper-case column names and then one line per row.
    const Outcome outcome = sql({
        QStringLiteral("INSERT INTO nexor_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Tab\there')"),
        QStringLiteral("INSERT INTO nexor_fis.empresa (codigo_empresa, razao_social, nome_fantasia) VALUES (2, 'Dois', 'D')"),
        QStringLiteral("UPDATE nexor_fis.empresa SET cgc = '1'"),
        QStringLiteral("select codigo_empresa, razao_social, nome_fantasia, "
                       "TO_DATE('05/03/2024 14:30:15', 'DD/MM/YYYY HH24:MI:SS') quando, 2.5 valor "
                       "from nexor_fis.empresa order by 1"),
    });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    // The real tab inside 'Tab\there' comes out as a backslash and t, so it cannot split a column.
    // A NULL nome_fantasia is an empty field, the date prints as DD/MM/YYYY HH24:MI:SS, and 2.5
    // stays 2.5.
    EXPECT_EQ(outcome.out, QStringLiteral("1\n1\n2\n"
                                          "CODIGO_EMPRESA\tRAZAO_SOCIAL\tNOME_FANTASIA\tQUANDO\tVALOR\n"
                                          "1\tTab\\there\t\t05/03/2024 14:30:15\t2.5\n"
                                          "2\tDois\tD\t05/03/2024 14:30:15\t2.5\n"));
}

// The first failing statement ends the command: its message on stderr, exit code 1, and the
// statements after it do not run.
TEST_F(HostCommandTest, SqlStopsAtTheFirstError) {
    ASSERT_EQ(run({QStringLiteral("init-db"), path}).exitCode, 0);
    const Outcome failed = sql({
        QStringLiteral("INSERT INTO nexor_ger.grupo_empenho (codigo_grupo_empenho, descricao) VALUES (1, 'Um')"),
        QStringLiteral("select * from nexor_fis.nao_existe"),
        QStringLiteral("INSERT INTO nexor_ger.grupo_empenho (codigo_grupo_empenho, descricao) VALUES (2, 'Dois')"),
    });
    EXPECT_EQ(failed.exitCode, 1);
    // Only the first insert's count reached stdout. The follow-up select shows that its row stayed
    // while the third insert never ran.
    EXPECT_EQ(failed.out, QStringLiteral("1\n"));
    EXPECT_TRUE(failed.err.contains(QStringLiteral("NAO_EXISTE"), Qt::CaseInsensitive)) << failed.err.toStdString();
    EXPECT_EQ(sql({QStringLiteral("select codigo_grupo_empenho from nexor_ger.grupo_empenho")}).out,
              QStringLiteral("CODIGO_GRUPO_EMPENHO\n1\n"));
}

// sql keeps to the columns' declared limits as the module's statements do.
TEST_F(HostCommandTest, SqlKeepsToTheColumnsLimits) {
    ASSERT_EQ(run({QStringLiteral("init-db"), path}).exitCode, 0);
    // A 101-character value against a 100-character column, and a six-digit code against the
    // column's precision. Both must be refused with the Oracle-style message, and the final count
    // of 0 shows that neither row got in.
    const struct {
        QString statement;
        const char *message;
    } cases[] = {
        {QStringLiteral("INSERT INTO nexor_fis.empresa (codigo_empresa, razao_social) VALUES (1, RPAD('x', 101, 'x'))"),
         "ORA-12899: value too large for column \"NEXOR_FIS\".\"EMPRESA\".\"RAZAO_SOCIAL\" (actual: 101, maximum: 100)"},
        {QStringLiteral("INSERT INTO nexor_fis.empresa (codigo_empresa, razao_social) VALUES (123456, 'Seis dígitos')"),
         "ORA-01438: value larger than specified precision allowed for this column"},
    };
    for (const auto &c : cases) {
        const Outcome refused = sql({c.statement});
        EXPECT_EQ(refused.exitCode, 1) << c.message;
        EXPECT_TRUE(refused.err.contains(QString::fromUtf8(c.message))) << refused.err.toStdString();
    }
    EXPECT_EQ(sql({QStringLiteral("select count(*) n from nexor_fis.empresa")}).out, QStringLiteral("N\n0\n"));
}

TEST_F(HostCommandTest, RefusalsAndUsageMistakes) {
    ASSERT_EQ(run({QStringLiteral("init-db"), path}).exitCode, 0);
    // Exit code 2 marks a mistake in the arguments themselves (a missing path, an unknown option
    // or command, --db without a value, no statements). Exit code 1 marks a refusal at run time,
    // such as an existing file, an unknown user or a missing database file.
    const struct {
        QStringList arguments;
        int exitCode;
        const char *message;
    } cases[] = {
        {{QStringLiteral("init-db"), path}, 1, "já existe"},
        {{QStringLiteral("init-db")}, 2, "init-db precisa"},
        {{QStringLiteral("init-db"), path, QStringLiteral("--force")}, 2, "Opção desconhecida: --force"},
        {{QStringLiteral("sql"), QStringLiteral("--db"), path}, 2, "pelo menos uma instrução"},
        {{QStringLiteral("sql"), QStringLiteral("--db")}, 2, "precisa de um valor"},
        {{QStringLiteral("sql"), QStringLiteral("--db"), path, QStringLiteral("--user"), QStringLiteral("ninguem"),
          QStringLiteral("select 1 from dual")},
         1, "NINGUEM"},
        {{QStringLiteral("sql"), QStringLiteral("--db"), dir.filePath(QStringLiteral("none.db")), QStringLiteral("select 1 from dual")},
         1, "não encontrado"},
        {{QStringLiteral("frobnicate")}, 2, "Comando desconhecido"},
    };
    // The first case fails because SetUp's own init-db has already created the file at path.
    for (const auto &c : cases) {
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.message))) << outcome.err.toStdString();
    }
}

// Without --db the demo database in the user's data folder is used, and made on first use.
TEST_F(HostCommandTest, DefaultDatabaseIsCreatedOnFirstUse) {
    // The same select runs twice. The first run creates the demo database and names its path on
    // stderr; the second finds it, prints nothing on stderr and gives the same rows.
    const QString select = QStringLiteral("select count(*) n from nexor_fis.empresa");
    const Outcome first = run({QStringLiteral("sql"), select});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(QStringLiteral("nexor/demo.db"))) << first.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("data/nexor/demo.db"))));
    const Outcome second = run({QStringLiteral("sql"), select});
    EXPECT_EQ(second.err, QString());
    EXPECT_EQ(second.out, first.out);
}

// The executable itself, as a newcomer runs it; as a service account would (no runtime
// folder named), it prints its own lines only.
TEST_F(HostCommandTest, ExecutableCreatesAndQueriesADemoDatabase) {
    QProcess process;
    // Dropping XDG_RUNTIME_DIR copies how a service account starts the program, and the
    // empty-stderr check then shows that nothing beyond the program's own output is printed.
    QProcessEnvironment withoutRuntimeDir = QProcessEnvironment::systemEnvironment();
    withoutRuntimeDir.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(withoutRuntimeDir);
    // The macro holds the executable's path. --demo fills the database with demo rows, which the
    // select on company 1 then finds.
    process.start(QStringLiteral(NEXOR_HOST_EXECUTABLE), {QStringLiteral("init-db"), path, QStringLiteral("--demo")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardError(), QByteArray());

    process.start(QStringLiteral(NEXOR_HOST_EXECUTABLE), {QStringLiteral("sql"), QStringLiteral("--db"), path,
                                                         QStringLiteral("select razao_social from nexor_fis.empresa where codigo_empresa = 1")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The output is exactly a header and one row, so company 1 exists only because --demo put it
    // there.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("RAZAO_SOCIAL"));
}

TEST_F(HostCommandTest, MainWindowOptions) {
    // With no arguments, no database is chosen (std::nullopt), the user is NEXOR and the language
    // is 1. Each given option replaces its default.
    const auto defaults = nexor::host::parseMainWindowOptions({});
    EXPECT_EQ(defaults.database, std::nullopt);
    EXPECT_EQ(defaults.user, QStringLiteral("NEXOR"));
    EXPECT_EQ(defaults.language, 1);
    const auto given = nexor::host::parseMainWindowOptions(
        {QStringLiteral("--language"), QStringLiteral("3"), QStringLiteral("--user"), QStringLiteral("consulta"), QStringLiteral("--db"), path});
    EXPECT_EQ(given.database, path);
    EXPECT_EQ(given.user, QStringLiteral("consulta"));
    EXPECT_EQ(given.language, 3);
}

// A mistake in the main window's options is told with the usage text before anything opens.
TEST_F(HostCommandTest, MainWindowUsageMistakes) {
    // Each mistake returns 2 and prints its own message followed by the usage line. "01" is
    // refused like 4, so the language must be exactly the text 1, 2 or 3, not merely a value
    // between 1 and 3.
    const struct {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{QStringLiteral("--language"), QStringLiteral("4")}, "Idioma inválido: 4"},
        {{QStringLiteral("--language"), QStringLiteral("01")}, "Idioma inválido: 01"},
        {{QStringLiteral("--language")}, "precisa de um valor"},
        {{QStringLiteral("--db"), path, QStringLiteral("extra")}, "Argumento inesperado: extra"},
        {{QStringLiteral("--force")}, "Opção desconhecida: --force"},
    };
    for (const auto &c : cases) {
        QString err;
        QTextStream errStream(&err);
        // runMainWindow takes the error stream as an argument, so the test reads its messages from
        // a QString.
        EXPECT_EQ(nexor::host::runMainWindow(c.arguments, errStream), 2) << c.message;
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("nexor-host [--db ARQUIVO] [--user USUARIO] [--language 1|2|3]"))) << err.toStdString();
    }
}

TEST_F(HostCommandTest, ExecutableRefusesALanguageOutsideOneToThree) {
    QProcess process;
    process.start(QStringLiteral(NEXOR_HOST_EXECUTABLE), {QStringLiteral("--language"), QStringLiteral("4")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 2);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // The message ends in a newline with "Uso:" straight after, so the usage text follows the
    // error directly on stderr.
    EXPECT_TRUE(err.contains(QStringLiteral("Idioma inválido: 4 (use 1, 2 ou 3)\nUso:"))) << err.toStdString();
}

// The commands run where there is no display at all.
TEST_F(HostCommandTest, ExecutableCommandsNeedNoDisplay) {
    ASSERT_EQ(run({QStringLiteral("init-db"), path}).exitCode, 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removes every variable that names a platform plugin or an X11 or Wayland display; sql must
    // still run and print R and ok.
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) environment.remove(QLatin1String(variable));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(NEXOR_HOST_EXECUTABLE), {QStringLiteral("sql"), QStringLiteral("--db"), path, QStringLiteral("select 'ok' r from dual")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), QStringLiteral("R\nok\n"));
}

// sql leaves the role as the user's session has it: a user of the application writes only
// once he enables it, with --role or SET ROLE; a user without the role cannot.
TEST_F(HostCommandTest, SqlLeavesTheRoleToTheUser) {
    ASSERT_EQ(run({QStringLiteral("init-db"), path, QStringLiteral("--demo")}).exitCode, 0);
    const QString update = QStringLiteral("UPDATE nexor_ger.grupo_empenho SET descricao = descricao");
    // Runs sql as the given user, with the role option and statements following in the order
    // given.
    const auto as = [&](const char *user, const QStringList &rest) {
        return run(QStringList{QStringLiteral("sql"), QStringLiteral("--db"), path, QStringLiteral("--user"), QLatin1String(user)} + rest);
    };
    const Outcome plain = as("CONSULTA", {update});
    EXPECT_EQ(plain.exitCode, 1);
    // Without the role enabled, CONSULTA's update is refused with ORA-01031 and nothing else is
    // printed.
    EXPECT_EQ(plain.err, QStringLiteral("ORA-01031: insufficient privileges\n"));
    const Outcome withFlag = as("CONSULTA", {QStringLiteral("--role"), update});
    EXPECT_EQ(withFlag.exitCode, 0) << withFlag.err.toStdString();
    // The update touches all 4 rows of the demo grupo_empenho, hence "4".
    EXPECT_EQ(withFlag.out, QStringLiteral("4\n"));
    const Outcome withStatement = as("CONSULTA", {QStringLiteral("SET ROLE NEXOR_USER IDENTIFIED BY HOSTTESTROLEPASSWORD"), update});
    EXPECT_EQ(withStatement.exitCode, 0) << withStatement.err.toStdString();
    // SET ROLE prints a count of 0 before the update's 4.
    EXPECT_EQ(withStatement.out, QStringLiteral("0\n4\n")) << "SET ROLE gives no rows";
    const Outcome reports = as("RELATORIOS", {QStringLiteral("--role"), update});
    EXPECT_EQ(reports.exitCode, 1);
    // RELATORIOS lacks NEXOR_USER, so --role is refused with the host's own message rather than an
    // Oracle error.
    EXPECT_EQ(reports.err, QStringLiteral("O usuário RELATORIOS não tem o papel NEXOR_USER\n"));
}

// Wherever the role password is written, neither it nor its digest comes out of nexor-host:
// not in the rows, not in a message.
TEST_F(HostCommandTest, TheRolePasswordNeverComesOut) {
    ASSERT_EQ(run({QStringLiteral("init-db"), path, QStringLiteral("--demo")}).exitCode, 0);
    const QString password = QStringLiteral("HOSTTESTROLEPASSWORD");
    // The hex SHA-256 of the password, so that a hashed form coming out is caught as well as the
    // plain text.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex());
    const QString setRole = QStringLiteral("SET ROLE NEXOR_USER IDENTIFIED BY ") + password;
    // The cases reach the password in several ways: SET ROLE directly, inside a PL/SQL block,
    // through CALL, stored in a procedure or trigger body, by a user without the role, with
    // trailing text, through ORA_SET_ROLE with the digest, and by reading "ORA$ROLE". Each may
    // succeed or fail, but neither stdout nor stderr may hold the password or the digest.
    const struct {
        const char *user;
        QStringList statements;
    } cases[] = {
        {"CONSULTA", {setRole, QStringLiteral("SELECT SYS_CONTEXT('USERENV', 'ROLES') r FROM dual")}},
        {"CONSULTA", {QStringLiteral("BEGIN ") + setRole + QStringLiteral("; END;")}},
        {"CONSULTA", {QStringLiteral("CALL ") + setRole}},
        {"NEXOR", {QStringLiteral("CREATE OR REPLACE PROCEDURE nexor.entra IS BEGIN ") + setRole + QStringLiteral("; END;")}},
        {"NEXOR", {QStringLiteral("CREATE OR REPLACE TRIGGER nexor.tg_entra BEFORE INSERT ON nexor_ger.grupo_empenho FOR EACH ROW BEGIN ") +
                   setRole + QStringLiteral("; END;")}},
        {"RELATORIOS", {setRole}},
        {"CONSULTA", {setRole + QStringLiteral("X")}},
        {"CONSULTA", {setRole + QStringLiteral(" (1)")}},
        {"CONSULTA", {QStringLiteral("SELECT ORA_SET_ROLE('NEXOR_USER', '") + digest + QStringLiteral("') FROM dual")}},
        {"NEXOR", {QStringLiteral("SELECT * FROM \"ORA$ROLE\"")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statements.join(u' ').toStdString());
        const Outcome outcome =
            run(QStringList{QStringLiteral("sql"), QStringLiteral("--db"), path, QStringLiteral("--user"), QLatin1String(c.user)} + c.statements);
        // Checked without regard to case, so an upper- or lower-cased echo of either value also
        // counts.
        for (const QString &output : {outcome.out, outcome.err}) {
            EXPECT_FALSE(output.contains(password, Qt::CaseInsensitive)) << output.toStdString();
            EXPECT_FALSE(output.contains(digest, Qt::CaseInsensitive)) << output.toStdString();
        }
    }

    // The executable's own streams, for a statement that fails and one that succeeds.
    for (const QString &statement : {QStringLiteral("BEGIN ") + setRole + QStringLiteral("; END;"), setRole}) {
        // The executable is run too, for a failing PL/SQL block and a succeeding SET ROLE, so the
        // process's real stdout and stderr are checked as well. Non-empty output keeps the check
        // from passing on silence.
        QProcess process;
        process.start(QStringLiteral(NEXOR_HOST_EXECUTABLE),
                      {QStringLiteral("sql"), QStringLiteral("--db"), path, QStringLiteral("--user"), QStringLiteral("CONSULTA"), statement});
        ASSERT_TRUE(process.waitForFinished(60000));
        const QByteArray output = process.readAllStandardOutput() + process.readAllStandardError();
        EXPECT_FALSE(output.isEmpty());
        EXPECT_FALSE(output.contains(password.toUtf8())) << output.toStdString();
        EXPECT_FALSE(output.contains(digest.toUtf8())) << output.toStdString();
    }
}

} // namespace
