#include "core/db/sqlite/oracle_caller_columns.h"

#include "core/db/sqlite/oracle_errors.h"
#include "core/db/sqlite/oracle_expression.h"
#include "core/db/sqlite/oracle_from_items.h"
#include "core/db/sqlite/oracle_names.h"

#include <QSet>

namespace nexor::db::sqlite {

namespace {

// Column names that some tables give, in upper case; unknown when a table cannot tell.
struct ColumnNames {
    QSet<QString> names;
    bool unknown = false;

    bool mayHave(const QString &upper) const { return unknown || names.contains(upper); }
    void addTables(const std::vector<FromItem> &items, const OracleCatalog &catalog) {
        for (const FromItem &item : items) {
            const QSet<QString> *columns = item.table.isEmpty() ? nullptr : catalog.columnsOf(item.table);
            if (columns) names.unite(*columns);
            else unknown = true;
        }
    }
};

bool isParameterName(NodeSpan nodes, size_t i, const QStringList &parameters) {
    const bool qualified = (i > 0 && nodes[i - 1].isPunct(u'.')) || (i + 1 < nodes.size() && nodes[i + 1].isPunct(u'.'));
    return nodes[i].isIdentifier() && !qualified && parameters.contains(nodes[i].token.text.toUpper());
}

// Adds the columns of the body's queries that enclose a parameter: those are the names an
// argument meets once it stands in the parameter's place. Returns whether the nodes hold a
// parameter.
bool collectCapturingColumns(NodeSpan nodes, bool queryLevel, const QStringList &parameters, const OracleCatalog &catalog,
                             ColumnNames &columns) {
    bool holdsParameter = false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].group) {
            if (collectCapturingColumns(nodes[i].children, nodes[i].isSubquery(), parameters, catalog, columns)) holdsParameter = true;
        } else if (isParameterName(nodes, i, parameters)) {
            holdsParameter = true;
        }
    }
    if (holdsParameter && queryLevel) columns.addTables(fromItems(nodes), catalog);
    return holdsParameter;
}

// Words that Oracle reserves, or that name something other than a column, wherever they
// stand in a query.
bool isReservedWord(const SqlNode &node) {
    static const QSet<QString> words{
        QStringLiteral("SELECT"),  QStringLiteral("FROM"),         QStringLiteral("WHERE"),        QStringLiteral("GROUP"),
        QStringLiteral("BY"),      QStringLiteral("ORDER"),        QStringLiteral("HAVING"),       QStringLiteral("UNION"),
        QStringLiteral("INTERSECT"), QStringLiteral("MINUS"),      QStringLiteral("ON"),           QStringLiteral("WITH"),
        QStringLiteral("CONNECT"), QStringLiteral("START"),        QStringLiteral("PRIOR"),        QStringLiteral("ROW"),
        QStringLiteral("ROWS"),    QStringLiteral("CURRENT"),      QStringLiteral("JOIN"),         QStringLiteral("INNER"),
        QStringLiteral("LEFT"),    QStringLiteral("RIGHT"),        QStringLiteral("FULL"),         QStringLiteral("CROSS"),
        QStringLiteral("NATURAL"), QStringLiteral("OUTER"),        QStringLiteral("USING"),        QStringLiteral("ROWNUM"),
        QStringLiteral("LEVEL"),   QStringLiteral("USER"),         QStringLiteral("SYSDATE"),      QStringLiteral("SYSTIMESTAMP"),
        QStringLiteral("CURRENT_DATE"), QStringLiteral("CURRENT_TIMESTAMP"), QStringLiteral("LOCALTIMESTAMP"),
    };
    return node.isIdentifier() && (words.contains(node.token.text.toUpper()) || isExpressionKeyword(node));
}

// Words that Oracle leaves free for names but that belong to the grammar where they stand:
// NULLS FIRST, PARTITION BY, RANGE BETWEEN, UNBOUNDED PRECEDING, 1 FOLLOWING.
bool isKeywordWhereItStands(NodeSpan nodes, size_t i) {
    if (!nodes[i].isIdentifier()) return false;
    const QString word = nodes[i].token.text.toUpper();
    const auto nextIs = [&](QStringView a, QStringView b = {}) {
        return i + 1 < nodes.size() && (nodes[i + 1].isWord(a) || (!b.isEmpty() && nodes[i + 1].isWord(b)));
    };
    if (word == u"NULLS") return nextIs(u"FIRST", u"LAST");
    if (word == u"FIRST" || word == u"LAST") return i > 0 && nodes[i - 1].isWord(u"NULLS");
    if (word == u"PARTITION") return nextIs(u"BY");
    if (word == u"RANGE") return nextIs(u"BETWEEN", u"UNBOUNDED");
    if (word == u"UNBOUNDED") return nextIs(u"PRECEDING", u"FOLLOWING");
    if (word == u"PRECEDING" || word == u"FOLLOWING")
        return i > 0 && (nodes[i - 1].isWord(u"UNBOUNDED") || (!nodes[i - 1].group && nodes[i - 1].token.kind == SqlToken::Number));
    return false;
}

