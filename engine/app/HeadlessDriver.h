#pragma once
// HeadlessDriver: the engine with a virtual clock and injected input, for tests, benchmarks and
// screenshots. Tests read like a child at play: tap here, wait so long, expect that voice.
//
// Time always moves in whole frames of 1/60 s. Points are design points (768 × 1024, y up).
#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/audio/RecordingAudio.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct HeadlessOptions {
    std::string assetDir; // empty: the pack built with the project, when known
    std::string dataDir;  // empty: a fresh temporary folder, removed afterwards
    uint64_t seed = 1;
    std::string language = {}; // empty: the pack's original language
};

class HeadlessDriver {
  public:
    explicit HeadlessDriver(HeadlessOptions options = {});
    ~HeadlessDriver();

    Engine& engine() { return *engine_; }
    Director& director() { return engine_->director(); }
    Random& random() { return engine_->random(); }
    // The recorded sound calls, stamped with virtual time.
    RecordingAudio& sounds() { return *audio_; }
    const std::string& dataDir() const { return dataDir_; }

    // Launches a game through its application object (which runs its first scene).
    bool launch(Application& app);
    void runScene(const Ptr<Scene>& scene);
    Scene* runningScene() { return director().getRunningScene(); }
    Node* findByTag(int tag);
    double time() { return director().getTime(); }

    void step(int frames = 1);
    // Advances by whole frames covering at least `seconds`.
    void advance(double seconds);
    static int framesFor(double seconds);

    void touchDown(Vec2 point, int id = 0);
    void touchMove(Vec2 point, int id = 0);
    void touchUp(Vec2 point, int id = 0);
    // A press and release at one point, with a frame between them.
    void tap(Vec2 point);
    // A press at `from`, moves every frame along the straight line, release at `to`.
    void drag(Vec2 from, Vec2 to, double seconds);
    // Along a path of points, `seconds` in all.
    void dragPath(const std::vector<Vec2>& path, double seconds);
    void pressBack();
    void enterBackground();
    void enterForeground();

    // ---- frames -----------------------------------------------------------------------------------
    // Draws the current frame (the running scene or transition) into the in-memory 768 × 1024 surface
    // and returns its pixels, RGBA 8888, top row first. Costs a frame's drawing; time does not move.
    std::vector<uint8_t> readFrame();
    // Draws the current frame as a window would, without reading its pixels back.
    void drawFrame();
    // Draws the current frame and saves it as a PNG at `pngPath` (folders are made). False on failure.
    bool captureFrame(const std::string& pngPath);
    // The size of the frames in pixels.
    int frameWidth();
    int frameHeight();

  private:
    Vec2 toView(Vec2 design) const;

    std::string dataDir_;
    bool ownsDataDir_ = false;
    double lastTime_ = 0;
    RecordingAudio* audio_ = nullptr;
    std::unique_ptr<Engine> engine_;
    Application* app_ = nullptr;
};

} // namespace eng
