#include "core/ui/check_box_frame.h"

#include <QCheckBox>
#include <QPainter>

namespace nexor::ui {

namespace {
constexpr int TitleIndent = 8;
constexpr int Margin = 6;
} // namespace

CheckBoxFrame::CheckBoxFrame(QWidget *parent) : CheckBoxFrame(new QCheckBox, parent) {}

CheckBoxFrame::CheckBoxFrame(QCheckBox *checkBox, QWidget *parent)
    : QWidget(parent), m_checkBox(checkBox), m_content(new QWidget(this)) {
    m_checkBox->setParent(this);
    m_checkBox->raise();
    arrange();
}

QSize CheckBoxFrame::sizeHint() const {
    const QSize title = m_checkBox->sizeHint();
    const QRect inner = m_content->childrenRect();
    return {std::max(title.width() + 2 * TitleIndent, inner.right() + 1 + Margin),
            std::max(title.height() + 2 * Margin, inner.bottom() + 1 + Margin)};
}

void CheckBoxFrame::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    arrange();
}

void CheckBoxFrame::arrange() {
    const QSize title = m_checkBox->sizeHint();
    m_checkBox->setGeometry(TitleIndent, 0, std::min(title.width(), std::max(0, width() - 2 * TitleIndent)),
                            title.height());
    // The content spans the whole frame, so that its controls are placed as on the frame
    // itself; a layout set on it keeps clear of the title through the margins.
    m_content->setGeometry(rect());
    m_content->setContentsMargins(Margin, title.height() + Margin / 2, Margin, Margin);
}

void CheckBoxFrame::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The frame's line leaves a gap where the title box sits.
    const QRect title = m_checkBox->geometry().adjusted(-2, 0, 2, 0);
    painter.setClipRegion(QRegion(rect()).subtracted(QRegion(title)));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Mid));
    const QRectF frame = QRectF(rect().adjusted(0, title.height() / 2, -1, -1)).translated(0.5, 0.5);
    painter.drawRoundedRect(frame, 2, 2);
}

} // namespace nexor::ui
