/*
 * Finds the size of an SVG picture by scanning text, without a full XML parser. SvgRootSize cuts
 * out the root tag, walks its attributes and parses the three that matter, then picks the first
 * usable pair. Failed steps yield empty or zero values instead of errors, and those fall through
 * to the next choice and at last to kUnknown.
 */
#include "content/svg_size.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace regrow::content {

namespace {
constexpr Vec2 kUnknown{100, 100};

bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The leading digits and dots of a length ("260", "12.5px" -> 12.5); 0 when
// there are none.
float Leading(std::string_view v) {
    std::size_t end = 0;
    while (end < v.size() && ((v[end] >= '0' && v[end] <= '9') || v[end] == '.')) ++end;
    if (end == 0) return 0;
    // The copy gives strtof the terminating null that a string_view does not promise.
    return std::strtof(std::string(v.substr(0, end)).c_str(), nullptr);
}

// The third and fourth of the viewBox's four numbers (min-x min-y width height).
Vec2 BoxSize(std::string_view v) {
    std::string s(v);
    const char* p = s.c_str();
    float n[4] = {};
    for (float& x : n) {
        while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        char* end = nullptr;
        x = std::strtof(p, &end);
        // All four numbers must parse: "0 0 24 24" gives 24 by 24, while "0 0 24" fails on the
        // fourth and gives the empty size.
        if (end == p || !std::isfinite(x)) return {};
        p = end;
    }
    return {n[2], n[3]};
}

// The root element's attributes, between "<svg" and its closing '>'.
std::string_view RootTag(std::string_view text) {
    for (std::size_t at = text.find("<svg"); at != std::string_view::npos; at = text.find("<svg", at + 1)) {
        std::size_t after = at + 4;
        // A longer name that merely begins with "<svg" is not the root, so the search goes on.
        if (after < text.size() && !Space(text[after]) && text[after] != '>' && text[after] != '/') continue;
        char quote = 0;
        for (std::size_t i = after; i < text.size(); ++i) {
            char c = text[i];
            // Inside quotes a '>' is part of a value and must not end the tag; only the same kind
            // of quote closes it.
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return text.substr(after, i - after);
            }
        }
        return {};  // cut off before its end
    }
    return {};
}

// Calls `each(name, value)` for every attribute of a tag, either quote.
template <class F>
void Attributes(std::string_view tag, F&& each) {
    std::size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && Space(tag[i])) ++i;
        std::size_t nameStart = i;
        while (i < tag.size() && !Space(tag[i]) && tag[i] != '=') ++i;
        std::string_view name = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && Space(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') {
            if (i == nameStart) ++i;  // a stray character
            continue;
        }
        ++i;
        while (i < tag.size() && Space(tag[i])) ++i;
        // An unquoted value is not reported; the next pass reads it as a name without '=' and
        // skips it.
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        char quote = tag[i++];
        std::size_t end = tag.find(quote, i);
        if (end == std::string_view::npos) return;
        each(name, tag.substr(i, end - i));
        i = end + 1;
    }
}
}  // namespace

Vec2 SvgRootSize(std::string_view text) {
    std::string_view tag = RootTag(text);
    float w = 0, h = 0;
    Vec2 box;
    Attributes(tag, [&](std::string_view name, std::string_view value) {
        if (name == "width") {
            w = Leading(value);
        } else if (name == "height") {
            h = Leading(value);
        } else if (name == "viewBox") {
            box = BoxSize(value);
        }
    });
    // Both sides are needed: a width of 260 with no height is ignored, and a viewBox of "0 0 24
    // 24" then gives 24 by 24.
    if (w > 0 && h > 0) return {w, h};
    if (box.x > 0 && box.y > 0) return box;
    return kUnknown;
}

}  // namespace regrow::content
