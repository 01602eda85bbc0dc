/*
 * Checks reading rich text as plain text or into a QTextDocument, and writing plain text as rich
 * text that reads back the same.
 */
#include "platform/rtf.h"

#include "support/fixture.h"

#include <QTextCursor>
#include <QTextDocument>

namespace tests {
namespace {

TEST(RichText, IsReadAsItsText)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\*\generator x}\f0 a\par b\tab c})", "a\nb\tc"},
        {R"({\rtf1\ansi Gr\'f6\'dfe \'80 \u8364? \uc2\u228ae \{\\\} ü})", "Größe € € ä {\\} ü"},
        {R"(before {\rtf1\b bold} after)", "before bold after"},
        {R"(Wipe "{\rtf1\ansi{\*" and all else?)", R"(Wipe "{\rtf1\ansi{\*" and all else?)"},
    };
    for (const auto& [rtf, text] : cases)
        EXPECT_EQ(PlainTextOf(rtf), text);
}

TEST(RichText, FormattingEndsWithItsGroup)
{
    QTextDocument document;
    ReadRichText(R"({\rtf1\ansi {\b strong} weak})", document);
    EXPECT_EQ(document.find("strong").charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(document.find("weak").charFormat().fontWeight(), QFont::Normal);

    // A password in a message, amid plain text: only its own characters change their font.
    ReadRichText(Format("Take l1 {%s} now?", FixedWidthRichText("lI|{\\}").View()), document);
    // The braces of the message are plain text and stay, next to those that belong to the
    // password.
    EXPECT_EQ(document.toPlainText(), "Take l1 {lI|{\\}} now?");
    EXPECT_TRUE(document.find("lI|{\\}").charFormat().fontFixedPitch());
    EXPECT_FALSE(document.find("l1").charFormat().fontFixedPitch());
    EXPECT_FALSE(document.find("now").charFormat().fontFixedPitch());
    ReadRichText(R"({\rtf1\ansi{\fonttbl{\f0\fswiss Sans;}{\f1\fmodern Mono;}}\f0 a\f1 b\f0 c})", document);
    EXPECT_TRUE(document.find("b").charFormat().fontFixedPitch());
    EXPECT_FALSE(document.find("c").charFormat().fontFixedPitch());
}

TEST(RichText, WhatIsWrittenIsAsciiAndReadsBack)
{
    // Each part can go wrong: braces and the backslash need escaping, the space before "1st" could
    // be swallowed as the end of a control word, and the key sign lies beyond 16 bits.
    const std::string text = "pä$$ {w\\par}\t日本 🔑\n\n 1st";
    const Secret rtf = ToRichText(text);
    EXPECT_TRUE(std::ranges::all_of(rtf.View(), [](unsigned char byte) { return byte < 0x80; }));
    EXPECT_EQ(PlainTextOf(rtf.View()), text);
}

} // namespace
} // namespace tests
