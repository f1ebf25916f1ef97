#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace regrow {

// One line of a session script:
//   frames N [SECONDS]   run N frames of that many seconds each (1/60 s)
//   wait SECONDS         run 1/60 s frames until that much time has passed
//   touch X Y            a touch that begins on the next frame, ends on the one after
//   press PATH           press the button of the live object at that path
//   scene NAME|INDEX     load a scene
//   dump [PATH]          print one object, or every object
//   keys                 print every key of the store with its text
//   sounds | log | links print what was played, logged, opened
// Blank lines and text after '#' are ignored.
struct ScriptCommand {
    enum class Kind { Frames, Wait, Touch, Press, Scene, Dump, Keys, Sounds, Log, Links, Quit };
    Kind kind;
    int count = 0;
    float seconds = 0;
    float x = 0, y = 0;
    std::string argument;
    int line = 0;
};

struct ScriptError {
    int line;
    std::string message;
};

// Reads a whole script; the first bad line is reported and nothing runs.
struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptError> error;
};
ParsedScript ParseScript(std::string_view text);

}  // namespace regrow
