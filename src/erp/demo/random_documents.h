#pragma once

#include "erp/demo/demo_random.h"

#include <QString>

namespace nexor::erp::demo {

// Made-up but valid taxpayer numbers: a CPF, and a CNPJ of a company's head office or, now
// and then, of its second establishment.
QString randomCpf(DemoRandom &random);
QString randomCnpj(DemoRandom &random);

} // namespace nexor::erp::demo
