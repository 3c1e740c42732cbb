// Skeleton files: any bytes as the skeleton JSON (with a good atlas beside it) give data or an empty
// skeleton, never a crash.
#include "FuzzInput.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonNode.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::log::setLevel(eng::LogLevel::Off);
    std::string skeleton = fuzzing::writeInput(data, size, ".json");
    std::string atlas = skeleton + ".atlas";
    std::ofstream(atlas) << "page.png\nsize: 64,64\nformat: RGBA8888\nhead\n  rotate: false\n  xy: 0, 0\n"
                            "  size: 32, 32\n  orig: 32, 32\n  offset: 0, 0\n  index: -1\n";
    auto parsed = eng::loadSkeletonData(skeleton, atlas, 1.0f);
    auto node = eng::SkeletonNode::createWithData(parsed);
    for (const auto& animation : node->getAnimations())
        node->setAnimation(0, animation.name, true);
    node->update(0.5f);
    return 0;
}
