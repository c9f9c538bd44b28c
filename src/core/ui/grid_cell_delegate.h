#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <functional>

namespace nexor::ui {

// The colours a cell is drawn with.
struct CellColours {
    QColor text;
    QColor background;
};

// Decides the colours of each cell drawn: it gets the cell, whether its row is selected and
// the colours the grid prepared (the selection's, or the plain text on the row's background),
// and may change them.
using CellColouring = std::function<void(const QModelIndex &cell, bool selected, CellColours &colours)>;

// Draws the cells of the rich grid. Tick boxes sit centred in their cells; a click on an
// editable one, or the space bar on it, turns it over through the model. With a colouring,
// each cell's rectangle is filled with its background and the content drawn in its text
// colour over it.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setColouring(CellColouring colouring) { m_colouring = std::move(colouring); }
    bool hasColouring() const { return bool(m_colouring); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where the tick box of a cell is drawn.
    static QRect tickBoxRect(const QStyleOptionViewItem &option);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    void applyColouring(QPainter *painter, QStyleOptionViewItem &option, const QModelIndex &index) const;

    CellColouring m_colouring;
};

} // namespace nexor::ui
