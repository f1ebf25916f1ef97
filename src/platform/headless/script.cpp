/*
 * Turns script text into commands, one per line, without running any. A line loses its comment, is
 * split into words, and its first word picks the branch that checks and stores the arguments. The
 * first bad line ends the parse with an error and no commands, so a script is never half accepted.
 */
#include "platform/headless/script.h"

#include "platform/core/charconv.h"
#include <cmath>
#include <sstream>

namespace regrow {

namespace {
// Dropping '\r' as well lets files with CRLF line ends parse the same.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}
// The words are views into the caller's text, so they must not outlive it. Trimming on each pass
// swallows runs of blanks, so no word is empty.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    while (!(s = Trim(s)).empty()) {
        std::size_t end = s.find_first_of(" \t");
        out.push_back(s.substr(0, end));
        if (end == std::string_view::npos) break;
        s.remove_prefix(end);
    }
    return out;
}
// The number parser accepts "inf" and "nan"; they are refused here. `out` may already have changed
// when this returns false.
bool ToFloat(std::string_view w, float& out) { return port::ReadWhole(w, out) && std::isfinite(out); }
}  // namespace

ParsedScript ParseScript(std::string_view text) {
    ParsedScript result;
    int lineNo = 0;
    constexpr int kMaxFrames = 100'000'000;
    while (!text.empty()) {
        ++lineNo;
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // The cut is made at any '#', even inside a path, so an object with '#' in its name cannot
        // be addressed.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = Words(line);
        if (w.empty()) continue;
        auto fail = [&](std::string msg) {
            result.error = ScriptError{lineNo, std::move(msg)};
            result.commands.clear();
            return result;
        };
        // The kind is a placeholder; each branch that accepts the line sets its own.
        ScriptCommand c{ScriptCommand::Kind::Quit};
        c.line = lineNo;
        std::string_view verb = w[0];
        if (verb == "frames") {
            c.kind = ScriptCommand::Kind::Frames;
            c.seconds = 1.0f / 60;
            // The size tests come first, so w[1] is read only when it exists.
            if (w.size() < 2 || w.size() > 3 || !port::ReadWhole(w[1], c.count) || c.count < 0 || c.count > kMaxFrames)
                return fail("frames takes a count from 0 to 100000000 and an optional frame time");
            // Without a third word the 1/60 s set above stays.
            if (w.size() == 3 && (!ToFloat(w[2], c.seconds) || c.seconds < 0 || c.seconds > 10))
                return fail("a frame time is a number of seconds from 0 to 10");
        } else if (verb == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            if (w.size() != 2 || !ToFloat(w[1], c.seconds) || c.seconds < 0 || c.seconds > 1e6f)
                return fail("wait takes a number of seconds");
        } else if (verb == "touch") {
            c.kind = ScriptCommand::Kind::Touch;
            if (w.size() != 3 || !ToFloat(w[1], c.x) || !ToFloat(w[2], c.y)) return fail("touch takes X and Y");
        } else if (verb == "press") {
            c.kind = ScriptCommand::Kind::Press;
            if (w.size() < 2) return fail("press takes the path of an object");
            // Names may hold blanks ("Main Camera"): the rest of the line is the path.
            std::string_view rest = Trim(line);
            // Cutting at the first blank drops the verb: "press Menu/Main Camera" leaves
            // "Menu/Main Camera". Two or more words guarantee that blank; without one, substr
            // would throw.
            rest = Trim(rest.substr(rest.find_first_of(" \t")));
            c.argument = std::string(rest);
        } else if (verb == "scene") {
            c.kind = ScriptCommand::Kind::Scene;
            if (w.size() != 2) return fail("scene takes a name or an index");
            c.argument = std::string(w[1]);
        } else if (verb == "dump") {
            c.kind = ScriptCommand::Kind::Dump;
            // A bare dump keeps an empty argument, which stands for the whole scene.
            if (w.size() > 1) {
                std::string_view rest = Trim(line);
                rest = Trim(rest.substr(rest.find_first_of(" \t")));
                c.argument = std::string(rest);
            }
        } else if (verb == "keys" && w.size() == 1) {
            c.kind = ScriptCommand::Kind::Keys;
        } else if (verb == "sounds" && w.size() == 1) {
            c.kind = ScriptCommand::Kind::Sounds;
        } else if (verb == "log" && w.size() == 1) {
            c.kind = ScriptCommand::Kind::Log;
        } else if (verb == "links" && w.size() == 1) {
            c.kind = ScriptCommand::Kind::Links;
        } else if (verb == "quit" && w.size() == 1) {
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            // Argument-free commands followed by extra words also end here: "quit now" reports
            // unknown command 'quit'.
            return fail("unknown command '" + std::string(verb) + "'");
        }
        result.commands.push_back(std::move(c));
    }
    return result;
}

}  // namespace regrow
