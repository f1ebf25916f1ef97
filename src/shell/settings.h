#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace regrow {

// Values a packager may change without rebuilding, read from regrow.ini
// (key=value lines, '#' or ';' comments) beside the binary or in the assets
// folder. Missing files and keys leave the built-in values.
struct Settings {
    std::string facebook = "https://example.com/regrow";
    std::string instagram = "https://example.com/regrow/instagram";
    std::string linkedin = "https://example.com/regrow/linkedin";
};

// Applies the key=value lines of `text` over `base`.
Settings ParseSettings(std::string_view text, Settings base = {});

// The files looked at, in order: later ones win.
std::vector<std::string> SettingsFiles();

// Defaults, then every settings file that exists.
Settings LoadSettings();

}  // namespace regrow
