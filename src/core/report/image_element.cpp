/*
 * Resolves an image element to a page item. It takes the fixed image or decodes the bytes of a
 * field, then either stretches the image to the geometry or fits it, centred, inside.
 */
#include "core/report/image_element.h"

#include "core/report/data_pipeline.h"

namespace nexor::report {

namespace {

QRectF fittedRect(const QRectF &bounds, QSizeF imageSize) {
    // A null or zero-sized image keeps the whole rectangle.
    if (imageSize.isEmpty()) return bounds;
    // Keeps the aspect ratio: a 200×100 image in a 50×50 mm box becomes 50×25 and, once centred,
    // leaves 12.5 mm above and below.
    const QSizeF fitted = imageSize.scaled(bounds.size(), Qt::KeepAspectRatio);
    QRectF rect(QPointF(), fitted);
    rect.moveCenter(bounds.center());
    return rect;
}

} // namespace

QImage ImageElement::imageFor(const PrintContext &context) const {
    if (m_fieldName.isEmpty()) return m_image;
    if (!context.pipeline || context.pipeline->eof()) return QImage();
    // Bytes that do not decode give a null image, which then keeps the full rectangle.
    return QImage::fromData(context.pipeline->value(m_fieldName).toByteArray());
}

PageItem ImageElement::resolve(const PrintContext &context) const {
    ImageItem item;
    item.name = name();
    item.image = imageFor(context);
    item.rect = m_scaling == Scaling::Stretch ? geometry() : fittedRect(geometry(), item.image.size());
    return item;
}

} // namespace nexor::report
