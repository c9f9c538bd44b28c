#include "core/ui/statement_row_count.h"

#include "core/db/query.h"
#include "core/errors.h"

namespace nexor::ui {

std::optional<long long> countStatementRows(const db::Query &query) {
    db::Query count;
    count.setDatabaseName(query.databaseName());
    // Every line of the text ends with a line break, so a closing comment stays closed.
    count.setSqlText(QStringLiteral("SELECT COUNT(*) FROM (\r\n") + query.sqlText() + QStringLiteral(")"));
    for (const db::Param &param : query.params()) {
        db::Param *copy = count.params().find(param.name());
        if (copy && param.isBound()) copy->setValue(param.value(), param.dataType());
    }
    try {
        count.open();
        return count.field(0).asInteger();
    } catch (const Error &) {
        return std::nullopt;
    }
}

} // namespace nexor::ui
