/*
 * Turns a call to a built-in function of the Oracle dialect into SQLite text, or reports that the
 * name is not one it knows. Each argument is translated by the caller's ArgumentTranslator and
 * pasted into the result, so this code only shapes the call around it. Most names map one to one
 * onto a SQLite function through a table; DECODE, NVL2, GREATEST, LEAST, TRIM, CAST and EXTRACT
 * are rewritten by their own helpers, which check the argument count and raise ORA errors as the
 * dialect does.
 */
#include "core/db/sqlite/oracle_builtin_calls.h"

#include "core/db/sqlite/oracle_data_types.h"
#include "core/db/sqlite/oracle_errors.h"
#include "core/db/sqlite/oracle_sql_writer.h"

#include <QHash>
#include <QStringList>

namespace nexor::db::sqlite {

namespace {

// Built-ins that become one SQLite function with the same arguments.
struct RenamedFunction {
    // Compared against the caller's name as given, so that name must already be upper case.
    QStringView oracle;
    QStringView sqlite;
    int minArguments;
    int maxArguments;
};

// Each entry keeps the arguments in their order; only the name and the allowed count change. NVL,
// CHR and ASCII map onto SQLite's own COALESCE, CHAR and UNICODE.
constexpr RenamedFunction kRenamed[] = {
    {u"SUBSTR", u"ORA_SUBSTR", 2, 3},       {u"INSTR", u"ORA_INSTR", 2, 4},
    {u"LTRIM", u"ORA_LTRIM", 1, 2},         {u"RTRIM", u"ORA_RTRIM", 1, 2},
    {u"REPLACE", u"ORA_REPLACE", 2, 3},     {u"UPPER", u"ORA_UPPER", 1, 1},
    {u"LOWER", u"ORA_LOWER", 1, 1},         {u"INITCAP", u"ORA_INITCAP", 1, 1},
    {u"LPAD", u"ORA_LPAD", 2, 3},           {u"RPAD", u"ORA_RPAD", 2, 3},
    {u"LENGTH", u"ORA_LENGTH", 1, 1},       {u"CONCAT", u"ORA_CONCAT", 2, 2},
    {u"TO_CHAR", u"ORA_TO_CHAR", 1, 2},     {u"TO_DATE", u"ORA_TO_DATE", 1, 2},
    {u"TO_NUMBER", u"ORA_TO_NUMBER", 1, 2}, {u"TRUNC", u"ORA_TRUNC", 1, 2},
    {u"ROUND", u"ORA_ROUND", 1, 2},         {u"MOD", u"ORA_MOD", 2, 2},
    {u"ADD_MONTHS", u"ORA_ADD_MONTHS", 2, 2}, {u"LAST_DAY", u"ORA_LAST_DAY", 1, 1},
    {u"SYS_CONTEXT", u"ORA_SYS_CONTEXT", 2, 2}, {u"NVL", u"COALESCE", 2, 2},
    {u"CHR", u"CHAR", 1, 1},                {u"ASCII", u"UNICODE", 1, 1},
};

[[noreturn]] void wrongArgumentCount(const QString &name) {
    throw DatabaseError(QStringLiteral("ORA-00909: invalid number of arguments in %1").arg(name));
}

// An empty span is a call with no arguments. Any empty piece between commas, as in f(a,,b) or
// f(a,), is an argument-count error rather than a NULL.
std::vector<NodeSpan> argumentList(const QString &name, NodeSpan arguments) {
    if (arguments.empty()) return {};
    std::vector<NodeSpan> list = splitAt(arguments, u',');
    for (NodeSpan argument : list)
        if (argument.empty()) wrongArgumentCount(name);
    return list;
}

QString wrapped(const QString &text) { return u'(' + text + u')'; }

// SUBSTR given four arguments fails here, since 4 is above its maximum of 3, before any argument
// is translated.
QString renamedCall(const RenamedFunction &f, const QString &name, NodeSpan arguments, const ArgumentTranslator &translate) {
    const std::vector<NodeSpan> list = argumentList(name, arguments);
    if (int(list.size()) < f.minArguments || int(list.size()) > f.maxArguments) wrongArgumentCount(name);
    QStringList texts;
    for (NodeSpan argument : list) texts << translate(argument);
    return f.sqlite.toString() + u'(' + texts.join(QStringLiteral(", ")) + u')';
}

// DECODE(x, a1, r1, ..., [default]): a search that matches NULL with NULL.
QString decode(NodeSpan arguments, const ArgumentTranslator &translate) {
    // Fewer than three arguments means there is not even one search/result pair.
    const std::vector<NodeSpan> list = argumentList(QStringLiteral("DECODE"), arguments);
    if (list.size() < 3) throw DatabaseError(QStringLiteral("ORA-00938: not enough arguments for function DECODE"));
    // The subject's text is repeated in every WHEN, so an expression in it is written once per
    // branch.
    const QString subject = wrapped(translate(list[0]));
    SqlWriter out;
    out << QStringLiteral("CASE");
    size_t k = 1;
    // Pairs run from index 1, and an odd one left over is the default. With six arguments, k takes
    // 1 and 3, stops at 5, and list[5] becomes the ELSE. With five arguments k also stops at 5,
    // and no ELSE is written, so an unmatched subject gives NULL. IS rather than = is what lets
    // NULL match NULL.
    for (; k + 1 < list.size(); k += 2)
        out << QStringLiteral("WHEN") << subject << QStringLiteral("IS") << wrapped(translate(list[k]))
            << QStringLiteral("THEN") << wrapped(translate(list[k + 1]));
    if (k < list.size()) out << QStringLiteral("ELSE") << wrapped(translate(list[k]));
    out << QStringLiteral("END");
    return wrapped(out.text());
}

QString nvl2(NodeSpan arguments, const ArgumentTranslator &translate) {
    const std::vector<NodeSpan> list = argumentList(QStringLiteral("NVL2"), arguments);
    if (list.size() != 3) wrongArgumentCount(QStringLiteral("NVL2"));
    return QStringLiteral("(CASE WHEN %1 IS NOT NULL THEN %2 ELSE %3 END)")
        .arg(wrapped(translate(list[0])), wrapped(translate(list[1])), wrapped(translate(list[2])));
}

// GREATEST and LEAST are NULL when any argument is NULL, as SQLite's multi-argument MAX/MIN.
QString extreme(const QString &name, QStringView sqliteName, NodeSpan arguments, const ArgumentTranslator &translate) {
    const std::vector<NodeSpan> list = argumentList(name, arguments);
    if (list.empty()) wrongArgumentCount(name);
    // A single argument is returned wrapped rather than passed to MAX or MIN: with one argument,
    // SQLite's MAX and MIN are the aggregates.
    if (list.size() == 1) return wrapped(translate(list[0]));
    QStringList texts;
    for (NodeSpan argument : list) texts << translate(argument);
    return sqliteName.toString() + u'(' + texts.join(QStringLiteral(", ")) + u')';
}

// TRIM(s), TRIM([LEADING|TRAILING|BOTH] [c] FROM s).
QString trim(NodeSpan arguments, const ArgumentTranslator &translate) {
    // Without FROM, only the plain form with exactly one argument is accepted.
    const qsizetype from = indexOfWord(arguments, u"FROM");
    if (from < 0) {
        const std::vector<NodeSpan> list = argumentList(QStringLiteral("TRIM"), arguments);
        if (list.size() != 1) wrongArgumentCount(QStringLiteral("TRIM"));
        return QStringLiteral("ORA_TRIM(") + translate(list[0]) + u')';
    }
    NodeSpan what = arguments.first(size_t(from));
    const NodeSpan source = arguments.subspan(size_t(from) + 1);
    QString function = QStringLiteral("ORA_TRIM");
    // LEADING and TRAILING pick the one-sided function; BOTH keeps ORA_TRIM. In each case the
    // keyword is dropped from what is left.
    if (!what.empty() && (what.front().isWord(u"LEADING") || what.front().isWord(u"TRAILING") || what.front().isWord(u"BOTH"))) {
        if (what.front().isWord(u"LEADING")) function = QStringLiteral("ORA_LTRIM");
        if (what.front().isWord(u"TRAILING")) function = QStringLiteral("ORA_RTRIM");
        what = what.subspan(1);
    }
    if (source.empty()) wrongArgumentCount(QStringLiteral("TRIM"));
    // The source goes first and the characters to trim second. TRIM(LEADING 'x' FROM s) becomes
    // ORA_LTRIM(s, 'x'), and TRIM(BOTH FROM s) becomes ORA_TRIM(s).
    QString call = function + u'(' + translate(source);
    if (!what.empty()) call += QStringLiteral(", ") + translate(what);
    return call + u')';
}

QString cast(NodeSpan arguments, const ArgumentTranslator &translate) {
    const qsizetype as = indexOfWord(arguments, u"AS");
    // An AS at position 0 or not found leaves no expression, and an AS as the last token leaves no
    // type. Both are syntax errors.
    if (as <= 0 || as + 1 >= qsizetype(arguments.size())) throwSyntaxError(QStringLiteral("CAST needs 'expression AS type'"));
    return QStringLiteral("CAST(%1 AS %2)").arg(translate(arguments.first(size_t(as))),
                                                translateDataType(arguments.subspan(size_t(as) + 1)));
}

// EXTRACT(YEAR FROM d) on dates held as ISO text.
QString extract(NodeSpan arguments, const ArgumentTranslator &translate) {
    static const QHash<QString, QString> fields{
        {QStringLiteral("YEAR"), QStringLiteral("%Y")}, {QStringLiteral("MONTH"), QStringLiteral("%m")},
        {QStringLiteral("DAY"), QStringLiteral("%d")},  {QStringLiteral("HOUR"), QStringLiteral("%H")},
        {QStringLiteral("MINUTE"), QStringLiteral("%M")}, {QStringLiteral("SECOND"), QStringLiteral("%S")},
    };
    if (arguments.size() < 3 || !arguments[0].isIdentifier() || !arguments[1].isWord(u"FROM"))
        throwSyntaxError(QStringLiteral("EXTRACT needs 'field FROM expression'"));
    // The field name is matched without regard to case.
    const QString field = arguments[0].token.text.toUpper();
    if (!fields.contains(field)) throwUnsupported(QStringLiteral("EXTRACT(%1 FROM ...)").arg(field));
    // The cast to INTEGER turns strftime's zero-padded text into a number, so a month of '03'
    // gives 3.
    return QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(fields.value(field), translate(arguments.subspan(2)));
}

} // namespace

// Returns nullopt for a name that is none of these, leaving the call to the caller. A known name
// with bad arguments throws instead.
std::optional<QString> translateBuiltinCall(const QString &upperName, NodeSpan arguments, const ArgumentTranslator &translate) {
    for (const RenamedFunction &f : kRenamed)
        if (f.oracle == upperName) return renamedCall(f, upperName, arguments, translate);
    if (upperName == u"DECODE") return decode(arguments, translate);
    if (upperName == u"NVL2") return nvl2(arguments, translate);
    if (upperName == u"GREATEST") return extreme(upperName, u"MAX", arguments, translate);
    if (upperName == u"LEAST") return extreme(upperName, u"MIN", arguments, translate);
    if (upperName == u"TRIM") return trim(arguments, translate);
    if (upperName == u"CAST") return cast(arguments, translate);
    if (upperName == u"EXTRACT") return extract(arguments, translate);
    // Rejected in an expression rather than passed through as an unknown function.
    if (upperName == u"RAISE_APPLICATION_ERROR")
        throwUnsupported(QStringLiteral("RAISE_APPLICATION_ERROR inside an expression (call it as a statement of a block)"));
    return std::nullopt;
}

} // namespace nexor::db::sqlite
