#pragma once
// The entries of libnexorpatch, for hosts that load it at run time.
//
// Every entry must be called on the thread that runs the host's windows. None returns a value.
// The entries catch no errors: an error inside an entry leaves it as a C++ exception derived
// from std::exception (nexor::Error and its kinds carry the message) into the host's call, so
// the host calls them inside try/catch. Host and module share the C++ runtime and
// libnexorcore. Errors raised inside the module's windows never leave through an entry: the
// module's own handler shows them.
//
// The module needs a QApplication. It uses the host's when there is one when it is loaded,
// and otherwise makes its own, which LibExit releases.

#include <QString>

namespace nexor::db {
class Query;
}

namespace nexor::patch {

// The host's remittance window, as the cheque-custody remittance entry reads it. The module
// only reads these members; of the datasets it moves nothing but the current row of the
// cheque query.
class CustodyRemittanceWindow {
public:
    // The custody batches, positioned on the batch being sent (column DATA_ENVIO).
    virtual nexor::db::Query &Q_MainTable() = 0;
    // Open, one row per cheque of that batch, in the form the bank expects.
    virtual nexor::db::Query &Q_RemessaChequesCustodia() = 0;
    // Full path of the file to write.
    virtual QString outputPath() const = 0;

protected:
    ~CustodyRemittanceWindow() = default;
};

// The host's return detail window, as the cheque-custody return entry reads it.
class CustodyReturnWindow {
public:
    // The return batches, on the row of the batch being processed (NOME_ARQUIVO,
    // CODIGO_AGENCIA, NUMERO_CONTA, ID_CUSTODIA_CHEQUE_RETORNO).
    virtual nexor::db::Query &MainTable() = 0;
    // The batch's return items: open, in cached-updates mode, with its update object
    // (UpdRetornoCustodia) inserting into NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM.
    virtual nexor::db::Query &Q_RetornoCustodia() = 0;

protected:
    ~CustodyReturnWindow() = default;
};

} // namespace nexor::patch

#if defined(_WIN32)
#define NEXOR_PATCH_EXPORT __declspec(dllexport)
#else
#define NEXOR_PATCH_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// Binds the module to the host's database session: databaseHandle is the host's open session
// handle (for the embedded engine, its sqlite3*). The module takes its connection parameters
// and language from the hand-over rows the host wrote into nexor.nexor_session (names
// beginning with "*BDE*", ordered by n_value) and deletes them. May be called again.
// reserved1 and reserved2 are accepted and ignored.
NEXOR_PATCH_EXPORT void DBSync(void *reserved1, void *databaseHandle, void *reserved2);

// Releases everything the module made. Call once before unloading; a second call does
// nothing. No other entry may be called after it.
NEXOR_PATCH_EXPORT void LibExit(void);

// Opens the payables-occurrence register "Ocorrências Pagar" on the bound session. With modal
// 0 the window is shown and the entry returns at once; the window lives until the user closes
// it and then goes with its detail window, without ending the host's message loop. With any
// other value the server's clock is first compared with the local one: when they differ by
// more than 3 hours either way, a warning is shown and no window; else the window is shown
// modally and destroyed when the user leaves it. reserved is accepted and ignored.
NEXOR_PATCH_EXPORT void Ex_F_OcorrenciaPagar(void *reserved, unsigned char modal);

// Writes the cheque-custody remittance file of the batch that the host's window shows.
// window is the address of the host's variable that holds the window. A refusal shows its
// message and leaves as nexor::SilentAbort; no file is left behind on any failure.
NEXOR_PATCH_EXPORT void ex_remessa_custodia_cheque_bradesco(nexor::patch::CustodyRemittanceWindow *const *window);

// Reads the return file named by the window's MainTable, appends one return item per cheque
// line to Q_RetornoCustodia and applies them; committing is the host's. window is the address
// of the host's variable that holds the window. A refusal shows its message, discards the
// rows appended and leaves as nexor::SilentAbort.
NEXOR_PATCH_EXPORT void ex_retorno_custodia_cheque_bradesco(nexor::patch::CustodyReturnWindow *const *window);

} // extern "C"

namespace nexor::patch {
// The entries' types, for QLibrary::resolve.
using DBSyncEntry = void (*)(void *, void *, void *);
using LibExitEntry = void (*)();
using OcorrenciaPagarEntry = void (*)(void *, unsigned char);
using RemittanceEntry = void (*)(CustodyRemittanceWindow *const *);
using ReturnEntry = void (*)(CustodyReturnWindow *const *);
inline constexpr const char *kLibraryName = "nexorpatch";  // libnexorpatch.so
} // namespace nexor::patch
