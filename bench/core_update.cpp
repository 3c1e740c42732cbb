// The cost of one frame of the core: 1,000 nodes that each run a three-step sequence, against an
// empty frame of the same scene.
#include "engine/app/HeadlessDriver.h"

#include <benchmark/benchmark.h>

using namespace eng;

namespace {
// Each benchmark runs one scene in a headless driver and times driver.step(), with the scene built
// before the loop. Comparing nodes with actions, the same nodes without them and a scene with no
// nodes separates the cost of the actions from that of the nodes.
Ptr<Scene> sceneWithNodes(int count, bool withActions) {
    auto scene = Scene::create();
    for (int i = 0; i < count; ++i) {
        auto node = Node::create();
        scene->addChild(node);
        // The sequence lasts 1.5 s, so without repeatForever a long run would end up timing idle
        // nodes.
        if (withActions)
            node->runAction(
                repeatForever(seq({moveBy(0.5, {10, 0}), scaleTo(0.5, 1.2f), rotateBy(0.5, 30)})));
    }
    return scene;
}

void frameWith(benchmark::State& state, bool withActions) {
    HeadlessDriver driver;
    driver.runScene(sceneWithNodes(static_cast<int>(state.range(0)), withActions));
    // One untimed step keeps first-frame work out of the measurement.
    driver.step();
    for (auto _ : state)
        driver.step();
}

void BM_FrameOfNodesRunningSequences(benchmark::State& state) {
    frameWith(state, true);
}
void BM_EmptyFrameOfTheSameNodes(benchmark::State& state) {
    frameWith(state, false);
}
void BM_EmptyFrame(benchmark::State& state) {
    HeadlessDriver driver;
    driver.runScene(Scene::create());
    for (auto _ : state)
        driver.step();
}
} // namespace

BENCHMARK(BM_FrameOfNodesRunningSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrameOfTheSameNodes)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
