#pragma once
// A tiny skeleton written to a folder for tests: slot "Eye", animations "Walk" (1.0 s) and "Idle" (0.5 s).
#include <fstream>
#include <string>

namespace game::testing {

struct SkeletonFiles {
    std::string skeleton;
    std::string atlas;
};

// Writes `<name>.json` and `<name>.atlas` into `folder` and returns their paths.
inline SkeletonFiles writeTestSkeleton(const std::string& folder, const std::string& name = "Kid") {
    SkeletonFiles files{folder + "/" + name + ".json", folder + "/" + name + ".atlas"};
    std::ofstream(files.skeleton) << R"({
  "skeleton": { "width": 100, "height": 100 },
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "Eye", "bone": "root", "attachment": "eye" } ],
  "attachments": { "Eye": { "eye": { "width": 10, "height": 10 } } },
  "animations": {
    "Walk": { "bones": { "root": { "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 1.0, "x": 5, "y": 0 } ] } } },
    "Idle": { "bones": { "root": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 10 } ] } } }
  }
})";
    std::ofstream(files.atlas) << name
                               << ".png\nsize: 16,16\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                               << "eye\n  rotate: false\n  xy: 0, 0\n  size: 10, 10\n  orig: 10, 10\n"
                               << "  offset: 0, 0\n  index: -1\n";
    return files;
}

} // namespace game::testing
