// The database checks of the occurrence register on the demo data, and the entry's clock rule.

#include "module/occurrences/server_clock_check.h"
#include "module/occurrences/occurrence_checks.h"
#include "module/units/module_connection.h"

#include "core/errors.h"

using namespace nexor;
using namespace nexor::patch;

namespace {

class OccurrenceChecks : public ModuleConnectionTest {};

// The second argument selects the chart: 0 checks the chart of commitments, 1 the unified chart,
// where the code must also be a leaf account.
TEST_F(OccurrenceChecks, CommitmentCodes) {
    const struct {
        int code;
        bool valid;         // chart of commitments
        bool validUnified;  // unified chart: also a leaf account
    } cases[] = {
        {32101, true, true},    // active, financial, a leaf account
        {42, true, false},      // an account with children
        {7001, false, false},   // inactive
        {5001, false, false},   // not financial
        {99999, false, false},  // none
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EmpenhoCadastrado(c.code, 0), c.valid) << c.code;
        EXPECT_EQ(EmpenhoCadastrado(c.code, 1), c.validUnified) << c.code;
    }
    // A null code is refused outright, for either chart.
    EXPECT_FALSE(EmpenhoCadastrado(QVariant(), 0));
    EXPECT_EQ(EmpenhoRecusado(0), QStringLiteral("Empenho desativado ou não cadastrado !"));
    EXPECT_EQ(EmpenhoRecusado(1), QStringLiteral("Conta contábil desativada ou não cadastrada!"));
    // Any kind other than 0 gets the account text, as 2 shows here.
    EXPECT_EQ(EmpenhoRecusado(2), EmpenhoRecusado(1));
}

TEST_F(OccurrenceChecks, HistoryCodes) {
    EXPECT_TRUE(HistoricoCadastrado(QStringLiteral("105")));
    EXPECT_FALSE(HistoricoCadastrado(QStringLiteral("999")));
    // Code 105 is stored under id 5, so the id returned is not the code typed; unknown and null
    // codes give a null id.
    EXPECT_EQ(IdHistoricoDoCodigo(105).toInt(), 5);
    EXPECT_TRUE(IdHistoricoDoCodigo(999).isNull());
    EXPECT_TRUE(IdHistoricoDoCodigo(QVariant()).isNull());
}

TEST_F(OccurrenceChecks, UnifiedChartFlagMustBeAnInteger) {
    // The demo configuration holds 0, and an update to 1 is read back as 1; with the configuration
    // row deleted, reading throws Error instead of falling back to 0.
    EXPECT_EQ(PlanoContasUnificado(), 0);
    exec(*session, QStringLiteral("UPDATE nexor.config_nexor SET plano_contas_unificado = 1"));
    EXPECT_EQ(PlanoContasUnificado(), 1);
    exec(*session, QStringLiteral("DELETE nexor.config_nexor"));
    EXPECT_THROW(PlanoContasUnificado(), Error);
}

TEST(OccurrenceEntryClock, ThreeHoursEitherWayPass) {
    // Times are in days: 0.125 day is 3 hours and second is one second, so exactly 3 hours either
    // way passes and one second more fails.
    const double local = 46000.5;
    const double second = 1.0 / 86400;
    const struct {
        double server;
        bool close;
    } cases[] = {
        {local, true},
        {local + 0.125, true},
        {local - 0.125, true},
        {local + 0.125 + second, false},
        {local - 0.125 - second, false},
        {local + 3, false},
    };
    // The message gives the offset in seconds, e.g. 10800 for 0.125 day.
    for (const auto &c : cases) EXPECT_EQ(RelogiosProximos(c.server, local), c.close) << (c.server - local) * 86400;
}

} // namespace
