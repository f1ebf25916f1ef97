#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace regrow::test {

// A save file's place in a folder of its own for each test: `dir` and the
// save's `path` in it (a test may point it elsewhere). A table of cases
// starts each one afresh with TearDown() and SetUp().
class SaveFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace();
        dir = folder_->path();
        path = dir + "/save.db";
        ASSERT_FALSE(dir.empty()) << "no temporary folder";
    }
    void TearDown() override { folder_.reset(); }
    const TempFolder& folder() const { return *folder_; }

    std::string dir, path;

private:
    std::optional<TempFolder> folder_;
};

}  // namespace regrow::test
