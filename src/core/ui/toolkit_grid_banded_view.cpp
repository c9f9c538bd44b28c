#include "core/ui/toolkit_grid_banded_view.h"

#include "core/ui/query_table_model.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>
#include <climits>

namespace nexor::ui {

namespace {

// The column titles under a row of band captions: twice as tall as a plain title row, the
// titles in the lower half and each band across the sections of its shown columns.
class BandedHeader : public QHeaderView {
public:
    explicit BandedHeader(ToolkitGridBandedView &view) : QHeaderView(Qt::Horizontal, &view), m_view(view) {
        setSectionsClickable(true);
        setHighlightSections(false);
        setObjectName(QStringLiteral("BandedHeader"));
    }

    QSize sizeHint() const override {
        QSize size = QHeaderView::sizeHint();
        size.setHeight(size.height() * 2);
        return size;
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override {
        const int bandHeight = rect.height() / 2;
        QHeaderView::paintSection(painter, rect.adjusted(0, bandHeight, 0, 0), logicalIndex);
    }

    void paintEvent(QPaintEvent *event) override {
        QHeaderView::paintEvent(event);
        QPainter painter(viewport());
        const int bandHeight = viewport()->height() / 2;
        for (int band = 0; band < m_view.bands().size(); ++band) {
            const QRect span = bandSpan(band);
            if (span.isEmpty()) continue;
            QStyleOptionHeader option;
            initStyleOption(&option);
            option.rect = QRect(span.left(), 0, span.width(), bandHeight);
            option.text = m_view.bands()[band].caption;
            option.textAlignment = Qt::AlignCenter;
            option.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        }
    }

private:
    // From the left of the band's leftmost shown section to the right of its rightmost.
    QRect bandSpan(int band) const {
        int left = INT_MAX;
        int right = INT_MIN;
        for (int column = 0; column < count(); ++column) {
            if (m_view.bandOfColumn(column) != band || isSectionHidden(column)) continue;
            const int x = sectionViewportPosition(column);
            left = std::min(left, x);
            right = std::max(right, x + sectionSize(column));
        }
        return left < right ? QRect(left, 0, right - left, 1) : QRect();
    }

    ToolkitGridBandedView &m_view;
};

} // namespace

ToolkitGridBandedView::ToolkitGridBandedView(QWidget *parent) : ToolkitGridView(parent) {
    replaceHorizontalHeader(new BandedHeader(*this));
    connect(queryModel(), &QAbstractItemModel::modelReset, this, &ToolkitGridBandedView::applyBands);
}

void ToolkitGridBandedView::setBands(const QList<GridBand> &bands) {
    m_bands = bands;
    applyBands();
}

int ToolkitGridBandedView::bandOfColumn(int column) const {
    int first = 0;
    for (int band = 0; band < m_bands.size(); ++band) {
        if (column >= first && column < first + m_bands[band].columnCount) return band;
        first += m_bands[band].columnCount;
    }
    return -1;
}

// A column shows when it is visible and its band is; model resets set the columns' own
// visibility first (the table view's layout), so bands are applied after them.
void ToolkitGridBandedView::applyBands() {
    const QList<GridColumn> &columns = queryModel()->columns();
    for (int column = 0; column < columns.size(); ++column) {
        const int band = bandOfColumn(column);
        const bool bandShown = band < 0 || m_bands[band].visible;
        setColumnHidden(column, !(columns[column].visible && bandShown));
    }
    horizontalHeader()->viewport()->update();
}

} // namespace nexor::ui
