#pragma once

#include <QStringView>

namespace nexor::db::sqlite {

// The roles a word of the dialect plays for the translator. A word may play several.
enum KeywordRole : unsigned {
    ExpressionWord = 1u << 0,  // grammar of expressions and conditions (AND, IS, CASE...): never an alias
    ClockWord = 1u << 1,       // SYSDATE and its kin: the database clock
    RefusedWord = 1u << 2,     // hierarchical queries, quantified comparisons, INTERVAL
    PseudoColumn = 1u << 3,    // looks like a column but is none (USER, ROWNUM, NULL...)
    ClauseWord = 1u << 4,      // may follow a table reference, so never its alias
    NonAliasLead = 1u << 5,    // a name right after it is never an alias
    Aggregate = 1u << 6,       // an aggregate function
    PlSqlOnly = 1u << 7,       // PL/SQL statements a block of plain statements cannot run
    PhysicalOption = 1u << 8,  // storage options of CREATE TABLE, meaningless to SQLite
};

// The roles of a word (an unquoted identifier, compared without regard to case), from the
// one keyword table; 0 for any other word. The tokenizing stage asks once per word.
unsigned keywordRoles(QStringView word);

} // namespace nexor::db::sqlite
