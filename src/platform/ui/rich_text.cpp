/*
 * Reads a label's tagged text in one pass from left to right, keeping a stack of colours whose top
 * paints the text being read. The tag-free form runs the same parser and joins the runs again, so
 * both agree on what counts as a tag.
 */
#include "platform/ui/rich_text.h"

#include <cctype>
#include <cstdlib>

namespace regrow {

namespace {
bool NamedColor(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        Color c;
    };
    static const Named kNames[] = {
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0.30f, 0.85f, 0.40f, 1}},  // a green that reads on the dark backings of the rates
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 0.65f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"brown", {0.65f, 0.16f, 0.16f, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
    };
    for (auto& n : kNames)
        if (name == n.name) {
            out = n.c;
            return true;
        }
    // Checks every digit first, since strtol would stop at a bad one and return a partial value.
    // "#FF8000" gives 1, 128/255 (about 0.5) and 0, with alpha 1 for want of a fourth pair.
    if (name.size() == 7 || name.size() == 9) {
        if (name[0] != '#') return false;
        for (std::size_t i = 1; i < name.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
        auto byte = [&](std::size_t i) {
            return std::strtol(std::string(name.substr(i, 2)).c_str(), nullptr, 16) / 255.0f;
        };
        out = {byte(1), byte(3), byte(5), name.size() == 9 ? byte(7) : 1.0f};
        return true;
    }
    return false;
}
}  // namespace

std::vector<std::vector<TextRun>> ParseRichText(std::string_view text, Color base) {
    std::vector<std::vector<TextRun>> lines(1);
    std::vector<Color> stack{base};
    // Text in an unchanged colour joins the last run, so "a<b" stays one run although it arrives
    // in two pieces.
    auto add = [&](std::string_view piece) {
        if (piece.empty()) return;
        auto& line = lines.back();
        if (!line.empty() && line.back().color == stack.back())
            line.back().text += piece;
        else
            line.push_back({std::string(piece), stack.back()});
    };
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            // The colour stack is left alone, so an open colour carries on into the next line.
            lines.emplace_back();
            ++i;
            continue;
        }
        if (c == '<') {
            std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                Color col;
                if (tag.substr(0, 6) == "color=" && NamedColor(tag.substr(6), col)) {
                    // Fades with the label: base alpha 0.5 and a tag alpha of 0.5 give 0.25. An
                    // enclosing tag's alpha plays no part.
                    col.a *= base.a;
                    stack.push_back(col);
                    i = close + 1;
                    continue;
                }
                if (tag == "/color") {
                    // The base colour stays at the bottom, so back() is valid even after a stray
                    // closing tag, which is dropped.
                    if (stack.size() > 1) stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        // Searching from i + 1 takes a '<' that opened no known tag as plain text and moves the
        // loop on.
        std::size_t next = text.find_first_of("<\n", i + 1);
        if (next == std::string_view::npos) next = text.size();
        add(text.substr(i, next - i));
        i = next;
    }
    return lines;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (auto& line : ParseRichText(text, {})) {
        for (auto& run : line) out += run.text;
        out += '\n';
    }
    // Each line added a newline, so one is too many: "a\n" parses as "a" and an empty line, and
    // comes back as "a\n".
    if (!out.empty()) out.pop_back();
    return out;
}

}  // namespace regrow
