/*
 * Answers, for one word, which roles it plays for the translator, from a single constant table
 * turned into a hash on first use. Each table entry pairs an upper-case word with its roles OR-ed
 * together, and the lookup upper-cases the word it is given, so case never matters.
 */
#include "core/db/sqlite/translate/keywords.h"

#include <QHash>
#include <QString>

namespace nexor::db::sqlite {

namespace {

// One table row: the word in upper-case ASCII and a bit set of KeywordRole values.
struct Keyword {
    const char *word;
    unsigned roles;
};

// A word may carry several roles: NULL is ExpressionWord | PseudoColumn, so its roles come back as
// 1 | 8 = 9. The longest word here has 17 characters.
constexpr Keyword kKeywords[] = {
    {"AND", ExpressionWord}, {"OR", ExpressionWord}, {"NOT", ExpressionWord}, {"IS", ExpressionWord},
    {"NULL", ExpressionWord | PseudoColumn}, {"LIKE", ExpressionWord}, {"ESCAPE", ExpressionWord},
    {"BETWEEN", ExpressionWord}, {"IN", ExpressionWord}, {"EXISTS", ExpressionWord},
    {"CASE", ExpressionWord | PlSqlOnly}, {"WHEN", ExpressionWord}, {"THEN", ExpressionWord}, {"ELSE", ExpressionWord},
    {"END", ExpressionWord}, {"DISTINCT", ExpressionWord}, {"ALL", ExpressionWord}, {"ASC", ExpressionWord},
    {"DESC", ExpressionWord}, {"AS", ExpressionWord},

    {"SYSDATE", ClockWord | PseudoColumn}, {"SYSTIMESTAMP", ClockWord | PseudoColumn},
    {"CURRENT_DATE", ClockWord | PseudoColumn}, {"CURRENT_TIMESTAMP", ClockWord | PseudoColumn},
    {"LOCALTIMESTAMP", ClockWord | PseudoColumn}, {"USER", PseudoColumn}, {"ROWNUM", PseudoColumn},

    {"PRIOR", RefusedWord}, {"LEVEL", RefusedWord | PseudoColumn}, {"CONNECT_BY_ROOT", RefusedWord},
    {"ANY", RefusedWord}, {"SOME", RefusedWord}, {"INTERVAL", RefusedWord},

    {"WHERE", ClauseWord | NonAliasLead}, {"GROUP", ClauseWord}, {"ORDER", ClauseWord}, {"HAVING", ClauseWord | NonAliasLead},
    {"CONNECT", ClauseWord}, {"START", ClauseWord}, {"UNION", ClauseWord}, {"INTERSECT", ClauseWord},
    {"MINUS", ClauseWord}, {"EXCEPT", ClauseWord}, {"JOIN", ClauseWord | NonAliasLead}, {"INNER", ClauseWord},
    {"LEFT", ClauseWord}, {"RIGHT", ClauseWord}, {"FULL", ClauseWord}, {"CROSS", ClauseWord},
    {"NATURAL", ClauseWord}, {"ON", ClauseWord | NonAliasLead}, {"USING", ClauseWord | NonAliasLead},
    {"SET", ClauseWord | NonAliasLead}, {"VALUES", ClauseWord | NonAliasLead}, {"FOR", ClauseWord | PlSqlOnly},
    {"SELECT", ClauseWord | NonAliasLead}, {"WITH", ClauseWord}, {"RETURNING", ClauseWord},
    {"PARTITION", ClauseWord}, {"SAMPLE", ClauseWord}, {"PIVOT", ClauseWord}, {"UNPIVOT", ClauseWord},
    {"MODEL", ClauseWord}, {"LOG", ClauseWord}, {"OUTER", ClauseWord},

    {"FROM", NonAliasLead}, {"BY", NonAliasLead}, {"INTO", NonAliasLead}, {"UPDATE", NonAliasLead},
    {"DELETE", NonAliasLead}, {"TABLE", NonAliasLead}, {"RETURN", NonAliasLead | PlSqlOnly},

    {"COUNT", Aggregate}, {"SUM", Aggregate}, {"AVG", Aggregate}, {"MIN", Aggregate}, {"MAX", Aggregate},
    {"STDDEV", Aggregate}, {"VARIANCE", Aggregate}, {"MEDIAN", Aggregate}, {"LISTAGG", Aggregate},

    {"BEGIN", PlSqlOnly}, {"DECLARE", PlSqlOnly}, {"IF", PlSqlOnly}, {"LOOP", PlSqlOnly}, {"WHILE", PlSqlOnly},
    {"EXIT", PlSqlOnly}, {"GOTO", PlSqlOnly}, {"COMMIT", PlSqlOnly}, {"ROLLBACK", PlSqlOnly},
    {"SAVEPOINT", PlSqlOnly}, {"EXECUTE", PlSqlOnly}, {"OPEN", PlSqlOnly}, {"FETCH", PlSqlOnly},
    {"CLOSE", PlSqlOnly}, {"RAISE", PlSqlOnly}, {"EXCEPTION", PlSqlOnly}, {"PRAGMA", PlSqlOnly},

    {"TABLESPACE", PhysicalOption}, {"STORAGE", PhysicalOption}, {"PCTFREE", PhysicalOption},
    {"PCTUSED", PhysicalOption}, {"INITRANS", PhysicalOption}, {"MAXTRANS", PhysicalOption},
    {"LOGGING", PhysicalOption}, {"NOLOGGING", PhysicalOption}, {"COMPRESS", PhysicalOption},
    {"NOCOMPRESS", PhysicalOption}, {"CACHE", PhysicalOption}, {"NOCACHE", PhysicalOption},
    {"PARALLEL", PhysicalOption}, {"NOPARALLEL", PhysicalOption}, {"MONITORING", PhysicalOption},
    {"NOMONITORING", PhysicalOption}, {"SEGMENT", PhysicalOption}, {"LOB", PhysicalOption},
    {"COMPUTE", PhysicalOption}, {"ONLINE", PhysicalOption}, {"ROWDEPENDENCIES", PhysicalOption},
    {"NOROWDEPENDENCIES", PhysicalOption},
};

} // namespace

unsigned keywordRoles(QStringView word) {
    // Built once, on the first call; C++ initializes a function-local static exactly once, even
    // when several threads call at the same time.
    static const QHash<QString, unsigned> table = [] {
        QHash<QString, unsigned> map;
        // A key not yet present starts at 0, so |= merges the roles of a word that appears in more
        // than one row instead of overwriting them.
        for (const Keyword &k : kKeywords) map[QString::fromLatin1(k.word)] |= k.roles;
        return map;
    }();
    // No word of the table is longer than 17 characters, so a longer word can match none;
    // returning early spares the upper-case copy.
    if (word.size() > 20) return 0;
    // Upper-casing makes the match case-blind: "Sysdate" finds SYSDATE and gives ClockWord |
    // PseudoColumn = 2 | 8 = 10; an absent word gives 0.
    return table.value(word.toString().toUpper(), 0);
}

} // namespace nexor::db::sqlite
