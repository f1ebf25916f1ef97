#include "content/sprites.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "content/svg_size.h"

namespace regrow::content {

namespace {
std::string FindAssetDir() {
    if (const char* env = std::getenv("REGROW_ASSETS"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // A copied build keeps its assets beside it; an installed tree keeps
        // them in share/regrow, wherever the tree was moved.
        for (auto dir : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "share" / "regrow"})
            if (std::filesystem::is_directory(dir / "sprites", ec)) return dir.lexically_normal().string();
    }
#ifdef REGROW_ASSET_DIR
    return REGROW_ASSET_DIR;
#else
    return "assets";
#endif
}
}  // namespace

// Looked up once: every sprite of every scene asks.
std::string AssetDir() {
    static const std::string dir = FindAssetDir();
    return dir;
}

namespace {
// The root element sits at the top of the file: its head is enough.
Vec2 ReadSvgSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {100, 100};
    char head[4096];
    in.read(head, sizeof head);
    return SvgRootSize(std::string_view(head, static_cast<std::size_t>(in.gcount())));
}
}  // namespace

const Sprite* LoadSprite(AssetRegistry& assets, std::string_view name) {
    if (auto* s = assets.Find<Sprite>(name)) return s;
    Sprite& s = assets.Add<Sprite>(std::string(name));
    s.file = AssetDir() + "/sprites/" + std::string(name) + ".svg";
    s.nativeSize = ReadSvgSize(s.file);
    return &s;
}

bool HasSprite(std::string_view name) {
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> found;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(AssetDir() + "/sprites", ec))
            if (entry.path().extension() == ".svg") found.insert(entry.path().stem().string());
        return found;
    }();
    return names.find(name) != names.end();
}

std::vector<Sprite> AllSprites() {
    std::vector<Sprite> all;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(AssetDir() + "/sprites", ec)) {
        if (entry.path().extension() != ".svg") continue;
        Sprite& s = all.emplace_back();
        s.assetName = entry.path().stem().string();
        s.file = AssetDir() + "/sprites/" + s.assetName + ".svg";
        s.nativeSize = ReadSvgSize(s.file);
    }
    std::sort(all.begin(), all.end(), [](const Sprite& a, const Sprite& b) { return a.assetName < b.assetName; });
    return all;
}

}  // namespace regrow::content
