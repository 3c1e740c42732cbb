/*
 * Runs a game without a window: time moves only when a caller asks for frames, and input comes
 * from method calls. The constructor builds one Engine around a recording audio, and launch or
 * runScene gives it a scene. The touch and key methods hand events to the Director and step ticks
 * it, so a gesture is a series of deliveries with ticks between them. The frame methods draw what
 * the Director shows without ticking it. The recorder's clock and the data folder depend on the
 * engine, so the destructor takes things down in a fixed order.
 */
#include "engine/app/HeadlessDriver.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace eng {

namespace {
std::string makeTemporaryFolder() {
    // mkdtemp fills in the six X's in place, so the pattern has to be a writable string of our
    // own, and the same string then holds the folder's real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "lollyvale-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return "";
    return pattern;
}

// A folder set at build time wins; the environment is looked at only in builds without one. An
// empty result means the engine runs without assets.
std::string defaultAssetDir() {
#ifdef LV_ASSET_DIR
    return LV_ASSET_DIR;
#else
    if (const char* env = std::getenv("LV_ASSET_DIR"))
        return env;
    return "";
#endif
}
} // namespace

HeadlessDriver::HeadlessDriver(HeadlessOptions options) {
    dataDir_ = options.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = makeTemporaryFolder();
        // Only a folder made here may be deleted later. If none could be made, dataDir_ stays
        // empty and the engine keeps its data in memory.
        ownsDataDir_ = !dataDir_.empty();
    }
    auto audio = std::make_unique<RecordingAudio>();
    // The engine will own the recorder; this plain pointer only borrows it, and must be taken
    // before the move below empties `audio`.
    audio_ = audio.get();
    EngineConfig config;
    config.assetDir = options.assetDir.empty() ? defaultAssetDir() : options.assetDir;
    config.dataDir = dataDir_;
    config.seed = options.seed;
    config.language = options.language;
    config.audio = std::move(audio);
    engine_ = std::make_unique<Engine>(std::move(config));
    audio_->setClock([this] { return engine_ ? engine_->director().getTime() : lastTime_; });
    director().setFrameSize(director().getWinSize());
}

HeadlessDriver::~HeadlessDriver() {
    // Scenes stopped while the engine goes down may still stop their sounds: stamp them with the last time.
    lastTime_ = engine_->director().getTime();
    audio_ = nullptr;
    // reset() clears engine_ before it deletes the engine, so a sound call made during the
    // teardown finds null in the clock and gets lastTime_ instead of asking a half-destroyed
    // Director.
    engine_.reset();
    if (ownsDataDir_) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

// The application is borrowed, not owned: it has to live as long as background and foreground
// calls may still be passed on to it.
bool HeadlessDriver::launch(Application& app) {
    app_ = &app;
    return app.applicationDidFinishLaunching();
}

void HeadlessDriver::runScene(const Ptr<Scene>& scene) {
    if (director().getRunningScene())
        director().replaceScene(scene);
    else
        director().runWithScene(scene);
}

Node* HeadlessDriver::findByTag(int tag) {
    Scene* scene = runningScene();
    return scene ? scene->findByTag(tag) : nullptr;
}

void HeadlessDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        director().tick();
        // As after a drawn frame: the pictures of a scene that has gone are let go.
        engine_->extension<Graphics>().textures().releasePicturesOfGoneScenes(director());
    }
}

int HeadlessDriver::framesFor(double seconds) {
    if (seconds <= 0)
        return 0;
    // Rounds up, so the frames cover the whole time: 0.051 s is 3.06 frames and gives 4. The small
    // subtraction keeps a product that lands a hair above a whole number, such as 3.0000000001,
    // from costing an extra frame.
    return static_cast<int>(std::ceil(seconds * 60.0 - 1e-6));
}

void HeadlessDriver::advance(double seconds) {
    step(framesFor(seconds));
}

Vec2 HeadlessDriver::toView(Vec2 design) const {
    return engine_->director().convertToUI(design);
}

