#pragma once

#include <QDate>

namespace nexor::erp::demo {

// What custody needs to know of a demo cheque to choose it for a batch.
struct DemoCheque {
    int id = 0;
    int company = 0;
    QDate issued;
    QDate due;
    bool hasIssuer = true;
};

} // namespace nexor::erp::demo
