#include "core/db/param.h"

#include "core/db/database_error.h"

#include <QStringList>

namespace nexor::db {

void Param::setValue(const QVariant &value, FieldType type) {
    m_value = value;
    m_type = type;
    m_bound = true;
}

void Param::setValue(const QVariant &value) {
    setValue(value, m_type == FieldType::Unknown ? FieldType::Text : m_type);
}

void Param::clear() {
    m_value = QVariant();
    m_bound = true;
}

// Names differ without regard to case, so a name spelt as in the text is the answer; it is
// how callers and the engine mostly ask, and comparing it costs far less.
Param *Params::find(const QString &name) {
    for (Param &p : m_params)
        if (p.name() == name) return &p;
    for (Param &p : m_params)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

const Param *Params::find(const QString &name) const {
    return const_cast<Params *>(this)->find(name);
}

Param &Params::byName(const QString &name) {
    if (Param *p = find(name)) return *p;
    throw DatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

void Params::reset(const QStringList &names) {
    std::vector<Param> next;
    next.reserve(std::size_t(names.size()));
    for (const QString &name : names) {
        if (Param *old = find(name)) {
            Param kept = *old;
            next.push_back(std::move(kept));
        } else {
            next.emplace_back(name);
        }
    }
    m_params = std::move(next);
}

} // namespace nexor::db
