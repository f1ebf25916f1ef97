/*
 * Builds the link settings in layers. SettingsFiles lists the candidate paths from weakest to
 * strongest, and LoadSettings feeds each readable one to ParseSettings with the result so far as
 * its base, so a later file replaces only the keys it names.
 */
#include "shell/settings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace regrow {

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

Settings ParseSettings(std::string_view text, Settings base) {
    while (!text.empty()) {
        auto end = text.find('\n');
        // On the last line `end` is npos, and substr(0, npos) takes all that is left.
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[') continue;
        // Only the first '=' splits: `Facebook = x?a=b` gives the key `facebook` and the value
        // `x?a=b`.
        auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string key = Lower(Trim(line.substr(0, eq)));
        std::string_view value = Trim(line.substr(eq + 1));
        // The size check keeps a lone quote from counting as both ends. Spaces inside the quotes
        // survive, since trimming came before.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (key == "facebook")
            base.facebook = std::string(value);
        else if (key == "instagram")
            base.instagram = std::string(value);
        else if (key == "linkedin")
            base.linkedin = std::string(value);
    }
    return base;
}

std::vector<std::string> SettingsFiles(const std::string& assetDir) {
    std::vector<std::string> files;
    if (!assetDir.empty()) files.push_back((std::filesystem::path(assetDir) / "regrow.ini").string());
    // With an error code read_symlink does not throw: where the link cannot be read, this one path
    // is left out.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) files.push_back((exe.parent_path() / "regrow.ini").string());
    if (const char* env = std::getenv("REGROW_SETTINGS"); env && *env) files.emplace_back(env);
    return files;
}

Settings LoadSettings(const std::vector<std::string>& files) {
    Settings s;
    for (const std::string& path : files) {
        std::ifstream in(path);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        s = ParseSettings(text.str(), s);
    }
    return s;
}

}  // namespace regrow
