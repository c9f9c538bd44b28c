/*
 * Gives a field's text as db::Field::textOf would, but avoids allocating in the common cases. A
 * QString value is viewed where the variant holds it. Integers, and doubles holding a whole number
 * below 1e15 in magnitude, are written as decimal digits into the caller's reused buffer. DateTime
 * fields and all other types go through textOf.
 */
#include "module/custody/field_text.h"

#include "core/db/field.h"

#include <cmath>

namespace nexor::patch {

namespace {

// Integral values that Field::asString writes as plain digits.
constexpr double kLargestPlainNumber = 1e15;

void setDecimal(QString &buffer, qint64 value) {
    char16_t digits[20];
    int count = 0;
    // Negating in unsigned arithmetic means the minimum qint64 yields its magnitude
    // 9223372036854775808 without signed overflow.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        digits[count++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    buffer.resize(count + (value < 0 ? 1 : 0));
    QChar *out = buffer.data();
    if (value < 0) *out++ = u'-';
    while (count > 0) *out++ = QChar(digits[--count]);
}

} // namespace

QStringView fieldText(const db::Field &field, QString &buffer) {
    const QVariant &value = field.value();
    if (field.dataType() != db::FieldType::DateTime) {
        switch (value.typeId()) {
        case QMetaType::QString:
            return *static_cast<const QString *>(value.constData());
        case QMetaType::LongLong:
        case QMetaType::Int:
            setDecimal(buffer, value.toLongLong());
            return buffer;
        case QMetaType::Double: {
            const double number = value.toDouble();
            // For example, 42.0 becomes "42", while 42.5, NaN or exactly 1e15 fall through to
            // textOf.
            if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < kLargestPlainNumber) {
                setDecimal(buffer, qint64(number));
                return buffer;
            }
            break;
        }
        default:
            break;
        }
    }
    buffer = db::Field::textOf(value, field.dataType());
    return buffer;
}

} // namespace nexor::patch
