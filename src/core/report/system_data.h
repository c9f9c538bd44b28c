#pragma once

#include "core/report/text_element.h"

namespace nexor::report {

// What the report knows of itself: when it was started and where a page stands.
enum class SystemField {
    PrintDate,           // format: Qt date format, "dd/MM/yyyy" by default
    PrintTime,           // "HH:mm:ss"
    PrintDateTime,       // "dd/MM/yyyy HH:mm:ss"
    PageNumber,          // format: %1 the page number, %2 the page count; "%1" by default
    PageCount,           // "%2"
    PageNumberOfCount,   // "%1 de %2"
};

// Prints a system field in the caller's format (the field's own when none is given).
class SystemData : public TextElement {
public:
    SystemData(QString name, const QRectF &geometry, SystemField field)
        : TextElement(std::move(name), geometry), m_field(field) {}

    SystemField field() const { return m_field; }
    void setField(SystemField field) { m_field = field; }

    // Empty gives the field's default format.
    const QString &format() const { return m_format; }
    void setFormat(const QString &format) { m_format = format; }

    static QString defaultFormat(SystemField field);

    bool needsPageCount() const override;
    QString printedText(const PrintContext &context) const override;

private:
    QString effectiveFormat() const { return m_format.isEmpty() ? defaultFormat(m_field) : m_format; }
    bool isPageField() const;

    SystemField m_field;
    QString m_format;
};

} // namespace nexor::report
