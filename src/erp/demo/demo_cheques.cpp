#include "core/db/date_time.h"
#include "core/db/query.h"
#include "erp/demo/cmc7.h"
#include "erp/demo/demo_areas.h"
#include "erp/demo/demo_ids.h"
#include "erp/demo/demo_random.h"
#include "erp/demo/demo_sequence.h"
#include "erp/demo/demo_statement.h"

#include <QDateTime>

namespace nexor::erp::demo {

namespace {

constexpr int kChequeCount = 200;
const QDate kFirstIssue(2025, 1, 6);
constexpr int kIssuePeriodDays = 170;

// Banks the clients' cheques are drawn on, and clearing codes of their towns.
constexpr int kIssuerBanks[] = {1, 33, 41, 104, 237, 341, 422, 748, 756};
constexpr int kClearingCodes[] = {18, 1, 19, 29, 31, 37, 41};

// The client's own account that a cheque is drawn on, and the number of the next cheque
// in the client's book.
struct IssuerAccount {
    int bank;
    int agency;
    int clearingCode;
    int account;
    int nextChequeNumber;
};

IssuerAccount randomIssuerAccount(DemoRandom &random) {
    return {random.pick(kIssuerBanks), random.between(1, 9999), random.pick(kClearingCodes),
            random.between(1000, 99'999'999), random.between(100, 850'000)};
}

QString nextChequeLine(IssuerAccount &issuer, DemoRandom &random) {
    const QString line = cmc7Line({issuer.bank, issuer.agency, issuer.clearingCode, issuer.nextChequeNumber, 5, issuer.account});
    issuer.nextChequeNumber += random.between(1, 4);
    return line;
}

// Most cheques are small; a few reach the upper thousands.
double randomAmount(DemoRandom &random) {
    const int roll = random.between(1, 100);
    const int maxCents = roll <= 70 ? 200'000 : roll <= 95 ? 600'000 : 1'500'000;
    return random.between(5'000, maxCents) / 100.0;
}

db::DateTime dayCount(const QDate &date) { return db::toDayCount(QDateTime(date, QTime(0, 0))); }

} // namespace

// Cheques are numbered in the order they were received. Every twentieth came from a walk-in
// customer of the second company whose cheque was taken without registering the issuer.
std::vector<DemoCheque> insertCheques(const QString &connectionName) {
    DemoRandom random(20'250'106);
    std::vector<IssuerAccount> clientAccounts;
    for (int client = 1; client <= kClientCount; ++client) clientAccounts.push_back(randomIssuerAccount(random));

    db::Query insert;
    prepareStatement(insert, connectionName,
                     "INSERT INTO nexor_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, codigo_barra, valor, data,\n"
                     "       vencimento, codigo_cliente_emitente)\n"
                     "VALUES (:sequencial, :empresa, :codigo_barra, :valor, :data, :vencimento, :emitente)");
    std::vector<DemoCheque> cheques;
    for (int id = 1; id <= kChequeCount; ++id) {
        DemoCheque cheque;
        cheque.id = id;
        cheque.hasIssuer = id % 20 != 0;
        cheque.company = !cheque.hasIssuer || random.percentChance(30) ? kSecondCompany : kMainCompany;
        cheque.issued = kFirstIssue.addDays((id - 1) * kIssuePeriodDays / kChequeCount);
        cheque.due = cheque.issued.addDays(random.between(7, 120));
        std::optional<qint64> issuer;
        QString line;
        if (cheque.hasIssuer) {
            issuer = random.between(1, kClientCount);
            line = nextChequeLine(clientAccounts[std::size_t(*issuer - 1)], random);
        } else {
            IssuerAccount walkIn = randomIssuerAccount(random);
            line = nextChequeLine(walkIn, random);
        }
        insert.paramByName("sequencial").setAsInteger(id);
        insert.paramByName("empresa").setAsInteger(cheque.company);
        insert.paramByName("codigo_barra").setAsString(line);
        insert.paramByName("valor").setAsFloat(randomAmount(random));
        insert.paramByName("data").setAsDateTime(dayCount(cheque.issued));
        insert.paramByName("vencimento").setAsDateTime(dayCount(cheque.due));
        setIntegerOrNull(insert.paramByName("emitente"), issuer);
        insert.execSql();
        cheques.push_back(cheque);
    }
    advanceSequencePast(connectionName, QStringLiteral("NEXOR_FIN.SQ_CHEQUE_PRE"), kChequeCount);
    return cheques;
}

} // namespace nexor::erp::demo
