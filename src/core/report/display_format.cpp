/*
 * Turns a field value into report text. NULL gives an empty string, dates go through a Qt date
 * format, numbers go through the number mask or the module's plain number writer, and anything
 * else gives QVariant's text.
 */
#include "core/report/display_format.h"

#include "core/report/number_mask.h"
#include "core/text.h"

#include <QDate>
#include <QDateTime>

namespace nexor::report {

namespace {

const QString &defaultDateFormat() {
    static const QString format = QStringLiteral("dd/MM/yyyy");
    return format;
}

bool isNumber(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

QString displayText(const QVariant &value, const QString &format) {
    if (value.isNull()) return QString();
    // The dd/MM/yyyy default applies to dates only. Numbers test the raw format below, so the date
    // default never reaches the mask.
    const QString &dateFormat = format.isEmpty() ? defaultDateFormat() : format;
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().toString(dateFormat);
    if (value.typeId() == QMetaType::QDate) return value.toDate().toString(dateFormat);
    if (isNumber(value)) return format.isEmpty() ? formatNumber(value.toDouble()) : formatNumberMask(value.toDouble(), format);
    // Strings and other types ignore the format entirely.
    return value.toString();
}

} // namespace nexor::report
