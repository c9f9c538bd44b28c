#include "core/ui/check_box_frame.h"

#include <QCheckBox>
#include <QEvent>
#include <QLayout>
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
    m_content->installEventFilter(this);
    arrange();
}

QSize CheckBoxFrame::sizeFor(QSize content) const {
    return {std::max(m_checkBox->sizeHint().width() + 2 * TitleIndent, content.width()), content.height()};
}

QSize CheckBoxFrame::sizeHint() const {
    if (m_content->layout()) return sizeFor(m_content->sizeHint());
    const QRect inner = m_content->childrenRect();
    return sizeFor({inner.right() + 1 + Margin,
                    std::max(m_checkBox->sizeHint().height() + 2 * Margin, inner.bottom() + 1 + Margin)});
}

QSize CheckBoxFrame::minimumSizeHint() const {
    if (m_content->layout()) return sizeFor(m_content->minimumSizeHint());
    return QWidget::minimumSizeHint();
}

bool CheckBoxFrame::eventFilter(QObject *watched, QEvent *event) {
    // The content is no item of a layout of this frame: pass its layout's changes on.
    if (watched == m_content && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QWidget::eventFilter(watched, event);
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
