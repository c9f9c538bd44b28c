#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace nexor::db {

// Lexical token of Oracle SQL text. Every character of the input belongs to exactly one
// token, so concatenating the texts of all tokens gives the input back.
struct SqlToken {
    enum Kind {
        Whitespace,
        LineComment,       // -- up to the end of the line (line break not included)
        BlockComment,      // /* ... */ (an unterminated one runs to the end)
        String,            // '...' with '' inside; the literal '' is Oracle's NULL
        QuotedIdentifier,  // "..." with "" inside
        Identifier,        // letters, digits, _, $ and #, not starting with a digit
        Number,            // 12, 1.5, .5, 1e3
        Parameter,         // :name, :"Quoted Name", :1
        Operator,          // || <= >= <> != := :: => ** and single characters + - * / = < > etc.
        Punctuation,       // ( ) , ; .
    };

    Kind kind;
    QString text;  // the token exactly as written
    int offset;    // position of its first character in the input

    bool is(Kind k) const { return kind == k; }
    bool isTrivia() const { return kind == Whitespace || kind == LineComment || kind == BlockComment; }
    bool isPunct(QChar c) const { return kind == Punctuation && text.size() == 1 && text[0] == c; }
    bool isOperator(QStringView op) const { return kind == Operator && text == op; }
    // Identifier whose text equals word without regard to case (keywords are identifiers here).
    bool isWord(QStringView word) const;

    // The value behind the quotes: string contents with '' undone, a quoted identifier with ""
    // undone, a parameter's name (":"Quoted"" gives Quoted, ":1" gives 1); otherwise the text.
    QString value() const;
};

using SqlTokens = std::vector<SqlToken>;

SqlTokens tokenizeSql(QStringView sql);

// Names of the bind parameters in order of first appearance; a name that appears again
// (compared without regard to case) is listed once.
QStringList sqlParameterNames(QStringView sql);

} // namespace nexor::db
