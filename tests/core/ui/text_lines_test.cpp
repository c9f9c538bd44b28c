/*
 * Checks that splitLines breaks text at CRLF, lone LF and lone CR alike, and that joinedWithCrLf
 * ends every line, including the last, with CRLF.
 */
#include "core/text_lines.h"

#include <gtest/gtest.h>

using namespace nexor;

namespace {

TEST(TextLinesTest, LinesAreSplitAtEveryKindOfBreak) {
    // A trailing break yields a final empty line, and "\r\r\n" reads as a lone CR followed by a
    // CRLF, which gives three empty lines.
    const struct {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {""}},
        {"um", {"um"}},
        {"um\r\ndois", {"um", "dois"}},
        {"um\ndois\rtrês\r\n", {"um", "dois", "três", ""}},
        {"um\n\r\ndois", {"um", "", "dois"}},
        {"\r\r\n", {"", "", ""}},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(splitLines(text), c.lines) << c.text;
    }
}

TEST(TextLinesTest, EveryLineEndsWithCrLf) {
    EXPECT_EQ(joinedWithCrLf({}), "");
    EXPECT_EQ(joinedWithCrLf({""}), "\r\n");
    EXPECT_EQ(joinedWithCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
    // The join ends the last line too, so splitting its result gives back one extra empty line
    // after "b".
    EXPECT_EQ(splitLines(joinedWithCrLf({"a", "b"})), (QStringList{"a", "b", ""}));
}

} // namespace
