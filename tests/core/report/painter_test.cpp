/*
 * Paints document pages onto a white A4 image at 254 dots per inch, exactly 10 dots a millimetre,
 * so a position of x mm lands on pixel 10x. The tests then check where dark pixels fall for rules,
 * fills, aligned text and text clipped at its box.
 */
#include "core/report/report_painter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace nexor::report;

namespace {

// An A4 page painted on an image of 10 dots a millimetre.
class PainterTest : public ::testing::Test {
protected:
    // 254 / 25.4 = 10 dots per millimetre, which makes the 2100 x 2970 image an A4 sheet.
    static constexpr double kDotsPerInch = 254;

    QImage paint(const DocumentPage &page) {
        QImage image(2100, 2970, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ReportPainter(painter, kDotsPerInch, kDotsPerInch).paintPage(page);
        return image;
    }

    // A pixel counts as ink when its grey level is below half.
    static bool isInk(const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

    // Leftmost and rightmost columns with ink between two rows; -1 when none.
    static std::pair<int, int> inkColumns(const QImage &image, int top, int bottom) {
        int left = -1;
        int right = -1;
        // Scans rows from top up to but not including bottom, across the whole image width.
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (isInk(image, x, y)) {
                    if (left < 0 || x < left) left = x;
                    right = std::max(right, x);
                }
        return {left, right};
    }
};

TEST_F(PainterTest, ARuleIsDrawnAlongTheTopOfItsRectangleWithItsWidth) {
    DocumentPage page;
    page.items.push_back(LineItem{"ln", QRectF(10, 10, 40, 5), Qt::Horizontal, 0.5, Qt::black});
    const QImage image = paint(page);
    // The rule sits at the top of the rectangle (10 mm, pixel 100) and is 0.5 mm thick, so it
    // covers about rows 100 to 104; rows 97 and 107 lie outside it.
    for (int y = 101; y <= 104; ++y) EXPECT_TRUE(isInk(image, 300, y)) << y;
    EXPECT_FALSE(isInk(image, 300, 97));
    EXPECT_FALSE(isInk(image, 300, 107));
    // 40 mm starting at 10 mm spans pixels 100 to 499.
    EXPECT_EQ(inkColumns(image, 100, 105), std::make_pair(100, 499));
}

TEST_F(PainterTest, AFillCoversItsRectangle) {
    DocumentPage page;
    page.items.push_back(FillItem{"fundo", QRectF(10, 10, 40, 5), QColor(192, 192, 192)});
    const QImage image = paint(page);
    // The fill covers pixels 100..499 by 100..149; row 155 is below its 5 mm height and column 505
    // is to its right.
    EXPECT_EQ(QColor(image.pixel(300, 120)), QColor(192, 192, 192));
    EXPECT_EQ(QColor(image.pixel(300, 155)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(505, 120)), QColor(Qt::white));
}

TEST_F(PainterTest, TextsAreAlignedInTheirRectangleLineByLine) {
    DocumentPage page;
    TextItem text{"tx", QRectF(10, 20, 60, 12), "MMMM MMMM", {"MMMM", "MMMM"}, 6, QFont("Arial", 12), Qt::AlignRight, Qt::black};
    page.items.push_back(text);
    text.rect.moveTop(40);
    text.alignment = Qt::AlignLeft;
    page.items.push_back(text);
    const QImage image = paint(page);

    // The first item spans rows 200 to 320 with two lines of 6 mm, so its lines start at rows 200
    // and 260; each should end near pixel 700, the right edge at 70 mm.
    for (const int lineTop : {200, 260}) {
        const auto [left, right] = inkColumns(image, lineTop, lineTop + 60);
        EXPECT_NEAR(right, 700, 10) << "right-aligned line at " << lineTop;
        EXPECT_GT(left, 300);
    }
    // The second item starts at row 400 and is left-aligned, so its first line begins near pixel
    // 100.
    const auto [left, right] = inkColumns(image, 400, 460);
    EXPECT_NEAR(left, 100, 10);
    EXPECT_LT(right, 500);
    // Rows 520 to 600 lie past the second item's 12 mm box.
    EXPECT_EQ(inkColumns(image, 520, 600).first, -1) << "nothing under the last line";
}

TEST_F(PainterTest, ALineWiderThanItsBoxIsClippedAtTheBoxNotPrintedOverItsNeighbour) {
    DocumentPage page;
    const QString value = "Ocorrência bloqueada pela contabilidade";
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignRight}) {
        const double top = alignment == Qt::AlignLeft ? 20 : 40;
        page.items.push_back(TextItem{"tx", QRectF(50, top, 20, 5), value, {value}, 5, QFont("Arial", 10), alignment, Qt::black});
    }
    const QImage image = paint(page);
    // Both boxes span pixels 500 to 700; text longer than 20 mm must stay inside them whether
    // aligned left or right.
    for (const int lineTop : {200, 400}) {
        const auto [left, right] = inkColumns(image, lineTop, lineTop + 50);
        EXPECT_GE(left, 500) << lineTop;
        EXPECT_LT(right, 700) << lineTop;
    }
}

} // namespace
