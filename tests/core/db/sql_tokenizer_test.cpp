/*
 * tokenizeSql splits SQL text into tokens whose texts join back to the exact input. value() strips
 * quoting from a token. sqlParameterNames lists each parameter outside literals and comments once,
 * in the spelling it first appears.
 */
#include "core/db/sql_tokenizer.h"

#include <gtest/gtest.h>

using nexor::db::SqlToken;
using nexor::db::sqlParameterNames;
using nexor::db::tokenizeSql;

TEST(SqlTokenizer, TokensGiveTheTextBack) {
    // The text mixes a block comment, a quoted identifier, a doubled quote, a line comment and
    // parameters. Any dropped character would break the equality.
    const QString sql = "select /*PRG #6378*/ o.\"Descrição\", 'it''s' -- end\n from t where a <> :b||:\"Quoted Name\"";
    QString joined;
    for (const SqlToken &t : tokenizeSql(sql)) joined += t.text;
    EXPECT_EQ(joined, sql);
}

TEST(SqlTokenizer, ParametersOutsideQuotesAndComments) {
    struct Case {
        const char *sql;
        QStringList names;
    } cases[] = {
        {"select :name from dual", {"name"}},
        {"select :\"Descrição Tipo\", :1, :OLD_X from dual", {"Descrição Tipo", "1", "OLD_X"}},
        {"select ':no', \":no\" from dual -- :no\n /* :no */ where a = :yes", {"yes"}},
        {"select a::int, :x, :X from t", {"x"}},
        {"update t set a = :A where id = :OLD_ID and b = :a", {"A", "OLD_ID"}},
    };
    // a::int is a cast, not a parameter. :X and :a repeat earlier names regardless of case, so
    // only the first spelling is listed.
    for (const Case &c : cases) EXPECT_EQ(sqlParameterNames(QString::fromUtf8(c.sql)), c.names) << c.sql;
}

TEST(SqlTokenizer, ValuesUndoQuoting) {
    const auto tokens = tokenizeSql(QStringLiteral("'a''b' \"x\"\"y\" :\"P q\""));
    // Three quoted tokens with two whitespace tokens between them give five.
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0].value(), "a'b");
    EXPECT_EQ(tokens[2].value(), "x\"y");
    EXPECT_EQ(tokens[4].kind, SqlToken::Parameter);
    EXPECT_EQ(tokens[4].value(), "P q");
}
