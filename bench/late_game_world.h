#pragma once
// The late game of the frame benchmarks: all 15 slots hold adult level-3
// Wisteria trees, every component runs, and the real SQLite store saves.
// Shared by the native benchmark and the browser build's.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/game_scene.h"
#include "content/species.h"
#include "economy/cash_system.h"
#include "plants/plant_grow.h"
#include "plants/plant_system.h"
#include "platform/headless/headless_driver.h"
#include "platform/store/sqlite_store.h"
#include "platform/ui/ui.h"

namespace regrow {

struct LateGame {
    std::filesystem::path dir;
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<HeadlessDriver> driver;

    LateGame() {
        dir = std::filesystem::temp_directory_path() / ("regrow-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        store = SqliteStore::Open((dir / "s.db").string(), nullptr);
        driver = std::make_unique<HeadlessDriver>(*store, 1);
        content::RegisterScenes(driver->engine());
        driver->LoadScene("Game");
        driver->Frame(0);
        Scene& s = driver->engine().scene();
        auto* plants = s.FindSingle<PlantSystem>();
        auto species = species::Ensure(driver->engine().assets());
        // Plant a Wisteria in every slot, as a player would have by the end.
        for (auto& holder : plants->holders) {
            SceneObject* tree = holder.get();
            tree->Get<Image>()->sprite = species[2]->seedSpriteArt;
            tree->SetParent(plants->plantedSeedHolder.get());
            tree->Show();
        }
        for (int i = 0; i < 3; ++i) driver->Frame(1.0f / 60);
        // Grown first, then raised: a level only counts on an adult tree.
        for (PlantGrow* g : s.FindAll<PlantGrow>()) g->timer = 0;
        for (int i = 0; i < 3; ++i) driver->Frame(1.0f / 60);
        for (PlantGrow* g : s.FindAll<PlantGrow>()) g->level = 3;
        s.FindSingle<CashSystem>()->cash = 1e12;
        for (int i = 0; i < 120; ++i) driver->Frame(1.0f / 60);
    }
    ~LateGame() {
        driver.reset();
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace regrow
