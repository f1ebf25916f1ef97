#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace regrow {

// Values a packager may change without rebuilding, read from regrow.ini:
// key=value lines, '#' or ';' comments, [sections] ignored, keys in any case.
// Missing files and keys leave the built-in values; an empty value turns the
// link off (only http and https addresses are ever opened).
struct Settings {
    std::string facebook = "https://example.com/regrow";
    std::string instagram = "https://example.com/regrow/instagram";
    std::string linkedin = "https://example.com/regrow/linkedin";
};

// Applies the lines of `text` over `base`.
Settings ParseSettings(std::string_view text, Settings base = {});

// Where regrow.ini is looked for, in order (later files win): the assets
// folder given, then the folder of the binary, then $REGROW_SETTINGS.
std::vector<std::string> SettingsFiles(const std::string& assetDir);

// The built-in values, then every file of `files` that can be read.
Settings LoadSettings(const std::vector<std::string>& files);

}  // namespace regrow
