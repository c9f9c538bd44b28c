#pragma once
// A custody database for the benchmarks: the ERP's schema with one company, one bank
// account at agency 1234, and `cheques` cheques in custody batches of `batchSize` items
// each (ids from 1; custody item n holds cheque n). Half of the cheques have an issuer.

#include <QString>
#include <string>

namespace custody_bench {

inline constexpr int kAgency = 1234;
inline constexpr const char *kAccountNumber = "0000123456";
inline constexpr int kAccount = 1;  // SEQUENCIAL_CONTA_CORRENTE

// Creates the database file at path.
void createCustodyDatabase(const QString &path, int cheques, int batchSize);

// The 30-digit CMC-7 line of cheque n.
std::string chequeBarcode(int n);

// One cheque line of the bank's return file (250 characters, no line break): the cheque's
// identification in positions 1-53 and, when withItemId, its custody item id in 132-144.
std::string returnLine(int n, bool withItemId);
// The text without the blanks around it, as the return reader reads a position of a line.
std::string trimmed(const std::string &text);
// The header line for the bench account.
std::string returnHeader();

// Linux only: resets the peak resident size and reads it back (kB), so that a benchmark can
// measure the peak of one run.
void resetPeakResident();
long peakResidentKb();

} // namespace custody_bench
