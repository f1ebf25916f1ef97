// Bytes handed to the file system per minute of play, measured side by side
// from /proc/self/io write_bytes: the game on a copy of SAVE at 60 frames a
// second of real time, once with a naive store (one JSON file of every
// record, rewritten by temp-and-rename after every frame) and once with the
// real store.
//
//   bench_write_peers SAVE [SECONDS]
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "content/game_scene.h"
#include "platform/headless/headless_driver.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::uint64_t WriteBytes() {
    std::ifstream io("/proc/self/io");
    std::string name;
    std::uint64_t value = 0;
    while (io >> name >> value)
        if (name == "write_bytes:") return value;
    return 0;
}

void LoadRows(const std::string& file, regrow::PrefsStore& store) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            store.SetString(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                            reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void AppendJsonString(std::string& out, const std::string& s) {
    out.push_back('"');
    for (char c : s) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
}

// The naive peer: every record, as one JSON object, into a new file that
// replaces the old one.
void WriteWhole(const regrow::MemoryStore& store, const std::string& path, std::string& text) {
    text.clear();
    text.push_back('{');
    for (auto& [key, value] : store.values()) {
        if (text.size() > 1) text.push_back(',');
        AppendJsonString(text, key);
        text.push_back(':');
        AppendJsonString(text, value);
    }
    text.push_back('}');
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    std::rename(tmp.c_str(), path.c_str());
}

// Frames of the game scene at 60 a second; `afterFrame` runs after each.
long long Play(regrow::PrefsStore& store, double seconds, const std::function<void()>& afterFrame) {
    regrow::HeadlessDriver driver(store, 7);
    regrow::content::RegisterScenes(driver.engine());
    driver.LoadScene("1");
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    const auto start = Clock::now();
    long long frames = 0;
    for (auto next = start; Clock::now() - start < std::chrono::duration<double>(seconds); ++frames) {
        driver.Frame(1.0f / 60);
        afterFrame();
        next += period;
        std::this_thread::sleep_until(next);
    }
    driver.engine().Shutdown();
    return frames;
}

void Report(const char* name, std::uint64_t bytes, long long frames) {
    const double minutes = static_cast<double>(frames) / 3600;
    std::printf("%-12s %8lld frames  %12llu bytes  %10.3f MB per minute of play\n", name, frames,
                static_cast<unsigned long long>(bytes), static_cast<double>(bytes) / 1e6 / minutes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SAVE [SECONDS]\n", argv[0]);
        return 2;
    }
    const std::string save = argv[1];
    const double seconds = argc > 2 ? std::atof(argv[2]) : 60;
    char name[] = "/tmp/regrow-write-peers-XXXXXX";
    if (!mkdtemp(name)) return 1;
    const fs::path dir = name;

    regrow::MemoryStore memory;
    LoadRows(save, memory);
    std::string text;
    const std::string json = (dir / "save.json").string();
    auto before = WriteBytes();
    const long long naiveFrames = Play(memory, seconds, [&] { WriteWhole(memory, json, text); });
    const auto naive = WriteBytes() - before;
    std::printf("naive peer: one file of %zu records, %zu bytes\n", memory.values().size(), text.size());

    const std::string db = (dir / "s.db").string();
    fs::copy_file(save, db);
    long long storeFrames = 0;
    before = WriteBytes();
    {
        regrow::DebugLog log;
        auto store = regrow::SqliteStore::Open(db, &log);
        storeFrames = Play(*store, seconds, [] {});
    }  // its last commit, checkpoint and backup count too
    const auto real = WriteBytes() - before;

    Report("naive peer", naive, naiveFrames);
    Report("regrow", real, storeFrames);
    std::printf("regrow / naive: %.4f\n", (static_cast<double>(real) / static_cast<double>(storeFrames)) /
                                              (static_cast<double>(naive) / static_cast<double>(naiveFrames)));
    fs::remove_all(dir);
    return 0;
}
