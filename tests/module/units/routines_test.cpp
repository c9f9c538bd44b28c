/*
 * Checks the session's database helper routines against the live connection from the fixture. It
 * covers the server clock, the current company, company names and logo, sequence values, field
 * lookup by key, configuration values, change detection on a query record and the space-run
 * helper. Several tests change session state and then read it back within the same test, so later
 * expectations depend on the earlier steps. These changes include switching the company through
 * the package call, updating or deleting rows and detaching the connection. The table-driven cases
 * stream their input, so a failing row names itself.
 */
#include "module_connection.h"

#include "core/db/query.h"
#include "core/errors.h"
#include "module/session/database_routines.h"
#include "module/session/blanks.h"

#include <QDateTime>
#include <cmath>

using namespace nexor;
using namespace nexor::patch;

namespace {

class RoutinesTest : public ModuleConnectionTest {};

TEST_F(RoutinesTest, ServerClockAndCurrentCompany) {
    // Both clocks are compared as day counts, so the tolerance 1.0 / 24 is one hour; a server ten
    // minutes off differs by about 0.0069, well under 0.0417.
    const double now = db::toDayCount(QDateTime::currentDateTime());
    EXPECT_LT(std::abs(GetDataServidor() - now), 1.0 / 24);
    // The fixture starts on company 1, and the routine is expected to return it as an integer
    // QVariant, not as text.
    EXPECT_EQ(GetEmpresaAtual(), QVariant(1));
    // The company is switched by a direct call on the same session, and the routine is expected to
    // see that change on its next read.
    exec(*session, QStringLiteral("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(2); END;"));
    EXPECT_EQ(GetEmpresaAtual(), QVariant(2));
}

TEST_F(RoutinesTest, CompanyNames) {
    // A zero or negative code gives the all-companies label, and an unknown code gives empty text
    // rather than an error.
    const struct {
        double code;
        const char *name;
    } cases[] = {
        {0, "<Todas>"},
        {-3, "<Todas>"},
        {1, "NEXOR INDúSTRIA E COMéRCIO DE EMBALAGENS LTDA"},
        {2, "COMéRCIO DE ALIMENTOS SãO JOãO LTDA"},
        {99, ""},
    };
    for (const auto &c : cases) EXPECT_EQ(GetNomeEmpresa(c.code), QString::fromUtf8(c.name)) << c.code;

    connection->detach();  // "<Todas>" needs no database
    EXPECT_EQ(GetNomeEmpresa(0), QStringLiteral("<Todas>"));
    // Only the all-companies label is answered without the database; a real code must query it, so
    // with the connection detached the call throws Error.
    EXPECT_THROW(GetNomeEmpresa(1), Error);
}

TEST_F(RoutinesTest, CompanyLogoIsABitmapOrNothing) {
    const auto logo = GetLogotipoEmpresa();
    ASSERT_TRUE(logo.has_value());
    EXPECT_FALSE(logo->isNull());

    exec(*session, QStringLiteral("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(2); END;"));
    EXPECT_FALSE(GetLogotipoEmpresa().has_value());  // no logo

    exec(*session, QStringLiteral("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(1); END;"));
    // Storing bytes that are not an image must make the routine report no logo rather than fail
    // while decoding.
    db::Query update;
    update.setSqlText(QStringLiteral("update nexor_fis.empresa set logotipo = :logo where codigo_empresa = 1"));
    update.paramByName(QStringLiteral("logo")).setAsBlob("no picture");
    update.execSql();
    EXPECT_FALSE(GetLogotipoEmpresa().has_value());

    connection->detach();
    EXPECT_FALSE(GetLogotipoEmpresa().has_value());  // never raises
}

TEST_F(RoutinesTest, NextSequenceValueTrimsTheNameAndNamesItInTheError) {
    // The leading spaces and trailing tab are expected to be trimmed, so both calls draw from the
    // same sequence; if the first gives 41, the second must give 42.
    const double first = GetProximoSequencial(QStringLiteral("  nexor_fin.sq_ocorrencia_pagar \t"));
    EXPECT_EQ(GetProximoSequencial(QStringLiteral("nexor_fin.sq_ocorrencia_pagar")), first + 1);
    try {
        GetProximoSequencial(QStringLiteral(" nexor_fin.sq_nao_existe "));
        // Reaching this line means no Error was thrown, which the test treats as a failure.
        FAIL() << "no error";
    } catch (const Error &e) {
        // The message must carry the trimmed name, without the surrounding spaces that were passed
        // in.
        EXPECT_EQ(e.message(), QStringLiteral("Sequence nexor_fin.sq_nao_existe não existe!"));
    }
}

TEST_F(RoutinesTest, FieldValueByKey) {
    const QString table = QStringLiteral("NEXOR_FIS.EMPRESA");
    const QString column = QStringLiteral("RAZAO_SOCIAL");
    const QString key = QStringLiteral("CODIGO_EMPRESA");
    const QString company2 = QStringLiteral("Comércio de Alimentos São João Ltda");
    const struct {
        QString condition;
        QVariant key;
        QVariant expected;
    } cases[] = {
        {QString(), 2, company2},
        {QString(), 2.0, company2},                    // a number compared by its text
        {QString(), QStringLiteral("2"), company2},
        {QString(), 42, QVariant()},                   // no row
        {QString(), QVariant(), QVariant()},           // Null key reads as the empty text
        {QStringLiteral("LOGOTIPO IS NULL"), 2, company2},
        {QStringLiteral("LOGOTIPO IS NULL"), 1, QVariant()},
    };
    // Each case streams its condition and key, so a failure shows which row broke.
    for (const auto &c : cases)
        EXPECT_EQ(GetValorCampo(table, column, key, c.condition, c.key), c.expected) << c.condition.toStdString() << " "
                                                                                     << c.key.toString().toStdString();
    // A column holding null gives a null QVariant, just as a missing row does.
    EXPECT_TRUE(GetValorCampo(table, QStringLiteral("LOGOTIPO"), key, QString(), 2).isNull());  // a null value
    // An unknown table must raise Error rather than give null, unlike a missing row.
    EXPECT_THROW(GetValorCampo(QStringLiteral("NEXOR_FIS.NAO_EXISTE"), column, key, QString(), 1), Error);
}

TEST_F(RoutinesTest, ConfigurationValue) {
    EXPECT_EQ(GetConfiguracao(QStringLiteral("PLANO_CONTAS_UNIFICADO")).toInt(), 0);
    // The key is given in lower case here and is still expected to find its value.
    EXPECT_EQ(GetConfiguracao(QStringLiteral("empresa_padrao")).toInt(), 1);
    exec(*session, QStringLiteral("delete nexor.config_nexor"));
    // With every configuration row deleted, the lookup gives null instead of throwing.
    EXPECT_TRUE(GetConfiguracao(QStringLiteral("PLANO_CONTAS_UNIFICADO")).isNull());
}

TEST_F(RoutinesTest, RecordModified) {
    // A null pointer, a closed query and a browsing record all count as unmodified.
    EXPECT_FALSE(RegistroModificado(nullptr));
    db::Query q;
    q.setSqlText(QStringLiteral("select codigo_empresa, nome_fantasia, logotipo from nexor_fis.empresa where codigo_empresa = 2"));
    EXPECT_FALSE(RegistroModificado(&q));  // closed
    // Cached updates are switched on before opening, so the post further down stays local to the
    // query.
    q.setCachedUpdates(true);
    q.open();
    EXPECT_FALSE(RegistroModificado(&q));  // browsing

    q.edit();
    EXPECT_FALSE(RegistroModificado(&q));
    const QVariant name = q.fieldByName(QStringLiteral("nome_fantasia")).value();
    q.fieldByName(QStringLiteral("nome_fantasia")).setValue(name);
    // Writing back the same value is not a change, because the routine compares values rather than
    // tracking writes.
    EXPECT_FALSE(RegistroModificado(&q));  // same text
    q.fieldByName(QStringLiteral("nome_fantasia")).setAsString(QStringLiteral("Outro"));
    EXPECT_TRUE(RegistroModificado(&q));
    q.cancel();

    q.insert();
    // A fresh insert with nothing typed yet counts as unmodified; setting any field then counts.
    EXPECT_FALSE(RegistroModificado(&q));
    q.fieldByName(QStringLiteral("codigo_empresa")).setAsInteger(7);
    EXPECT_TRUE(RegistroModificado(&q));
    q.cancel();

    q.edit();
    q.fieldByName(QStringLiteral("logotipo")).setValue(QByteArray("BM"));
    q.post();
    EXPECT_EQ(q.state(), db::Query::State::Browse);
    // Even after the post returns the query to Browse, a changed blob field is still reported as
    // modified.
    EXPECT_TRUE(RegistroModificado(&q));  // a large field counts in any state
}

TEST_F(RoutinesTest, EmptyTextToNullIsNoChange) {
    // The row is given empty text first, so clearing the field to null must compare equal to it.
    exec(*session, QStringLiteral("update nexor_fis.empresa set nome_fantasia = '' where codigo_empresa = 2"));
    db::Query q;
    q.setSqlText(QStringLiteral("select nome_fantasia from nexor_fis.empresa where codigo_empresa = 2"));
    q.open();
    q.edit();
    q.fieldByName(QStringLiteral("nome_fantasia")).clear();
    EXPECT_FALSE(RegistroModificado(&q));
}

TEST(Espacos, Runs) {
    EXPECT_EQ(Espacos(36), QString(36, QLatin1Char(' ')));
    EXPECT_EQ(Espacos(1), QStringLiteral(" "));
    // Zero and negative counts both give an empty string; for example, -5 does not wrap or throw.
    EXPECT_EQ(Espacos(0), QString());
    EXPECT_EQ(Espacos(-5), QString());
}

} // namespace
