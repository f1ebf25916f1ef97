#pragma once
#include <ostream>
#include <string>

#include "app/command_line.h"

namespace regrow {

// --export and --import: each does its one piece of work on the save at
// `savePath` and returns the exit status (0 done, 1 refused, with one line on
// `err` saying why).
int RunTravelCommand(const Options& o, const std::string& savePath, const std::string& settingsPath, std::ostream& out,
                     std::ostream& err);

}  // namespace regrow
