/*
 * Paints item-view cells and toggles tick boxes. paint fills the option from the model, lets the
 * colouring hook restyle it, then draws either a normal item or an empty cell with a centred check
 * indicator. editorEvent turns a check box over through the model's setData.
 */
#include "core/ui/grid_cell_delegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace nexor::ui {

namespace {
QStyle *styleOf(const QStyleOptionViewItem &option) {
    return option.widget ? option.widget->style() : QApplication::style();
}

// Disabled takes precedence over active: a disabled cell in an active window still uses the
// Disabled group.
QPalette::ColorGroup colourGroup(const QStyleOptionViewItem &option) {
    if (!(option.state & QStyle::State_Enabled)) return QPalette::Disabled;
    return option.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}
} // namespace

QRect GridCellDelegate::tickBoxRect(const QStyleOptionViewItem &option) {
    const QSize size = styleOf(option)->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, option.widget).size();
    // Only the indicator's size comes from the style; its position is the centre of the whole
    // cell.
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    if (m_colouring) applyColouring(painter, cell, index);
    QStyle *style = styleOf(cell);
    if (!(cell.features & QStyleOptionViewItem::HasCheckIndicator)) {
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        return;
    }
    QStyleOptionViewItem box(cell);
    box.rect = tickBoxRect(cell);
    // The indicator is drawn without a focus frame, and with On or Off taken from checkState; a
    // partially checked cell draws as Off.
    box.state &= ~QStyle::State_HasFocus;
    box.state |= cell.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    // The style then draws neither the indicator nor the text a second time in their usual place.
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, cell.widget);
}

void GridCellDelegate::applyColouring(QPainter *painter, QStyleOptionViewItem &option, const QModelIndex &index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = colourGroup(option);
    QColor background;
    // The starting background goes by precedence: the selection highlight, then the model's
    // background brush, then the base or alternate-row colour.
    if (selected) background = option.palette.color(group, QPalette::Highlight);
    else if (option.backgroundBrush.style() != Qt::NoBrush) background = option.backgroundBrush.color();
    else background = option.palette.color(group, option.features & QStyleOptionViewItem::Alternate ? QPalette::AlternateBase : QPalette::Base);
    CellColours colours{option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text), background};
    m_colouring(index, selected, colours);
    painter->fillRect(option.rect, colours.background);
    // The cell is drawn as a plain one over the filled rectangle, in the chosen text colour.
    option.state &= ~QStyle::State_Selected;
    option.backgroundBrush = Qt::NoBrush;
    option.palette.setColor(QPalette::Text, colours.text);
    // Both text roles get the chosen colour, so it holds whichever role the style draws with.
    option.palette.setColor(QPalette::HighlightedText, colours.text);
}

bool GridCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) {
    const Qt::ItemFlags flags = model->flags(index);
    // A cell that is not both checkable and enabled reports the event as unhandled.
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled)) return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A release counts anywhere inside the cell, not only on the indicator.
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint())) return false;
        break;
    }
    case QEvent::MouseButtonDblClick:
        // Its first click has already turned the box over.
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
        break;
    }
    default:
        return false;
    }
    const bool ticked = Qt::CheckState(index.data(Qt::CheckStateRole).toInt()) == Qt::Checked;
    // The new state is the opposite of Checked, so an unchecked or partially checked box becomes
    // Checked.
    return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

} // namespace nexor::ui
