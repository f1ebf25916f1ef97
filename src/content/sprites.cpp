#include "content/sprites.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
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
Vec2 ReadSvgHead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {100, 100};
    char head[4096];
    in.read(head, sizeof head);
    return SvgRootSize(std::string_view(head, static_cast<std::size_t>(in.gcount())));
}

// Each file's size is read once: the pictures do not change while the game
// runs, and a scene built aside to learn what it needs reads them again.
std::mutex gSizesMutex;
std::map<std::string, Vec2, std::less<>>& Sizes() {
    static std::map<std::string, Vec2, std::less<>> sizes;
    return sizes;
}
Vec2 ReadSvgSize(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(gSizesMutex);
        if (auto it = Sizes().find(path); it != Sizes().end()) return it->second;
    }
    const Vec2 size = ReadSvgHead(path);
    std::lock_guard<std::mutex> lock(gSizesMutex);
    Sizes().emplace(path, size);
    return size;
}
}  // namespace

const Sprite* LoadSprite(AssetRegistry& assets, std::string_view name) {
    if (auto* s = assets.Find<Sprite>(name)) return s;
    Sprite& s = assets.Add<Sprite>(std::string(name));
    s.file = AssetDir() + "/sprites/" + std::string(name) + ".svg";
    s.nativeSize = ReadSvgSize(s.file);
    return &s;
}

namespace {
// The names of assets/sprites' pictures, listed once: the folder does not
// change while the game runs.
const std::set<std::string, std::less<>>& SpriteNames() {
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> found;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(AssetDir() + "/sprites", ec))
            if (entry.path().extension() == ".svg") found.insert(entry.path().stem().string());
        return found;
    }();
    return names;
}
}  // namespace

bool HasSprite(std::string_view name) { return SpriteNames().count(name) > 0; }

std::vector<Sprite> AllSprites() {
    std::vector<Sprite> all;
    for (const std::string& name : SpriteNames()) {
        Sprite& s = all.emplace_back();
        s.assetName = name;
        s.file = AssetDir() + "/sprites/" + name + ".svg";
        s.nativeSize = ReadSvgSize(s.file);
    }
    return all;
}

}  // namespace regrow::content
