#pragma once

namespace nexor::patch {
class CustodyRemittanceWindow;
}

namespace nexor::host {

class ModuleLoader;

// The remittance of one custody batch through the module, for the window and the command
// line alike.
class CustodyRemittanceExport {
public:
    explicit CustodyRemittanceExport(ModuleLoader &module) : m_module(module) {}

    // Fills the window's cheque query with the cheques of the batch its batch query is on,
    // then has the module write them to the window's output path. The entry's errors go
    // through; a refusal leaves as SilentAbort after the module showed its message.
    void run(patch::CustodyRemittanceWindow &window);

private:
    ModuleLoader &m_module;
};

} // namespace nexor::host
