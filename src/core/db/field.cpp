/*
 * Converts between a record's stored values and the typed views a Field gives: readers take the
 * record's current value and turn it into text, integer, float, day count or bytes, while setValue
 * coerces input to the field's type before the record stores it. Text that is not blank but cannot
 * be read throws Error naming the text. Blank text written to a number or date field becomes NULL,
 * and asInteger and asFloat read NULL as zero.
 */
#include "core/db/field.h"

#include "core/db/database_error.h"
#include "core/text.h"

#include <cmath>
#include <optional>

namespace nexor::db {

namespace {

[[noreturn]] void conversionError(const QString &text, const char *kind) {
    throw Error(QStringLiteral("'%1' não é um valor %2 válido").arg(text, QString::fromLatin1(kind)));
}

bool isNumber(const QVariant &v) {
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
}

// A number from a value of any kind; a blank text gives nullopt.
std::optional<qint64> integerOf(const QVariant &v) {
    // Doubles round to the nearest integer, halves away from zero: 2.5 gives 3, -2.5 gives -3.
    if (v.typeId() == QMetaType::Double) return qint64(std::llround(v.toDouble()));
    if (isNumber(v)) return v.toLongLong();
    // Text is trimmed first, so " 42 " reads 42 and blanks alone count as empty.
    const QString text = trimBlanks(v.toString());
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok) conversionError(text, "inteiro");
    return n;
}

std::optional<double> floatOf(const QVariant &v) {
    if (isNumber(v)) return v.toDouble();
    const QString text = trimBlanks(v.toString());
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok) conversionError(text, "numérico");
    return d;
}

} // namespace

const QVariant &Field::value() const { return m_record->currentValue(m_index); }

QVariant Field::oldValue() const { return m_record->originalValue(m_index); }

QString Field::textOf(const QVariant &v, FieldType type) {
    switch (type) {
    case FieldType::DateTime:
        // Date-time and float fields format the number through the module's formatters; a blob is
        // read as UTF-8 text.
        return v.isNull() ? QString() : formatDateTime(v.toDouble());
    case FieldType::Float:
        return v.isNull() ? QString() : formatNumber(v.toDouble());
    case FieldType::Blob:
        return v.isNull() ? QString() : QString::fromUtf8(v.toByteArray());
    default:
        // A QString value is returned straight from the variant's storage without conversion.
        if (v.typeId() == QMetaType::QString) return *static_cast<const QString *>(v.constData());
        if (v.isNull()) return QString();
        if (v.typeId() == QMetaType::Double) return formatNumber(v.toDouble());
        return v.toString();
    }
}

// The readers take a copy: a browsed record's value needs no copy kept for the record.
QString Field::asString() const { return textOf(m_record->currentValueCopy(m_index), m_type); }

qint64 Field::asInteger() const {
    const QVariant v = m_record->currentValueCopy(m_index);
    // Fast path reads the stored qint64 directly; other values go through the conversion helpers,
    // and NULL or blank text reads 0.
    if (v.typeId() == QMetaType::LongLong) return *static_cast<const qint64 *>(v.constData());
    return v.isNull() ? 0 : integerOf(v).value_or(0);
}

double Field::asFloat() const {
    const QVariant v = m_record->currentValueCopy(m_index);
    if (v.typeId() == QMetaType::Double) return *static_cast<const double *>(v.constData());
    return v.isNull() ? 0.0 : floatOf(v).value_or(0.0);
}

DateTime Field::asDateTime() const {
    const QVariant v = m_record->currentValueCopy(m_index);
    if (v.typeId() == QMetaType::Double) return *static_cast<const double *>(v.constData());
    if (v.isNull()) return 0.0;
    // A LongLong value is taken as a day count.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong) return v.toDouble();
    const QString text = v.toString();
    if (auto d = isoToDayCount(text)) return *d;
    conversionError(text, "de data e hora");
}

QByteArray Field::asBytes() const {
    // Bytes come out as stored; any other value goes through asString and UTF-8.
    const QVariant &v = value();
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    return asString().toUtf8();
}

QVariant Field::coerce(const QVariant &v) const {
    if (v.isNull()) return QVariant();
    switch (m_type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Unknown:
        if (v.typeId() == QMetaType::Double) return formatNumber(v.toDouble());
        return v.toString();
    case FieldType::Integer: {
        const auto n = integerOf(v);
        return n ? QVariant(*n) : QVariant();
    }
    case FieldType::Float: {
        const auto d = floatOf(v);
        return d ? QVariant(*d) : QVariant();
    }
    case FieldType::DateTime: {
        // A number is already a day count; QDate values take the start of their day.
        if (isNumber(v)) return v.toDouble();
        if (v.typeId() == QMetaType::QDateTime) return toDayCount(v.toDateTime());
        if (v.typeId() == QMetaType::QDate) return toDayCount(v.toDate().startOfDay());
        // Text is tried as ISO first, then as dd/MM/yyyy HH:mm:ss, then as dd/MM/yyyy; when none
        // matches, conversion throws.
        const QString text = trimBlanks(v.toString());
        if (text.isEmpty()) return QVariant();
        if (auto d = isoToDayCount(text)) return *d;
        const QDateTime dt = QDateTime::fromString(text, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (dt.isValid()) return toDayCount(dt);
        const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (date.isValid()) return toDayCount(date.startOfDay());
        conversionError(text, "de data e hora");
    }
    case FieldType::Blob:
        if (v.typeId() == QMetaType::QByteArray) return v;
        // Any other value is stored as its text in UTF-8.
        return v.toString().toUtf8();
    }
    return v;
}

void Field::setValue(const QVariant &v) { m_record->setCurrentValue(m_index, coerce(v)); }

void Field::setAsString(const QString &text) {
    // Empty input on a non-text field goes to clear() rather than through coerce; Text and Memo
    // fields keep it as an empty string.
    if (text.isEmpty() && m_type != FieldType::Text && m_type != FieldType::Memo) {
        clear();
        return;
    }
    setValue(text);
}

bool Field::isModified() const { return m_record->isFieldModified(m_index); }

} // namespace nexor::db
