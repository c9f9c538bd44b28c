#pragma once

namespace nexor::patch {

class CustodyReturnWindow;

// Reads the return file the host's window names, appends one return item per cheque line to
// Q_RetornoCustodia and applies them in one go at the end.
void RetornoCustodiaChequeBradesco(CustodyReturnWindow &window);

} // namespace nexor::patch
