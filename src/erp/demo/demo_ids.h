#pragma once

namespace nexor::erp::demo {

// Demo rows that rows of another area refer to.

inline constexpr int kMainCompany = 1;
inline constexpr int kSecondCompany = 2;

inline constexpr int kClientCount = 40;

// Bradesco accounts with custody codes, one per company.
inline constexpr int kMainCompanyCustodyAccount = 1;
inline constexpr int kSecondCompanyCustodyAccount = 4;

} // namespace nexor::erp::demo
