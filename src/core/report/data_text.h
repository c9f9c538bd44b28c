#pragma once

#include "core/report/text_element.h"

#include <QVariant>
#include <functional>

namespace nexor::report {

// The value of a field of the pipeline's current row. A formatter, when set, makes the text
// of the value; otherwise the display format does (see display_format.h). Outside a row
// (no pipeline, or past its last row) it prints nothing.
class DataText : public TextElement {
public:
    using Formatter = std::function<QString(const QVariant &value)>;

    DataText(QString name, const QRectF &geometry, QString fieldName = {})
        : TextElement(std::move(name), geometry), m_fieldName(std::move(fieldName)) {}

    const QString &fieldName() const { return m_fieldName; }
    void setFieldName(const QString &fieldName) { m_fieldName = fieldName; }

    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }

    void setFormatter(Formatter formatter) { m_formatter = std::move(formatter); }

    QString printedText(const PrintContext &context) const override;

private:
    QString m_fieldName;
    QString m_displayFormat;
    Formatter m_formatter;
};

} // namespace nexor::report
