// A pack that arrives in parts (the browser's): files that come after the first look are found once
// the pack is looked at again, and the files known before keep their places.
#include "engine/core/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace eng {
namespace {
namespace fs = std::filesystem;

TEST(AssetsRefreshTest, FilesThatCameLaterAreFoundAfterARefresh) {
    fs::path root = fs::temp_directory_path() / ("lv-assets-refresh-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "images");
    std::ofstream(root / "images" / "a.png") << "a";
    Assets assets(root.string());
    EXPECT_EQ(assets.fullPath("b.png"), "");

    fs::create_directories(root / "sounds");
    std::ofstream(root / "sounds" / "b.mp3") << "b";
    std::ofstream(root / "sounds" / "a.png") << "a, later and elsewhere";
    assets.refresh();
    EXPECT_EQ(assets.fullPath("b.mp3"), (root / "sounds" / "b.mp3").string());
    EXPECT_EQ(assets.fullPath("a.png"), (root / "images" / "a.png").string());
    EXPECT_EQ(assets.size(), 2u);
    fs::remove_all(root);
}

} // namespace
} // namespace eng
