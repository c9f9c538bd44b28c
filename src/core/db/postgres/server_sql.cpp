/*
 * Copies the SQL token by token and turns each named parameter into a numbered $n placeholder,
 * giving one statement whose parameter list is in order of first appearance.
 */
#include "core/db/postgres/server_sql.h"

#include "core/db/sql_tokenizer.h"

namespace nexor::db::postgres {

PostgresTranslation serverSqlAsWritten(const QString &sql, const sqlite::OracleCatalog &) {
    PostgresStatement statement;
    for (const SqlToken &token : tokenizeSql(sql)) {
        if (!token.is(SqlToken::Parameter)) {
            statement.sql += token.text;
            continue;
        }
        const QString name = token.value();
        qsizetype index = -1;
        // Reuses a name's number regardless of case and keeps its first spelling: ":Id, :x, :ID"
        // gives $1, $2, $1 with parameters [Id, x].
        for (qsizetype i = 0; i < statement.parameters.size() && index < 0; ++i)
            if (statement.parameters[i].compare(name, Qt::CaseInsensitive) == 0) index = i;
        if (index < 0) {
            index = statement.parameters.size();
            statement.parameters << name;
        }
        // Positions count from 0 but the placeholders start at $1.
        statement.sql += QLatin1Char('$') + QString::number(index + 1);
    }
    PostgresTranslation translation;
    translation.statements.push_back(std::move(statement));
    return translation;
}

} // namespace nexor::db::postgres
