/*
 * Runs SvgRootSize over a table of markup strings, covering sizes it can read, text it must skip
 * and input that falls back to the default.
 */
#include <gtest/gtest.h>

#include "content/svg_size.h"

namespace regrow::content {
namespace {

TEST(SvgRootSize, ReadsTheRootsSizeInEitherQuoteOrFromItsViewBox) {
    struct Case {
        const char* text;
        Vec2 size;
    };
    // Width and height win over the viewBox, so the first row gives 220x260 and not 1x1. A
    // percentage is no usable size, so that row takes the last two viewBox numbers, 30x20. A zero
    // width, an infinite viewBox or a tag with no closing bracket gives 100x100.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="220" height="260" viewBox="0 0 1 1">)", {220, 260}},
        {"<svg width='64' height='32'>", {64, 32}},
        {"<svg\n  width = \"12.5px\"\n  height=\"40\"/>", {12.5f, 40}},
        {R"(<svg viewBox="0 0 300 110">)", {300, 110}},
        {"<svg viewBox='-10,-10 ,50 25'>", {50, 25}},
        {R"(<svg width="100%" viewBox="0 0 30 20">)", {30, 20}},
        // Only the root counts: not a declaration, a comment or a child before it.
        {R"(<?xml version="1.0"?><!-- width="9" --><svg width="80" height="60"><rect width="5" height="5"/>)",
         {80, 60}},
        {R"(<svgfoo width="5" height="5"><svg height="7" width="9">)", {9, 7}},
        {R"(<svg stroke-width="3" data-height="4" width="70" height="50">)", {70, 50}},
        // Nothing usable: the default.
        {"<svg>", {100, 100}},
        {R"(<svg width="0" height="10">)", {100, 100}},
        {R"(<svg viewBox="0 0 inf 5">)", {100, 100}},
        {R"(<svg width="10" height="10)", {100, 100}},
        {"not a picture", {100, 100}},
        {"", {100, 100}},
    };
    for (const Case& c : cases) {
        Vec2 got = SvgRootSize(c.text);
        // The markup is printed on failure, since it is what tells the rows apart.
        EXPECT_FLOAT_EQ(got.x, c.size.x) << c.text;
        EXPECT_FLOAT_EQ(got.y, c.size.y) << c.text;
    }
}

}  // namespace
}  // namespace regrow::content
