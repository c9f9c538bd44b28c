/*
 * Lays out a detail band whose description wraps at 40 mm and stretches. The tests check how
 * wrapped text grows the band, pushes later rows down, and sends a band too tall for the space
 * left to the next page. topOfRow finds a row by the number printed in its code field, so each
 * check reads the band's position from the document. The last test checks TextMetrics::layOut
 * directly: line feeds, wrapping, splitting words that are too long, and line height.
 */
#include "core/report/data_text.h"
#include "core/report/memory_pipeline.h"
#include "core/report/report.h"
#include "core/report/report_layout.h"
#include "core/report/text_metrics.h"

#include <gtest/gtest.h>

using namespace nexor::report;

namespace {

const QString kLong = QStringLiteral(
    "Lançamento sem conta contábil de contrapartida: o histórico padrão não informa a conta e a "
    "empresa não tem conta de compensação cadastrada para a espécie do documento");

// Paper A4 with 10 mm margins and no headers: 277 mm of body. Each row is a 5 mm band with
// a code and a description that wraps at 40 mm and stretches.
class WrappingTest : public ::testing::Test {
protected:
    WrappingTest() {
        report.pageSetup().setMargins(QMarginsF(10, 10, 10, 10));
        Band &detail = report.addBand(BandKind::Detail, 5);
        detail.add<DataText>("dbCodigo", QRectF(0, 0.5, 20, 4), "CODIGO");
        // The fixture keeps a pointer to this element so tests can turn stretching off or change
        // its geometry before laying out.
        description = &detail.add<DataText>("dbDescricao", QRectF(100, 0.5, 40, 4), "DESCRICAO");
        description->setFont(QFont("Arial", 8));
        description->setWordWrap(true);
        description->setStretch(true);
        report.setPipeline(&rows);
    }

    // Codes run from 1 in the order rows are added, which topOfRow relies on.
    void addRow(const QString &text) { rows.addRow({rows.rowCount() + 1, text}); }

    double topOfRow(const DocumentPage &page, int row) const {
        for (const TextItem *item : page.itemsNamed<TextItem>("dbCodigo"))
            if (item->text.toInt() == row) return item->rect.top() - 0.5;
        return -1;
    }

    Report report;
    DataText *description = nullptr;
    MemoryPipeline rows{{"CODIGO", "DESCRICAO"}};
};

TEST_F(WrappingTest, ALongTextGrowsItsBandAndPushesTheNextBandDown) {
    addRow("curto");
    addRow(kLong);
    addRow("curto");
    const Document document = layOutReport(report);
    ASSERT_EQ(document.pageCount(), 1);
    const auto texts = document.pages[0].itemsNamed<TextItem>("dbDescricao");
    ASSERT_EQ(texts.size(), 3u);

    EXPECT_EQ(texts[0]->lines, QStringList{"curto"});
    // A short text keeps its 4 mm box.
    EXPECT_EQ(texts[0]->rect.height(), 4);
    const TextItem &wrapped = *texts[1];
    ASSERT_GE(wrapped.lines.size(), 4);
    for (const QString &line : wrapped.lines) EXPECT_LE(TextMetrics::width(line, wrapped.font), 40.0) << line.toStdString();
    // Joining the lines with single spaces gives back the text, so every break fell on a space.
    EXPECT_EQ(wrapped.lines.join(' '), kLong) << "broken at words only";
    EXPECT_DOUBLE_EQ(wrapped.rect.height(), wrapped.lines.size() * wrapped.lineHeight);

    // The grown band adds up the 0.5 mm above the box, the wrapped height, and the 0.5 mm left
    // below the 4 mm box in the 5 mm band.
    const double grownBand = 0.5 + wrapped.rect.height() + 0.5;
    // Row 1 starts at the 10 mm margin and is 5 mm high, so row 2 starts at 15.
    EXPECT_DOUBLE_EQ(topOfRow(document.pages[0], 2), 15);
    EXPECT_DOUBLE_EQ(topOfRow(document.pages[0], 3), 15 + grownBand);
}

TEST_F(WrappingTest, AWrappedTextThatDoesNotStretchShowsTheLinesThatFit) {
    description->setStretch(false);
    description->setGeometry(QRectF(100, 0.5, 40, 4));
    addRow(kLong);
    addRow("curto");
    const DocumentPage page = layOutReport(report).pages.at(0);
    const TextItem *text = page.itemsNamed<TextItem>("dbDescricao").at(0);
    // Without stretching, only the whole lines that fit the 4 mm box are kept: 4 / lineHeight,
    // truncated.
    EXPECT_EQ(text->lines.size(), qsizetype(4 / text->lineHeight));
    EXPECT_EQ(text->rect.height(), 4);
    EXPECT_EQ(topOfRow(page, 2), 15) << "the band keeps its height";
}

TEST_F(WrappingTest, ABandTallerThanTheSpaceLeftMovesToTheNextPage) {
    // 53 rows of 5 mm leave 12 mm: room for a short row, not for the long one.
    const struct {
        QString lastRow;
        int lastPage;
        double lastTop;
    } cases[] = {
        {"curto", 0, 10 + 53 * 5},
        {kLong, 1, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lastRow.toStdString());
        // Assigning a fresh pipeline to the member empties it for each case, and the report keeps
        // pointing at the same object.
        rows = MemoryPipeline({"CODIGO", "DESCRICAO"});
        for (int i = 0; i < 53; ++i) addRow("curto");
        addRow(c.lastRow);
        const Document document = layOutReport(report);
        ASSERT_EQ(document.pageCount(), c.lastPage + 1);
        // 53 rows fill 10 to 275 mm; a short row fits there, and the long one goes to the top of
        // page 2.
        EXPECT_DOUBLE_EQ(topOfRow(document.pages[std::size_t(c.lastPage)], 54), c.lastTop);
    }
}

TEST(TextMetrics, BreaksAtLineFeedsAndInsideAWordLongerThanTheWidth) {
    const QFont font("Arial", 10);
    // A CR LF pair breaks the line even with wrapping off.
    EXPECT_EQ(TextMetrics::layOut("um\r\ndois", font, 100, false).lines, (QStringList{"um", "dois"}));
    EXPECT_EQ(TextMetrics::layOut("um dois", font, 100, true).lines, QStringList{"um dois"});
    // Empty text has no lines at all.
    EXPECT_EQ(TextMetrics::layOut("", font, 100, true).lines, QStringList{});

    const QString word = "Inconsistências";
    // Half the word's width forces breaks inside the word, and its pieces join back with nothing
    // between them.
    const TextBlock broken = TextMetrics::layOut(word, font, TextMetrics::width(word, font) / 2, true);
    EXPECT_GE(broken.lines.size(), 2);
    EXPECT_EQ(broken.lines.join(QString()), word);
    EXPECT_NEAR(TextMetrics::lineHeight(font), broken.lineHeight, 1e-9);
    // 10 points are 10 * 25.4 / 72, about 3.53 mm.
    EXPECT_GT(broken.lineHeight, 10 * 25.4 / 72) << "a line is taller than the font's size";
}

} // namespace
