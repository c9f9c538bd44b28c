#pragma once

#include "core/report/memory_pipeline.h"
#include "core/report/report.h"

// A plain listing for the engine's tests, titled "Listagem de Teste": the title in the page
// header, one line per row of DESCRICAO, "Pag.:" and the page number in the page footer.
void buildListing(nexor::report::Report &report);

// Eighty rows "<prefix> 1" ... "<prefix> 80": two pages of the listing.
nexor::report::MemoryPipeline twoPagesOfRows(const QString &prefix = QStringLiteral("Linha"));
