/*
 * Builds the custody benchmark database and the fixed-width text lines that the return benchmarks
 * feed to the reader. createCustodyDatabase creates the ERP schema, then opens a raw SQLite handle
 * and inserts the account rows and the cheques in one transaction. chequeBarcode is the shared
 * source for both sides: it supplies each cheque row's barcode and the slices that returnLine
 * rearranges. The last two functions reset and read the process's peak resident size through
 * /proc.
 */
#include "custody_bench_data.h"

#include "core/db/sqlite/sqlite_driver.h"
#include "erp/erp_database.h"

#include <QFile>
#include <fstream>
#include <sqlite3.h>
#include <stdexcept>

namespace custody_bench {

namespace {

// Left-pads with zeros to width; a longer text comes back whole, because the pad count is clamped
// at zero. Example: padded(7, 6) is "000007" and padded(1234, 4) is "1234".
std::string padded(long long value, int width) {
    std::string text = std::to_string(value);
    return std::string(std::size_t(std::max(0, width - int(text.size()))), '0') + text;
}

// On failure it throws SQLite's message, or "?" when none was given, followed by the statement,
// after freeing the message SQLite allocated.
void exec(sqlite3 *db, const char *sql) {
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error(text + " in " + sql);
    }
}

// Owns one prepared statement for its lifetime. run() expects the statement to finish without
// rows, then resets it so the next bind and run can reuse it; SQLite keeps bindings across a
// reset.
struct Statement {
    Statement(sqlite3 *db, const char *sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    void run() {
        if (sqlite3_step(stmt) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(stmt)));
        sqlite3_reset(stmt);
    }
    sqlite3_stmt *stmt = nullptr;
};

// These are the rows every cheque points to: company 1, account sequence 1, and clients 1 and 2,
// the only issuers insertCheques binds.
void insertAccount(sqlite3 *db) {
    exec(db, "INSERT INTO \"NEXOR_FIS.EMPRESA\" (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'EMPRESA DE TESTE')");
    exec(db, "INSERT INTO \"NEXOR_FIN.BANCO\" VALUES (237, 'BANCO')");
    exec(db, "INSERT INTO \"NEXOR_FIN.AGENCIA\" VALUES (1, 237, 1234, 'AGENCIA')");
    exec(db, "INSERT INTO \"NEXOR_FIN.CONTA_CORRENTE\" VALUES (1, 1, 1, '123456', '7', 4321, 12, 'CONTA DE CUSTODIA')");
    exec(db, "INSERT INTO \"NEXOR_FIN.CLIENTE\" VALUES (1, 'PESSOA', '12345678901', 'F')");
    exec(db, "INSERT INTO \"NEXOR_FIN.CLIENTE\" VALUES (2, 'EMPRESA', '12345678000195', 'J')");
}

void insertCheques(sqlite3 *db, int cheques, int batchSize) {
    Statement batch(db, "INSERT INTO \"NEXOR_FIN.CUSTODIA_CHEQUE\" VALUES (?1, 1, 1, '2026-12-15 09:30:00')");
    Statement cheque(db, "INSERT INTO \"NEXOR_FIN.CHEQUE_PRE\" VALUES (?1, 1, ?2, ?3, '2026-12-01 00:00:00', "
                         "'2027-01-15 00:00:00', ?4)");
    Statement item(db, "INSERT INTO \"NEXOR_FIN.CUSTODIA_CHEQUE_ITEM\" VALUES (?1, ?2, ?1)");
    for (int n = 1; n <= cheques; ++n) {
        // Consecutive cheques share a batch, and the batch row is inserted on the first cheque of
        // each. Example with batchSize 100,000: cheque 100,001 gives batchId 2 and (n-1) %
        // batchSize 0, so batch 2 exists before its first item.
        const int batchId = (n - 1) / batchSize + 1;
        if ((n - 1) % batchSize == 0) {
            sqlite3_bind_int(batch.stmt, 1, batchId);
            batch.run();
        }
        const std::string barcode = chequeBarcode(n);
        sqlite3_bind_int(cheque.stmt, 1, n);
        sqlite3_bind_text(cheque.stmt, 2, barcode.c_str(), -1, SQLITE_TRANSIENT);
        // The amount cycles every 9000 cheques: n=1 gives 101.25 and n=9000 gives 100.
        sqlite3_bind_double(cheque.stmt, 3, 100 + (n % 9000) * 1.25);
        // Every third cheque has no issuer; the others name client 1 or 2 by n % 3.
        if (n % 3 == 0) sqlite3_bind_null(cheque.stmt, 4);
        else sqlite3_bind_int(cheque.stmt, 4, n % 3);
        cheque.run();
        sqlite3_bind_int(item.stmt, 1, n);
        sqlite3_bind_int(item.stmt, 2, batchId);
        item.run();
    }
}

} // namespace

// The barcode is 30 characters (3+4+1+3+6+1+1+10+1), and n is padded to ten digits near the end,
// so distinct n below 10^10 give distinct barcodes.
std::string chequeBarcode(int n) {
    // bank, agency, C2, clearing, cheque number, type, C1, account, C3
    return "237" + padded(kAgency, 4) + "5" + "018" + padded(n % 1000000, 6) + "5" + "3" + padded(n, 10) + "7";
}

// Rearranges barcode slices into the identification field; the C API side of the return benchmark
// takes them back out in barcode order. The line is then zero-filled to 50, barcode character 17
// goes at index 50, blanks run to 131, the item id fills 131-143, and blanks run to 250.
std::string returnLine(int n, bool withItemId) {
    const std::string cb = chequeBarcode(n);
    std::string line = cb.substr(8, 3) + cb.substr(0, 3) + cb.substr(3, 4) + cb.substr(7, 1) + "00" + cb.substr(19, 10) +
                       cb.substr(18, 1) + cb.substr(11, 6) + cb.substr(29, 1);
    line.resize(50, '0');
    line += cb.substr(17, 1);
    line.resize(131, ' ');
    line += withItemId ? padded(n, 13) : std::string(13, ' ');
    line.resize(250, ' ');
    return line;
}

// An empty or all-blank text gives an empty string.
std::string trimmed(const std::string &text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Places '0' at index 0, the agency at 47-50, the account at 55-64 and "COMPE" at 77-81, with
// blanks elsewhere across 250 characters.
std::string returnHeader() {
    std::string line(250, ' ');
    line.replace(0, 1, "0");
    line.replace(47, 4, padded(kAgency, 4));
    line.replace(55, 10, kAccountNumber);
    line.replace(77, 5, "COMPE");
    return line;
}

// All inserts commit together; on any exception the handle is closed and the exception rethrown
// without reaching COMMIT.
void createCustodyDatabase(const QString &path, int cheques, int batchSize) {
    nexor::erp::createErpDatabase(path, nexor::erp::DemoData::Without);
    sqlite3 *db = nexor::db::sqlite::SqliteDriver::openHandle(path, false);
    try {
        exec(db, "BEGIN");
        insertAccount(db);
        insertCheques(db, cheques, batchSize);
        exec(db, "COMMIT");
    } catch (...) {
        nexor::db::sqlite::SqliteDriver::closeHandle(db);
        throw;
    }
    nexor::db::sqlite::SqliteDriver::closeHandle(db);
}

// On Linux, writing 5 to clear_refs resets the peak resident size (VmHWM) to the current one.
void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Reads key by key and skips the rest of each line that does not match. Returns -1 when VmHWM is
// never found.
long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

} // namespace custody_bench
