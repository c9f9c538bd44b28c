#include "core/db/postgres/postgres_translation.h"

#include "core/db/sql_tokenizer.h"

namespace nexor::db::postgres {

// The statement as written, its :name parameters numbered $1, $2, ... in order of first
// appearance; a name used again (compared without regard to case) keeps its number.
PostgresTranslation translateForPostgres(const QString &oracleSql, const sqlite::OracleCatalog &) {
    PostgresStatement statement;
    for (const SqlToken &token : tokenizeSql(oracleSql)) {
        if (!token.is(SqlToken::Parameter)) {
            statement.sql += token.text;
            continue;
        }
        const QString name = token.value();
        qsizetype index = -1;
        for (qsizetype i = 0; i < statement.parameters.size(); ++i)
            if (statement.parameters[i].compare(name, Qt::CaseInsensitive) == 0) index = i;
        if (index < 0) {
            index = statement.parameters.size();
            statement.parameters << name;
        }
        statement.sql += QLatin1Char('$') + QString::number(index + 1);
    }
    PostgresTranslation translation;
    translation.statements.push_back(std::move(statement));
    return translation;
}

} // namespace nexor::db::postgres
