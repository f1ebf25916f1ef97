#include "content/sprites.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace regrow::content {

std::string AssetDir() {
    if (const char* env = std::getenv("REGROW_ASSETS"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "assets";
        if (std::filesystem::is_directory(beside / "sprites", ec)) return beside.string();
    }
#ifdef REGROW_ASSET_DIR
    return REGROW_ASSET_DIR;
#else
    return "assets";
#endif
}

namespace {
Vec2 ReadSvgSize(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {100, 100};
    std::string head(2048, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    auto number = [&](const char* attr) -> float {
        std::regex re(std::string("\\b") + attr + "\\s*=\\s*\"([0-9.]+)");
        std::smatch m;
        if (std::regex_search(head, m, re)) return std::strtof(m[1].str().c_str(), nullptr);
        return 0;
    };
    float w = number("width"), h = number("height");
    if (w <= 0 || h <= 0) return {100, 100};
    return {w, h};
}
}  // namespace

const Sprite* LoadSprite(AssetRegistry& assets, std::string_view name) {
    if (auto* s = assets.Find<Sprite>(name)) return s;
    Sprite& s = assets.Add<Sprite>(std::string(name));
    s.file = AssetDir() + "/sprites/" + std::string(name) + ".svg";
    s.nativeSize = ReadSvgSize(s.file);
    return &s;
}

}  // namespace regrow::content
