/*
 * Fills a system field's format: page fields by replacing %1 and %2 with the context's page number
 * and count, date and time fields through the context's print time and its toString.
 */
#include "core/report/system_data.h"

namespace nexor::report {

QString SystemData::defaultFormat(SystemField field) {
    switch (field) {
    case SystemField::PrintDate: return QStringLiteral("dd/MM/yyyy");
    case SystemField::PrintTime: return QStringLiteral("HH:mm:ss");
    case SystemField::PrintDateTime: return QStringLiteral("dd/MM/yyyy HH:mm:ss");
    case SystemField::PageNumber: return QStringLiteral("%1");
    case SystemField::PageCount: return QStringLiteral("%2");
    case SystemField::PageNumberOfCount: return QStringLiteral("%1 de %2");
    }
    return QString();
}

bool SystemData::isPageField() const {
    return m_field == SystemField::PageNumber || m_field == SystemField::PageCount ||
           m_field == SystemField::PageNumberOfCount;
}

// Only a page field whose format mentions %2 needs the page count: PageNumber's default "%1" does
// not, while PageNumberOfCount's "%1 de %2" does.
bool SystemData::needsPageCount() const { return isPageField() && effectiveFormat().contains(QLatin1String("%2")); }

QString SystemData::printedText(const PrintContext &context) const {
    QString format = effectiveFormat();
    if (isPageField())
        return format.replace(QLatin1String("%1"), QString::number(context.pageNumber))
            .replace(QLatin1String("%2"), QString::number(context.pageCount));
    // Page fields never reach here, so a custom format on a date or time field is read as a Qt
    // date-time format.
    return context.printTime.toString(format);
}

} // namespace nexor::report
