/*
 * Inserts the demo banking rows: banks, then agencies, then the companies' accounts. Agencies and
 * accounts are numbered by their position in their tables. Each account names its agency by bank
 * and agency code, resolved to that agency's position. static_asserts pin the named
 * custody-account constants to rows of the right company and bank.
 */
#include "core/db/query.h"
#include "erp/demo/demo_areas.h"
#include "erp/demo/demo_ids.h"
#include "erp/demo/demo_statement.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace nexor::erp::demo {

namespace {

struct Bank {
    // Stored as codigo_banco; agencies and accounts refer to banks by this code.
    int code;
    const char *name;
};

constexpr Bank kBanks[] = {
    {1, "Banco do Brasil S.A."},
    {33, "Banco Santander (Brasil) S.A."},
    {104, "Caixa Econômica Federal"},
    {237, "Banco Bradesco S.A."},
    {341, "Itaú Unibanco S.A."},
    {756, "Banco Cooperativo Sicoob S.A."},
};

// SEQUENCIAL_AGENCIA is the position in this list, from 1.
struct Agency {
    int bank;
    // Unique only together with the bank, so lookups use the pair.
    int code;
    const char *name;
};

constexpr Agency kAgencies[] = {
    {237, 512, "Campinas - Centro"},
    {237, 3391, "São Paulo - Avenida Paulista"},
    {237, 2270, "Ribeirão Preto - Centro"},
    {237, 1846, "Jundiaí - Vila Arens"},
    {1, 295, "Campinas - Cambuí"},
    {1, 3064, "São Paulo - Praça da Sé"},
    {1, 1517, "Sorocaba - Centro"},
    {341, 745, "Campinas - Barão Geraldo"},
    {341, 8120, "São Paulo - Vila Mariana"},
    {341, 1577, "Santos - Gonzaga"},
    {33, 2156, "Campinas - Taquaral"},
    {33, 41, "São Paulo - Brigadeiro"},
    {104, 316, "Campinas - Centro"},
    {104, 1654, "Piracicaba - Centro"},
    {756, 3072, "Valinhos"},
    {756, 4413, "Americana"},
};

// SEQUENCIAL_CONTA_CORRENTE is the position in this list, from 1.
struct CompanyAccount {
    int company;
    int bank;
    int agency;
    // Kept as text: the digit may be a letter such as X, and the number keeps its leading zeros.
    const char *number;
    const char *digit;
    // In this table the custody company and branch are either both set or both empty; empty values
    // are stored as null.
    std::optional<int> custodyCompany;
    std::optional<int> custodyBranch;
    const char *description;
};

// Reordering these rows changes SEQUENCIAL_CONTA_CORRENTE and may break the static_asserts below.
constexpr CompanyAccount kCompanyAccounts[] = {
    {kMainCompany, 237, 512, "0045871", "3", 482913, 1, "Bradesco - conta movimento"},
    {kMainCompany, 1, 295, "27845", "X", {}, {}, "Banco do Brasil - conta movimento"},
    {kMainCompany, 341, 745, "38211", "7", {}, {}, "Itaú - cobrança"},
    {kSecondCompany, 237, 3391, "0118432", "0", 517204, 215, "Bradesco - custódia de cheques"},
    {kSecondCompany, 237, 2270, "0093355", "6", {}, {}, "Bradesco - pagamentos"},
    {kSecondCompany, 33, 2156, "13004552", "9", {}, {}, "Santander - conta movimento"},
};

// Compilation fails unless each named custody account is a Bradesco (237) account of its company
// that has a custody company.
static_assert(kCompanyAccounts[kMainCompanyCustodyAccount - 1].company == kMainCompany &&
              kCompanyAccounts[kMainCompanyCustodyAccount - 1].bank == 237 &&
              kCompanyAccounts[kMainCompanyCustodyAccount - 1].custodyCompany.has_value());
static_assert(kCompanyAccounts[kSecondCompanyCustodyAccount - 1].company == kSecondCompany &&
              kCompanyAccounts[kSecondCompanyCustodyAccount - 1].bank == 237 &&
              kCompanyAccounts[kSecondCompanyCustodyAccount - 1].custodyCompany.has_value());

// Finds the agency by bank and code and returns its 1-based position: (237, 2270) gives 3 and (1,
// 295) gives 5.
int agencySequential(int bank, int agencyCode) {
    const auto *agency = std::find_if(std::begin(kAgencies), std::end(kAgencies),
                                      [&](const Agency &a) { return a.bank == bank && a.code == agencyCode; });
    return int(agency - std::begin(kAgencies)) + 1;
}

void insertBanks(const QString &connectionName) {
    db::Query insert;
    prepareStatement(insert, connectionName, "INSERT INTO nexor_fin.banco (codigo_banco, nome) VALUES (:codigo, :nome)");
    for (const Bank &bank : kBanks) {
        insert.paramByName("codigo").setAsInteger(bank.code);
        insert.paramByName("nome").setAsString(QString::fromUtf8(bank.name));
        insert.execSql();
    }
}

void insertAgencies(const QString &connectionName) {
    db::Query insert;
    prepareStatement(insert, connectionName,
                     "INSERT INTO nexor_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome)\n"
                     "VALUES (:sequencial, :banco, :agencia, :nome)");
    int sequential = 0;
    for (const Agency &agency : kAgencies) {
        // Numbers agencies in table order, as agencySequential expects.
        insert.paramByName("sequencial").setAsInteger(++sequential);
        insert.paramByName("banco").setAsInteger(agency.bank);
        insert.paramByName("agencia").setAsInteger(agency.code);
        insert.paramByName("nome").setAsString(QString::fromUtf8(agency.name));
        insert.execSql();
    }
}

void insertCompanyAccounts(const QString &connectionName) {
    db::Query insert;
    prepareStatement(insert, connectionName,
                     "INSERT INTO nexor_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa,\n"
                     "       numero_conta, digito, codigo_empresa_custodia, codigo_filial_custodia, descricao)\n"
                     "VALUES (:sequencial, :agencia, :empresa, :numero, :digito, :empresa_custodia, :filial_custodia, :descricao)");
    int sequential = 0;
    for (const CompanyAccount &account : kCompanyAccounts) {
        insert.paramByName("sequencial").setAsInteger(++sequential);
        // Each account's (bank, agency) pair becomes the agency's sequential inserted above.
        insert.paramByName("agencia").setAsInteger(agencySequential(account.bank, account.agency));
        insert.paramByName("empresa").setAsInteger(account.company);
        insert.paramByName("numero").setAsString(QString::fromUtf8(account.number));
        insert.paramByName("digito").setAsString(QString::fromUtf8(account.digit));
        // setIntegerOrNull binds a null when the optional is empty.
        setIntegerOrNull(insert.paramByName("empresa_custodia"), account.custodyCompany);
        setIntegerOrNull(insert.paramByName("filial_custodia"), account.custodyBranch);
        insert.paramByName("descricao").setAsString(QString::fromUtf8(account.description));
        insert.execSql();
    }
}

} // namespace

// Each step refers to the rows of the one before it: agencies to banks, accounts to agencies.
void insertBanking(const QString &connectionName) {
    insertBanks(connectionName);
    insertAgencies(connectionName);
    insertCompanyAccounts(connectionName);
}

} // namespace nexor::erp::demo
