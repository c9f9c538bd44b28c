#pragma once

#include "core/report/element.h"

#include <QImage>

namespace nexor::report {

// A picture: a fixed image, or (with a field name) the image whose bytes are in a field of
// the current row, such as a company logo read from the database.
class ImageElement : public Element {
public:
    enum class Scaling { Stretch, KeepAspectRatio };  // kept aspect: centred in the rectangle

    ImageElement(QString name, const QRectF &geometry, QImage image = {})
        : Element(std::move(name), geometry), m_image(std::move(image)) {}

    const QImage &image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }

    const QString &fieldName() const { return m_fieldName; }
    void setFieldName(const QString &fieldName) { m_fieldName = fieldName; }

    Scaling scaling() const { return m_scaling; }
    void setScaling(Scaling scaling) { m_scaling = scaling; }

    PageItem resolve(const PrintContext &context) const override;

private:
    QImage imageFor(const PrintContext &context) const;

    QImage m_image;
    QString m_fieldName;
    Scaling m_scaling = Scaling::KeepAspectRatio;
};

} // namespace nexor::report
