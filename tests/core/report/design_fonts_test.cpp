/*
 * Tests that fonts named by the report design are drawn with installed faces that have the same
 * advance widths, so the layout measures text as the design expects. faceFor maps a design family
 * to the face that is drawn, resolved returns a font with that face and kerning turned off, and
 * isInstalled tells whether a design family has a face. Both tests skip when the faces are
 * missing, since faceFor then returns the name it was given.
 */
#include "core/report/design_fonts.h"
#include "core/report/text_metrics.h"
#include "core/report/units.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace nexor::report;

namespace {

// A report designed in the Windows families lays out with their widths, whatever fontconfig
// would give for the name on this machine: the width of " aimW" at 10 pt is the sum of the
// designed family's advances (units of 1/2048 em).
TEST(DesignFontsTest, TheDesignedFamiliesKeepTheirWidths) {
    // Each case gives a design family, the face expected to draw it, and the sum of the advances
    // of the five characters of " aimW" in 1/2048-em units.
    const struct {
        const char *family;
        const char *face;
        int advances;
    } cases[] = {
        {"Arial", "Liberation Sans", 569 + 1139 + 455 + 1706 + 1933},
        {"Times New Roman", "Liberation Serif", 512 + 909 + 569 + 1593 + 1933},
        {"Courier New", "Liberation Mono", 5 * 1229},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.family);
        const QString face = DesignFonts::faceFor(c.family);
        // faceFor returns the name unchanged when no twin is installed, so there is nothing to
        // measure.
        if (face == QLatin1String(c.family)) GTEST_SKIP() << c.face << " is not installed: run scripts/setup.sh";
        EXPECT_EQ(face, c.face);
        const QFont drawn = DesignFonts::resolved(QFont(c.family, 10));
        EXPECT_EQ(QFontInfo(drawn).family(), c.face);
        // Kerning would change pair widths and break the sum of single advances below.
        EXPECT_FALSE(drawn.kerning());
        // For the first case the sum is 5802, so the width is 10 pt in millimetres times
        // 5802/2048, about 2.833 times that size.
        const double designed = pointsToMm(10) * c.advances / 2048;
        // The tolerance is 0.5 % of the expected width, enough for pixel-size rounding and far too
        // little for a face with other advances.
        EXPECT_NEAR(TextMetrics::width(" aimW", QFont(c.family, 10)), designed, designed / 200) << "within the rounding of pixel sizes";
        QFont bold(c.family, 10);
        bold.setBold(true);
        // Bold must still resolve to a bold face of the twin and not be lost in the mapping.
        EXPECT_TRUE(QFontInfo(DesignFonts::resolved(bold)).bold());
    }
}

TEST(DesignFontsTest, TahomaIsDrawnWithItsFreeTwinAndOtherFamiliesAreLeftAlone) {
    if (DesignFonts::faceFor("Arial") == "Arial") GTEST_SKIP() << "the report fonts are not installed: run scripts/setup.sh";
    // A face is installed under the same family name, so resolving keeps the name, and the
    // lowercase case shows that the lookup ignores case.
    EXPECT_EQ(QFontInfo(DesignFonts::resolved(QFont("Tahoma", 8))).family(), "Tahoma");
    EXPECT_EQ(QFontInfo(DesignFonts::resolved(QFont("tahoma", 8))).family(), "Tahoma") << "names match without regard to case";
    EXPECT_TRUE(DesignFonts::isInstalled("Tahoma"));
    // A family with no design mapping counts as not installed here even if the system has it, and
    // both faceFor and resolved leave it alone.
    EXPECT_FALSE(DesignFonts::isInstalled("DejaVu Sans"));
    EXPECT_EQ(DesignFonts::faceFor("DejaVu Sans"), "DejaVu Sans");
    EXPECT_EQ(DesignFonts::resolved(QFont("DejaVu Sans", 8)).family(), "DejaVu Sans");
}

} // namespace
