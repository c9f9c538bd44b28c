/*
 * Checks the section and key parser on in-memory text: sections keep file order, lines are trimmed
 * and split at the first equals sign, comment and blank lines are skipped, and a repeated section
 * adds to the first one.
 */
#include "core/i18n/ini_reader.h"

#include <gtest/gtest.h>

using nexor::i18n::parseIni;

namespace {

// A sorted result would start with Alfa, so this order shows that sections are never reordered by
// name.
TEST(IniReader, KeepsTheSectionsInFileOrder) {
    const auto sections = parseIni(u"[Zulu]\nA=1\n[Alfa]\nB=2\n[Português (Brasil)]\nC=3\n");
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(sections[0].name, "Zulu");
    EXPECT_EQ(sections[1].name, "Alfa");
    EXPECT_EQ(sections[2].name, "Português (Brasil)");
}

TEST(IniReader, ReadsKeysAndValuesSkippingCommentsAndBlankLines) {
    // The leading byte-order mark and the CRLF endings must not leak into the first key or the
    // values, and the line before any section has no section to go into, so it is dropped.
    const QString text = QChar(QChar::ByteOrderMark) + QStringLiteral(
        "orphan=before any section\r\n"
        "; a comment\r\n"
        "[English]\r\n"
        "\r\n"
        "  # another comment\r\n"
        "  MsgDlgYes =  &Yes  \r\n"
        "MsgDlgNo=&No ; not a comment\r\n"
        "GridNoDataInfoText=\"  <No data>  \"\r\n"
        "no equals sign here\r\n"
        "Empty=\r\n"
        "Formula=a=b\r\n");
    const auto sections = parseIni(text);
    ASSERT_EQ(sections.size(), 1);
    const auto &entries = sections[0].entries;
    // Five entries: the blank line, both comment lines, the orphan and the line with no equals
    // sign give none.
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[0], std::make_pair(QString("MsgDlgYes"), QString("&Yes")));
    // Only a line that starts with a semicolon after trimming is a comment; a semicolon later in a
    // value is kept as text.
    EXPECT_EQ(entries[1].second, "&No ; not a comment");
    // The quotes are removed and the spaces inside them are kept, while unquoted values lose their
    // outer spaces.
    EXPECT_EQ(entries[2].second, "  <No data>  ");
    EXPECT_EQ(entries[3].second, "");
    // The split is at the first equals sign, so any later ones stay in the value.
    EXPECT_EQ(entries[4], std::make_pair(QString("Formula"), QString("a=b")));
}

TEST(IniReader, ASectionNamedAgainContinuesTheFirst) {
    const auto sections = parseIni(u"[A]\nx=1\n[B]\ny=2\n[A]\nx=3\n");
    // The second [A] merges into the first instead of adding a third section.
    ASSERT_EQ(sections.size(), 2);
    // Both x entries are kept as separate entries, so a lookup must pick the later one.
    EXPECT_EQ(sections[0].entries.size(), 2);
    EXPECT_EQ(sections[0].value("X"), "3") << "the last value counts, keys without regard to case";
    // A key that is absent reads as an empty string rather than failing.
    EXPECT_EQ(sections[0].value("missing"), "");
}

} // namespace
