/*
 * Turns the program's arguments into an Options value in one pass from left to right, and reports
 * trouble as text instead of exiting or printing. The first error ends the pass, and the options
 * read so far stay in the result, so a caller must look at the error before using them. Rules
 * about pairs of options are checked after the pass, which makes them independent of the order
 * given. The help text is separate, fixed text.
 */
#include "app/command_line.h"

#include "platform/core/charconv.h"

namespace regrow {

// Kept by hand: the parser does not read it, so a new option needs a line here as well as a branch
// below.
std::string Usage() {
    return "usage: regrow [options]\n"
           "  (no options)          open the game window\n"
           "  --headless            run without a window\n"
           "  --save FILE           the save file (default: the per-user save folder)\n"
           "  --memory-store        keep saves in memory only\n"
           "  --script FILE         run a session script (- reads standard input); implies --headless\n"
           "  --frames N            run N frames, then stop\n"
           "  --screenshot FILE     write the last frame as a PNG\n"
           "  --autoplay            let the built-in player play the game to its end\n"
           "  --new-game            start a new game instead of continuing the stored one\n"
           "  --seed N              fix every random draw\n"
           "  --speed X             play at X times real time in the window (1 = real time)\n"
           "  --realtime            the same as --speed 1\n"
           "  --report DIR          with --autoplay: write the balance report into DIR\n"
           "  --export FILE         write the whole game (the save and its statistics) into FILE, then exit\n"
           "  --import FILE         replace the game with FILE's, after checking all of it, then exit\n"
           "  --help                this text\n";
}

// The arguments must come without the program's name, since element 0 is already read as an
// option.
ParsedOptions ParseCommandLine(const std::vector<std::string>& args) {
    ParsedOptions r;
    Options& o = r.options;
    // Steps the caller's index onto the value, so the loop's own increment then passes it.
    // Whatever follows is taken, even another option: "--save --headless" gives a save path of
    // "--headless" and leaves headless off.
    auto value = [&](std::size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            r.error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--save") {
            if (auto* v = value(i, a)) o.savePath = *v;
        } else if (a == "--memory-store") {
            o.memoryStore = true;
        } else if (a == "--script") {
            if (auto* v = value(i, a)) {
                o.scriptPath = *v;
                o.headless = true;
            }
        } else if (a == "--frames") {
            long long n = 0;
            if (auto* v = value(i, a)) {
                // Zero is accepted, and differs from leaving the option out, which keeps frames
                // unset.
                if (!port::ReadWhole(*v, n) || n < 0) r.error = "--frames takes a whole number";
                o.frames = n;
            }
        } else if (a == "--screenshot") {
            if (auto* v = value(i, a)) o.screenshotPath = *v;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--new-game") {
            o.newGame = true;
        } else if (a == "--seed") {
            long long n = 0;
            if (auto* v = value(i, a)) {
                if (!port::ReadWhole(*v, n) || n < 0) r.error = "--seed takes a whole number";
                o.seed = static_cast<std::uint64_t>(n);
                // Tells an explicit "--seed 1" from the default seed, which is also 1.
                o.seedGiven = true;
            }
        } else if (a == "--speed") {
            if (auto* v = value(i, a)) {
                double s = 0;
                // Written as !(s > 0) so that a NaN is refused too; 1000 itself still passes.
                if (!port::ReadWhole(*v, s) || !(s > 0) || s > 1000) r.error = "--speed takes a number above 0";
                o.speed = s;
            }
        } else if (a == "--realtime") {
            // Shares its field with --speed, so the later of the two wins.
            o.speed = 1;
        } else if (a == "--report") {
            if (auto* v = value(i, a)) o.reportDir = *v;
        } else if (a == "--export") {
            if (auto* v = value(i, a)) o.exportPath = *v;
        } else if (a == "--import") {
            if (auto* v = value(i, a)) o.importPath = *v;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument further along still sets the error.
            o.help = true;
        } else {
            r.error = "unknown option " + a;
        }
    }
    if (r.error.empty() && !o.exportPath.empty() && !o.importPath.empty())
        r.error = "--export and --import go one at a time";
    // The error test keeps an earlier message: with all three options given, the one about export
    // and import stands.
    if (r.error.empty() && o.memoryStore && (!o.exportPath.empty() || !o.importPath.empty()))
        r.error = "--export and --import work on a save file, not --memory-store";
    return r;
}

}  // namespace regrow
