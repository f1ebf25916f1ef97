#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace regrow {

struct Options {
    bool headless = false;
    std::string savePath;      // empty: the default save file
    bool memoryStore = false;  // keep the store in memory only
    std::string scriptPath;    // "-" reads standard input
    std::optional<long long> frames;
    std::string screenshotPath;
    bool autoplay = false;
    bool newGame = false;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    double speed = 0;  // 0: as fast as possible (headless); 1: real time
    std::string reportDir;
    std::string exportPath;  // write the save as one file, then exit
    std::string importPath;  // replace the save with one file's game, then exit
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is good
};

ParsedOptions ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace regrow
