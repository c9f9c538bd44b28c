/*
 * Inserts the demo accounting reference rows in turn: histories, the chart of accounts, commitment
 * groups and commitments. Each comes from a constant table through one prepared statement run once
 * per row. Several keys are positions in their table, and static_asserts tie named history
 * constants to those positions.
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

// ID_HISTORICO is the position in this list, from 1. The ERP keeps these descriptions in upper
// case, and its lookups compare them as stored with the typed word upper-cased.
struct History {
    int code;
    const char *description;
    bool blockedForOnlineAccounting;
};

// Reordering these rows changes their ID_HISTORICO values.
constexpr History kHistories[] = {
    {101, "PAGAMENTO DE FORNECEDORES", false},
    {102, "JUROS PAGOS", false},
    {103, "DESCONTOS OBTIDOS", false},
    {104, "MULTAS PAGAS", false},
    {105, "TARIFAS BANCÁRIAS", false},
    {106, "PRORROGAÇÃO DE TÍTULOS A PAGAR", false},
    {107, "ADIANTAMENTO A FORNECEDORES", false},
    {108, "ESTORNO DE LANÇAMENTO", false},
    {109, "AJUSTES DE EXERCÍCIOS ANTERIORES", true},
    {110, "ACRÉSCIMOS FINANCEIROS", false},
};

// Compilation fails if a reorder moves one of the named histories away from the code it stands
// for.
static_assert(kHistories[kHistoryInterestPaid - 1].code == 102 && kHistories[kHistoryDiscountsObtained - 1].code == 103 &&
              kHistories[kHistoryFinesPaid - 1].code == 104 && kHistories[kHistoryBankCharges - 1].code == 105);

// CODIGO_CONTA_CONTABIL is the position in this list, from 1; parents come before their
// children. Three levels: group, subgroup, and the accounts that take entries.
struct Account {
    int number;
    // Empty for the top-level groups, which are stored with a null parent.
    std::optional<int> parentNumber;
    const char *description;
};

// Reordering these rows changes every CODIGO_CONTA_CONTABIL and every parent code derived from
// them.
constexpr Account kChartOfAccounts[] = {
    {1, {}, "Ativo"},
    {11, 1, "Ativo Circulante"},
    {11101, 11, "Caixa Geral"},
    {11102, 11, "Bancos Conta Movimento"},
    {11103, 11, "Adiantamentos a Fornecedores"},
    {12, 1, "Ativo Não Circulante"},
    {12101, 12, "Imóveis"},
    {12102, 12, "Máquinas e Equipamentos"},
    {2, {}, "Passivo"},
    {21, 2, "Passivo Circulante"},
    {21101, 21, "Fornecedores"},
    {21102, 21, "Impostos a Recolher"},
    {3, {}, "Receitas"},
    {31, 3, "Receitas Operacionais"},
    {31101, 31, "Vendas de Mercadorias"},
    {32, 3, "Receitas Financeiras"},
    {32101, 32, "Descontos Obtidos"},
    {32102, 32, "Juros Recebidos"},
    {4, {}, "Despesas"},
    {41, 4, "Despesas Operacionais"},
    {41101, 41, "Salários e Encargos"},
    {41102, 41, "Aluguéis"},
    {42, 4, "Despesas Financeiras"},
    {42101, 42, "Juros Pagos"},
    {42102, 42, "Tarifas Bancárias"},
    {42103, 42, "Multas por Atraso"},
};

struct CommitmentGroup {
    int code;
    const char *description;
};

// The group codes are given explicitly, and Commitment::group refers to them.
constexpr CommitmentGroup kCommitmentGroups[] = {
    {1, "Despesas administrativas"},
    {2, "Despesas financeiras"},
    {3, "Investimentos"},
    {4, "Custos operacionais"},
};

// Most codes are numbers of accounts that take entries, as a unified chart of accounts
// needs; 42 is a subgroup's number, and the 5000s and 7000s are no account at all.
struct Commitment {
    int code;
    const char *description;
    int group;
    bool active;
    bool financial;
};

constexpr Commitment kCommitments[] = {
    {21101, "PAGAMENTO A FORNECEDORES", 4, true, true},
    {32101, "DESCONTOS OBTIDOS EM PAGAMENTOS", 2, true, true},
    {41101, "FOLHA DE PAGAMENTO", 1, true, false},
    {41102, "ALUGUEL DA SEDE", 1, true, false},
    {42101, "JUROS SOBRE TÍTULOS EM ATRASO", 2, true, true},
    {42102, "TARIFAS BANCÁRIAS", 2, true, true},
    {42103, "MULTAS POR ATRASO", 2, true, true},
    {12102, "COMPRA DE MÁQUINAS", 3, false, false},
    {42, "DESPESAS FINANCEIRAS GERAIS", 2, true, true},
    {5001, "MANUTENÇÃO DE VEÍCULOS", 4, true, false},
    {5002, "MATERIAL DE ESCRITÓRIO", 1, false, false},
    {7001, "AMPLIAÇÃO DO GALPÃO", 3, false, true},
};

// Turns an account number into its 1-based position in the chart. The parent 11 of account 11101
// is at position 2; number 42 is at position 23.
std::optional<qint64> accountCode(std::optional<int> number) {
    if (!number) return std::nullopt;
    const auto *account = std::find_if(std::begin(kChartOfAccounts), std::end(kChartOfAccounts),
                                       [&](const Account &a) { return a.number == *number; });
    return account - std::begin(kChartOfAccounts) + 1;
}

void insertHistories(const QString &connectionName) {
    db::Query insert;
    // The statement is prepared once; each row only rebinds the parameters and runs it again.
    prepareStatement(insert, connectionName,
                     "INSERT INTO nexor_fis.historico (id_historico, codigo_historico, descricao, bloqueado_contabil)\n"
                     "VALUES (:id, :codigo, :descricao, :bloqueado)");
    int id = 0;
    for (const History &history : kHistories) {
        // The pre-increment numbers the histories 1, 2, 3 and so on in table order.
        insert.paramByName("id").setAsInteger(++id);
        insert.paramByName("codigo").setAsInteger(history.code);
        insert.paramByName("descricao").setAsString(QString::fromUtf8(history.description));
        // The flag is stored as the integer 1 or 0.
        insert.paramByName("bloqueado").setAsInteger(history.blockedForOnlineAccounting ? 1 : 0);
        insert.execSql();
    }
}

void insertChartOfAccounts(const QString &connectionName) {
    db::Query insert;
    prepareStatement(insert, connectionName,
                     "INSERT INTO nexor_fis.conta_contabil (codigo_conta_contabil, conta, codigo_conta_pai, descricao)\n"
                     "VALUES (:codigo, :conta, :pai, :descricao)");
    int code = 0;
    for (const Account &account : kChartOfAccounts) {
        // Codes follow table order, so a parent's code is always lower than its children's.
        insert.paramByName("codigo").setAsInteger(++code);
        insert.paramByName("conta").setAsInteger(account.number);
        // Parents are given as account numbers in the table and resolved here to their codes.
        setIntegerOrNull(insert.paramByName("pai"), accountCode(account.parentNumber));
        insert.paramByName("descricao").setAsString(QString::fromUtf8(account.description));
        insert.execSql();
    }
}

void insertCommitmentGroups(const QString &connectionName) {
    db::Query insert;
    prepareStatement(insert, connectionName,
                     "INSERT INTO nexor_ger.grupo_empenho (codigo_grupo_empenho, descricao) VALUES (:codigo, :descricao)");
    for (const CommitmentGroup &group : kCommitmentGroups) {
        insert.paramByName("codigo").setAsInteger(group.code);
        insert.paramByName("descricao").setAsString(QString::fromUtf8(group.description));
        insert.execSql();
    }
}

void insertCommitments(const QString &connectionName) {
    db::Query insert;
    prepareStatement(insert, connectionName,
                     "INSERT INTO nexor_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, ativo, tipo_empenho_financeiro)\n"
                     "VALUES (:codigo, :descricao, :grupo, :ativo, :financeiro)");
    for (const Commitment &commitment : kCommitments) {
        insert.paramByName("codigo").setAsInteger(commitment.code);
        insert.paramByName("descricao").setAsString(QString::fromUtf8(commitment.description));
        insert.paramByName("grupo").setAsInteger(commitment.group);
        insert.paramByName("ativo").setAsInteger(commitment.active ? 1 : 0);
        // Both flags are stored as 1 or 0.
        insert.paramByName("financeiro").setAsInteger(commitment.financial ? 1 : 0);
        insert.execSql();
    }
}

} // namespace

// Commitments carry group codes, so the groups are inserted before them.
void insertAccounting(const QString &connectionName) {
    insertHistories(connectionName);
    insertChartOfAccounts(connectionName);
    insertCommitmentGroups(connectionName);
    insertCommitments(connectionName);
}

} // namespace nexor::erp::demo
