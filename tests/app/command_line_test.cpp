/*
 * Checks that valid options reach their fields and that bad input yields an error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace regrow {
namespace {

TEST(CommandLine, ReadsOptionsAndRefusesNonsense) {
    auto r = ParseCommandLine({"--headless", "--save", "a.db", "--script", "-", "--seed", "42", "--frames", "10"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.savePath, "a.db");
    EXPECT_EQ(r.options.scriptPath, "-");
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.frames, 10);
    // A missing value leaves the path empty; the loop below expects an error for the same input.
    EXPECT_TRUE(ParseCommandLine({"--script"}).options.scriptPath.empty());
    // Covers a missing value, a negative count, a zero speed, a non-number and an unknown option.
    for (std::vector<std::string> bad :
         {std::vector<std::string>{"--script"}, {"--frames", "-3"}, {"--speed", "0"}, {"--seed", "x"}, {"--bogus"}})
        EXPECT_NE(ParseCommandLine(bad).error, "") << bad[0];
    EXPECT_TRUE(ParseCommandLine({"--script", "s.txt"}).options.headless) << "a script runs headless";
}

}  // namespace
}  // namespace regrow
