// TEMPORARY pass-through until the dialect translator lands.
#include "core/db/sql_tokenizer.h"
#include "core/db/sqlite/oracle_functions.h"
#include "core/db/sqlite/oracle_translator.h"

namespace nexor::db::sqlite {

Translation translateOracle(const QString &oracleSql, const OracleCatalog &) {
    SqliteStatement st;
    // Each token's text is copied unchanged except bind parameters. Each distinct parameter name,
    // compared without regard to case, takes the number of its first appearance, so ":a, :b, :A"
    // becomes "?1, ?2, ?1" with parameters holding a and b.
    for (const SqlToken &t : tokenizeSql(oracleSql)) {
        if (t.kind == SqlToken::Parameter) {
            const QString name = t.value();
            qsizetype idx = -1;
            for (qsizetype i = 0; i < st.parameters.size(); ++i)
                if (st.parameters[i].compare(name, Qt::CaseInsensitive) == 0) idx = i;
            if (idx < 0) {
                st.parameters << name;
                idx = st.parameters.size() - 1;
            }
            st.sql += QStringLiteral("?%1").arg(idx + 1);
        } else {
            st.sql += t.text;
        }
    }
    // The result is one statement, with every other Translation field left at its default: no
    // column types, cacheable, no catalog change.
    Translation tr;
    tr.statements.push_back(st);
    return tr;
}

OracleCatalog OracleCatalog::load(sqlite3 *) { return {}; }
void registerOracleFunctions(sqlite3 *) {}
void setSessionContext(sqlite3 *, const QString &, const QString &, const QVariant &) {}
QVariant sessionContext(sqlite3 *, const QString &, const QString &) { return {}; }
void forgetSessionContext(sqlite3 *) {}
void setDatabaseClock(std::function<QDateTime()>) {}

} // namespace nexor::db::sqlite