// A name at nodes[i] that can only be a column: not inside a dotted name, not a call, not
// a named argument, a typed literal, a type after AS or a word of the grammar. In a call's
// parentheses (not a query) a name before FROM is EXTRACT's field or TRIM's character.
bool isBareColumn(NodeSpan nodes, size_t i, bool queryLevel) {
    const SqlNode &node = nodes[i];
    if (!node.isName() || isReservedWord(node) || isKeywordWhereItStands(nodes, i)) return false;
    if (i > 0 && (nodes[i - 1].isPunct(u'.') || nodes[i - 1].isWord(u"AS"))) return false;
    if (i + 1 == nodes.size()) return true;
    const SqlNode &next = nodes[i + 1];
    if (next.group) return false;
    if (next.isPunct(u'.') || next.isOperator(u"=>") || next.token.kind == SqlToken::String) return false;
    return queryLevel || !next.isWord(u"FROM");
}

class ArgumentQualifier {
public:
    ArgumentQualifier(const OracleRoutine &routine, const ColumnNames &capturing, const OracleCatalog &catalog,
                      const QueryLevel *callerTables)
        : m_routine(routine), m_capturing(capturing), m_catalog(catalog), m_callerTables(callerTables) {}

    // queryLevel: the nodes are the inside of a subquery of the argument, whose own tables
    // answer to bare names before the caller's.
    SqlNodes qualify(NodeSpan nodes, bool queryLevel) {
        QSet<size_t> tableNames;  // where the subquery's FROM names its tables and aliases
        if (queryLevel) {
            const std::vector<FromItem> items = fromItems(nodes);
            ColumnNames own;
            own.addTables(items, m_catalog);
            m_ownLevels.push_back(own);
            for (const FromItem &item : items) {
                const size_t aliasEnd = !item.aliased ? item.end : nodes[item.end].isWord(u"AS") ? item.end + 2 : item.end + 1;
                for (size_t k = item.start; k < aliasEnd; ++k) tableNames.insert(k);
            }
        }
        SqlNodes out;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const SqlNode &node = nodes[i];
            if (node.group) {
                out.push_back(SqlNode{node.token, qualify(node.children, node.isSubquery()), true});
            } else if (!tableNames.contains(i) && isBareColumn(nodes, i, queryLevel) && needsCallerTable(oracleName(node.token))) {
                out.push_back(makeNameToken(callerTable(oracleName(node.token))));
                out.push_back(makeToken(SqlToken::Punctuation, QStringLiteral(".")));
                out.push_back(node);
            } else {
                out.push_back(node);
            }
        }
        if (queryLevel) m_ownLevels.pop_back();
        return out;
    }

private:
    // True when the body could take the name for its own column and no subquery of the
    // argument itself answers to it.
    bool needsCallerTable(const QString &name) const {
        const QString upper = name.toUpper();
        if (!m_capturing.mayHave(upper)) return false;
        for (auto level = m_ownLevels.rbegin(); level != m_ownLevels.rend(); ++level) {
            if (level->names.contains(upper)) return false;
            if (level->unknown)
                throwUnsupported(QStringLiteral("Telling whether %1, in an argument of %2, is a column of the argument's own "
                                                "subquery (qualify it)")
                                     .arg(name, m_routine.name));
        }
        return true;
    }

    QString callerTable(const QString &name) const {
        if (auto table = tableOfColumn(name, m_callerTables, m_catalog)) return *table;
        throw DatabaseError(QStringLiteral("ORA-00904: %1: invalid identifier (an argument of %2 that no table of the calling "
                                           "query has as a column)")
                                .arg(name, m_routine.name));
    }

    const OracleRoutine &m_routine;
    const ColumnNames &m_capturing;
    const OracleCatalog &m_catalog;
    const QueryLevel *m_callerTables;
    std::vector<ColumnNames> m_ownLevels;
};

} // namespace

std::vector<SqlNodes> qualifyCallerColumns(const OracleRoutine &routine, const std::vector<NodeSpan> &arguments, NodeSpan body,
                                           const OracleCatalog &catalog, const QueryLevel *callerTables) {
    ColumnNames capturing;
    collectCapturingColumns(body, true, routine.parameters, catalog, capturing);
    ArgumentQualifier qualifier(routine, capturing, catalog, callerTables);
    std::vector<SqlNodes> qualified;
    for (NodeSpan argument : arguments) qualified.push_back(qualifier.qualify(argument, false));
    return qualified;
}

} // namespace nexor::db::sqlite
