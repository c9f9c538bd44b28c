/*
 * Holds the three statements of an update object and runs one of them per row. setSql keeps the
 * lines, joins them with CR LF once, and flags a statement that is only blanks, so apply returns
 * without touching the database. apply prepares the text and binds each named parameter from the
 * row's field values.
 */
#include "core/db/update_sql.h"

#include "core/db/database.h"
#include "core/db/database_error.h"
#include "core/db/driver.h"
#include "core/text_lines.h"

namespace nexor::db {

const QStringList &UpdateSql::sql(Kind kind) const {
    switch (kind) {
    case Kind::Modify: return m_modify;
    case Kind::Insert: return m_insert;
    case Kind::Delete: return m_delete;
    }
    // Reached only with a value outside the three enumerators.
    return m_modify;
}

void UpdateSql::setSql(Kind kind, const QStringList &lines) {
    switch (kind) {
    case Kind::Modify: m_modify = lines; break;
    case Kind::Insert: m_insert = lines; break;
    case Kind::Delete: m_delete = lines; break;
    }
    m_text[int(kind)] = joinedWithCrLf(lines);
    m_blank[int(kind)] = m_text[int(kind)].trimmed().isEmpty();
}

void UpdateSql::apply(Kind kind, Database &db, const std::vector<Field> &fields, const QVariantList &original,
                      const QVariantList &current) const {
    if (m_blank[int(kind)]) return;
    const QString &text = m_text[int(kind)];

    // Names are compared without regard to case, and the first matching field wins.
    auto fieldIndex = [&](QStringView name) -> int {
        for (const Field &f : fields)
            if (f.fieldName().compare(name, Qt::CaseInsensitive) == 0) return f.index();
        return -1;
    };
    // The database is opened before the driver prepares the statement.
    db.open();
    std::unique_ptr<Cursor> cursor = db.driver().prepare(text);
    cursor->execute([&](const QString &name) -> std::optional<BoundValue> {
        int index = fieldIndex(name);
        // For a field PRICE, :PRICE binds the current value. :OLD_PRICE finds no field of that
        // name, so the prefix is cut and the original value of PRICE is bound. A field actually
        // named OLD_PRICE would take precedence.
        if (index >= 0) return BoundValue{current.value(index), fields[std::size_t(index)].dataType()};
        if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
            index = fieldIndex(QStringView(name).mid(4));
            if (index >= 0) return BoundValue{original.value(index), fields[std::size_t(index)].dataType()};
        }
        // An unmatched name yields no value, and the cursor's execute decides what follows.
        return std::nullopt;
    });
    cursor->close();
}

} // namespace nexor::db
