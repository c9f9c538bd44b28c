#pragma once

#include "core/db/field.h"

#include <QObject>
#include <QStringList>
#include <vector>

namespace nexor::db {

class Database;

// The update object of a query in cached-updates mode: one statement each to modify, insert
// and delete a row. A parameter :X takes the row's current value of field X, and :OLD_X the
// value that field X had when the row was read.
class UpdateSql : public QObject {
    Q_OBJECT
public:
    enum class Kind { Modify, Insert, Delete };

    explicit UpdateSql(QObject *parent = nullptr) : QObject(parent) {}

    const QStringList &modifySql() const { return m_modify; }
    const QStringList &insertSql() const { return m_insert; }
    const QStringList &deleteSql() const { return m_delete; }
    void setModifySql(const QStringList &lines) { setSql(Kind::Modify, lines); }
    void setInsertSql(const QStringList &lines) { setSql(Kind::Insert, lines); }
    void setDeleteSql(const QStringList &lines) { setSql(Kind::Delete, lines); }
    const QStringList &sql(Kind kind) const;

    // Runs the statement of that kind for one row on db; an empty statement does nothing.
    void apply(Kind kind, Database &db, const std::vector<Field> &fields, const QVariantList &original,
               const QVariantList &current) const;

private:
    void setSql(Kind kind, const QStringList &lines);

    QStringList m_modify;
    QStringList m_insert;
    QStringList m_delete;
    QString m_text[3];  // each kind's lines as one text, made when they are set: apply runs per row
    bool m_blank[3] = {true, true, true};
};

} // namespace nexor::db
