#include "core/ui/check_box_frame.h"

#include <QCheckBox>
#include <QFrame>

namespace nexor::ui {

namespace {
constexpr int TitleIndent = 8;
constexpr int Margin = 6;
} // namespace

CheckBoxFrame::CheckBoxFrame(QWidget *parent) : CheckBoxFrame(new QCheckBox, parent) {}

CheckBoxFrame::CheckBoxFrame(QCheckBox *checkBox, QWidget *parent)
    : QWidget(parent), m_checkBox(checkBox), m_frame(new QFrame(this)), m_content(new QWidget(this)) {
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Sunken);
    m_checkBox->setParent(this);
    // The title covers the frame's top line.
    m_checkBox->setAutoFillBackground(true);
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
    const int frameTop = title.height() / 2;
    m_frame->setGeometry(0, frameTop, width(), std::max(0, height() - frameTop));
    // The content spans the whole frame, so that its controls are placed as on the frame
    // itself; a layout set on it keeps clear of the title through the margins.
    m_content->setGeometry(rect());
    m_content->setContentsMargins(Margin, title.height() + Margin / 2, Margin, Margin);
}

} // namespace nexor::ui
