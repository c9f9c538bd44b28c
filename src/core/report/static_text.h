#pragma once

#include "core/report/text_element.h"

namespace nexor::report {

// A fixed text: a caption, or a label whose text the caller sets before printing.
class StaticText : public TextElement {
public:
    StaticText(QString name, const QRectF &geometry, QString text = {})
        : TextElement(std::move(name), geometry), m_text(std::move(text)) {}

    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    QString printedText(const PrintContext &) const override { return m_text; }

private:
    QString m_text;
};

} // namespace nexor::report
