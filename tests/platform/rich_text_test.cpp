/*
 * Feeds tagged text to the parser and compares the lines of coloured runs it returns. Text outside
 * a tag takes the default colour passed in, and a newline starts a new line of runs.
 */
#include <gtest/gtest.h>

#include "platform/ui/rich_text.h"

namespace regrow {
namespace {

TEST(RichText, ColourTagsSplitRunsAndLines) {
    auto lines = ParseRichText("<color=white>1.00</color> <color=green>> 2.00</color>\n <color=white>per tap</color>",
                               {0.5f, 0.5f, 0.5f, 1});
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].size(), 3u);
    EXPECT_EQ(lines[0][0].text, "1.00");
    EXPECT_EQ(lines[0][0].color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(lines[0][1].text, " ");
    EXPECT_EQ(lines[0][1].color, (Color{0.5f, 0.5f, 0.5f, 1}));
    // A lone > in the text is kept, as it closes no tag.
    EXPECT_EQ(lines[0][2].text, "> 2.00");
    EXPECT_EQ(lines[0][2].color, (Color{0.30f, 0.85f, 0.40f, 1}));
    // Run 0 of this line is the space before the tag.
    EXPECT_EQ(lines[1][1].text, "per tap");
}

TEST(RichText, HexColoursNestAndUnknownTagsStayText) {
    auto lines = ParseRichText("<color=#FF000080>a<color=blue>b</color>c</color><b>d</color>", {1, 1, 1, 1});
    ASSERT_EQ(lines.size(), 1u);
    auto& runs = lines[0];
    ASSERT_EQ(runs.size(), 4u);
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(runs[0].color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(runs[1].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_EQ(runs[3].text, "<b>d") << "an unmatched closing tag is dropped, other tags stay";
    EXPECT_EQ(StripRichText("<color=red>YOU</color> WIN\nnow"), "YOU WIN\nnow");
}

}  // namespace
}  // namespace regrow
