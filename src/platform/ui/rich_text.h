#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace regrow {

// A piece of text in one colour.
struct TextRun {
    std::string text;
    Color color;
};

// Splits a label's text into lines of coloured runs. Understands
// <color=NAME> and <color=#RRGGBB[AA]> ... </color> (nested), and leaves
// any other tag as it is.
std::vector<std::vector<TextRun>> ParseRichText(std::string_view text, Color base);

// Plain text without colour tags (what a player reads).
std::string StripRichText(std::string_view text);

}  // namespace regrow
