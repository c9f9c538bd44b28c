#pragma once

namespace nexor::erp::demo {

// Demo rows that rows of another area refer to.

inline constexpr int kMainCompany = 1;
inline constexpr int kSecondCompany = 2;

inline constexpr int kClientCount = 40;

// Bradesco accounts with custody codes, one per company.
inline constexpr int kMainCompanyCustodyAccount = 1;
inline constexpr int kSecondCompanyCustodyAccount = 4;

// Histories (ID_HISTORICO).
inline constexpr int kHistoryInterestPaid = 2;
inline constexpr int kHistoryDiscountsObtained = 3;
inline constexpr int kHistoryFinesPaid = 4;
inline constexpr int kHistoryBankCharges = 5;

// Commitments whose codes are account numbers of the chart of accounts.
inline constexpr int kCommitmentDiscountsObtained = 32101;
inline constexpr int kCommitmentInterestOnOverdue = 42101;
inline constexpr int kCommitmentLatePaymentFines = 42103;

// A user holding the application role who may not insert nor delete.
inline constexpr char kOperatorUser[] = "OPERADOR";

} // namespace nexor::erp::demo
