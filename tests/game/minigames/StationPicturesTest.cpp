// Every station names pictures of its own mini-game, and once they are decoded ahead its scene finds
// each of them ready the moment it is made: nothing of the station's own is decoded on entry.
#include "game/common/SceneDriver.h"
#include "game/minigames/Stations.h"

#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace game {
namespace {

class StationPicturesTest : public ::testing::Test, public testing::SceneDriver {
  protected:
    StationPicturesTest() : SceneDriver(testing::ScenePack::Default) {}
};

bool isStationsOwn(const Station& station, const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    for (const std::string& prefix : station.picturePrefixes)
        if (name.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

// The sprites of the station's own pictures under `node`: how many, and how many were not decoded yet.
void countOwnSprites(const eng::Node& node, const Station& station, int& own, int& notReady) {
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(&node); sprite && sprite->getTexture())
        if (isStationsOwn(station, sprite->getTexture()->getPath())) {
            ++own;
            notReady += sprite->getTexture()->isDecoded() ? 0 : 1;
        }
    for (const eng::Ptr<eng::Node>& child : node.getChildren())
        countOwnSprites(*child, station, own, notReady);
}

TEST_F(StationPicturesTest, EachMiniGameFindsTheStationsPicturesDecodedAhead) {
    eng::TextureCache& cache = eng::Graphics::get().textures();
    for (int level = 1; level <= kStationCount; ++level) {
        SCOPED_TRACE(level);
        const Station& station = *stationOf(level);
        show<eng::Node>(eng::Scene::create());
        driver.step(2);
        decodeStationPicturesAhead(station);
        size_t ahead = cache.aheadCount();
        EXPECT_GT(ahead, 0u);
        for (int i = 0; i < 1000 && cache.aheadDecoded() < cache.aheadCount(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        eng::Ptr<eng::Scene> scene = station.createScene();
        int own = 0, notReady = 0;
        countOwnSprites(*scene, station, own, notReady);
        EXPECT_GT(own, 0) << "the scene shows pictures the station names";
        EXPECT_EQ(notReady, 0);
        EXPECT_LT(cache.aheadCount(), ahead);
    }
}

} // namespace
} // namespace game