void HeadlessDriver::touchDown(Vec2 point, int id) {
    director().deliver({InputEvent::Kind::TouchDown, 0, id, point, KeyCode::Unknown});
}
void HeadlessDriver::touchMove(Vec2 point, int id) {
    director().deliver({InputEvent::Kind::TouchMove, 0, id, point, KeyCode::Unknown});
}
void HeadlessDriver::touchUp(Vec2 point, int id) {
    director().deliver({InputEvent::Kind::TouchUp, 0, id, point, KeyCode::Unknown});
}

void HeadlessDriver::tap(Vec2 point) {
    touchDown(point);
    step();
    touchUp(point);
}

void HeadlessDriver::drag(Vec2 from, Vec2 to, double seconds) {
    dragPath({from, to}, seconds);
}

// The press comes before the first tick and each move after one, so every position is held for a
// frame; the release follows the last move with no tick between. A path of one point presses,
// stays there for the duration and releases.
void HeadlessDriver::dragPath(const std::vector<Vec2>& path, double seconds) {
    if (path.empty())
        return;
    touchDown(path.front());
    int frames = std::max(1, framesFor(seconds));
    // Length along the path, so the finger moves at an even speed.
    std::vector<float> lengths{0};
    for (size_t i = 1; i < path.size(); ++i)
        lengths.push_back(lengths.back() + path[i].distance(path[i - 1]));
    float total = lengths.back();
    for (int f = 1; f <= frames; ++f) {
        step();
        float along = total * static_cast<float>(f) / static_cast<float>(frames);
        // Finds the segment that holds the distance `along`. For (0,0), (30,0), (30,10) in 4
        // frames the lengths are 0, 30, 40: frame 2 has gone 20, two thirds of segment 1, which is
        // (20,0); frame 4 has gone 40, the end of segment 2.
        size_t seg = 1;
        while (seg + 1 < path.size() && lengths[seg] < along)
            ++seg;
        Vec2 point = path.back();
        if (path.size() > 1) {
            float segLength = lengths[seg] - lengths[seg - 1];
            // Two equal points in a row make a segment of no length; taking its end avoids a
            // division by zero.
            float t = segLength > 0 ? (along - lengths[seg - 1]) / segLength : 1.0f;
            point = path[seg - 1] + (path[seg] - path[seg - 1]) * t;
        }
        touchMove(point);
    }
    touchUp(path.back());
}

void HeadlessDriver::pressBack() {
    director().keyPressed(KeyCode::Back);
    director().keyReleased(KeyCode::Back);
}

void HeadlessDriver::enterBackground() {
    // Before launch there is no application to tell, and only the event is delivered.
    director().deliver({InputEvent::Kind::Background, 0, 0, {}, KeyCode::Unknown}); // for the journal
    if (app_)
        app_->applicationDidEnterBackground();
}

void HeadlessDriver::enterForeground() {
    director().deliver({InputEvent::Kind::Foreground, 0, 0, {}, KeyCode::Unknown});
    if (app_)
        app_->applicationWillEnterForeground();
}

// ---- frames -------------------------------------------------------------------------------------------

std::vector<uint8_t> HeadlessDriver::readFrame() {
    SdlRenderer& renderer = engine_->extension<Graphics>().renderer();
    renderer.drawFrame(director());
    return renderer.readPixels();
}

void HeadlessDriver::drawFrame() {
    SdlRenderer& renderer = engine_->extension<Graphics>().renderer();
    renderer.drawFrame(director());
    renderer.flush();
    SDL_RenderFlush(renderer.sdl()); // SDL keeps drawing commands until asked
}

bool HeadlessDriver::captureFrame(const std::string& pngPath) {
    std::vector<uint8_t> pixels = readFrame();
    std::filesystem::path folder = std::filesystem::path(pngPath).parent_path();
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);
    // A folder that could not be made is not reported above; it shows here as a picture that
    // cannot be saved.
    if (!pixels.empty() && savePng(pngPath, pixels.data(), frameWidth(), frameHeight()))
        return true;
    log::error("Headless", "cannot capture the frame into ", pngPath);
    return false;
}

int HeadlessDriver::frameWidth() {
    return engine_->extension<Graphics>().renderer().outputSize().x;
}

int HeadlessDriver::frameHeight() {
    return engine_->extension<Graphics>().renderer().outputSize().y;
}

} // namespace eng
