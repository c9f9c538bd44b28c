/*
 * Appends SQL pieces to one growing text, with one blank between pieces unless the text ends in
 * "(" or "." or the piece starts with ")", "," or ".".
 */
#include "core/db/sqlite/translate/sql_writer.h"

namespace nexor::db::sqlite {

namespace {

bool needsBlank(QChar last, QChar first) {
    if (last == u'(' || last == u'.') return false;
    if (first == u')' || first == u',' || first == u'.') return false;
    return true;
}

} // namespace

SqlWriter &SqlWriter::operator<<(const QString &piece) {
    if (piece.isEmpty()) return *this;
    if (!m_text.isEmpty() && needsBlank(m_text.back(), piece.front())) m_text += u' ';
    m_text += piece;
    return *this;
}

} // namespace nexor::db::sqlite
