/*
 * Prints a query as tab-separated text: a header line of field names, then one line per row, each
 * field turned to text by its data type.
 */
#include "host/row_printer.h"

#include "core/db/date_time.h"
#include "core/db/query.h"
#include "core/text.h"

namespace nexor::host {

namespace {

// Each backslash, tab, line feed and carriage return becomes a two-character escape, so a value
// holding a tab prints as backslash and t. Escaping the backslash itself keeps a literal
// backslash-t apart from an escaped tab.
QString escaped(const QString &text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': result += QStringLiteral("\\\\"); break;
        case u'\t': result += QStringLiteral("\\t"); break;
        case u'\n': result += QStringLiteral("\\n"); break;
        case u'\r': result += QStringLiteral("\\r"); break;
        default: result += c;
        }
    }
    return result;
}

QString fieldText(const db::Field &field) {
    // NULL is checked before the type, so it prints the same as an empty text value.
    if (field.isNull()) return QString();
    switch (field.dataType()) {
    case db::FieldType::DateTime:
        // asDateTime yields a day count, which fromDayCount turns into a date-time before
        // formatting.
        return db::fromDayCount(field.asDateTime()).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case db::FieldType::Float:
        return formatNumber(field.asFloat());
    case db::FieldType::Blob:
        return QStringLiteral("<BLOB %1 bytes>").arg(field.asBytes().size());
    default:
        // Only this branch is escaped; the date and BLOB forms hold no tab or line break.
        return escaped(field.asString());
    }
}

} // namespace

void printRows(db::Query &query, QTextStream &out) {
    out << query.fieldNames().join(u'\t') << '\n';
    QStringList values;
    // first is called once before the loop; with no rows eof holds at once and only the header is
    // written.
    for (query.first(); !query.eof(); query.next()) {
        values.clear();
        for (int c = 0; c < query.fieldCount(); ++c) values << fieldText(query.field(c));
        out << values.join(u'\t') << '\n';
    }
    out.flush();
}

} // namespace nexor::host
