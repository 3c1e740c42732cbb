// Atlas files: any bytes as the atlas give data or an empty skeleton, never a crash.
#include "FuzzInput.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonNode.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::log::setLevel(eng::LogLevel::Off);
    std::string atlas = fuzzing::writeInput(data, size, ".atlas");
    std::string skeleton = atlas + ".json";
    std::ofstream(skeleton) << R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"head"}],)"
                               R"("attachments":{"s":{"head":{}}},"animations":{"a":{}}})";
    auto node = eng::SkeletonNode::createWithData(eng::loadSkeletonData(skeleton, atlas, 1.0f));
    node->update(0.1f);
    return 0;
}
